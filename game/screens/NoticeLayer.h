#pragma once

// The content notice shown once per fresh save, before its first stage: the game is played in
// near-darkness, has flashing lights and sudden scares. Offers the reduced-flashing switch;
// CONTINUE marks the notice read, removes it and runs the caller's next step.

#include <functional>

#include "game/screens/ModalLayer.h"

namespace eng {
class MenuItem;
}

class NoticeLayer : public ModalLayer {
  public:
    enum Tag {
        kShadeTag = 1,
        kPanelTag = 2,
        kMenuTag = 3,
        kReducedFlashingTag = 10,
        kContinueTag = 11,
    };

    static NoticeLayer* create(std::function<void()> onContinue) {
        return eng::createAndInit<NoticeLayer>(std::move(onContinue));
    }
    bool init(std::function<void()> onContinue);
    using ModalLayer::init;

    // Whether a save still has to show the notice.
    static bool isDue();

    eng::MenuItem* getItem(int tag) const;
    void continueTouched(eng::Ref* sender);

  private:
    std::function<void()> onContinue_;
};
