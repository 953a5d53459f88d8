#pragma once

// The help overlay the title screen opens: one help page over a full-screen close picture. A
// tap on the close picture fades the overlay out and removes it. The host hears the help code
// while it is open and the code of the screen beneath when it closes.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSceneCode.h"

class HelpLayer : public eng::Layer {
  public:
    enum Tag { kCloseMenuTag = 1, kPageTag = 2 };

    static HelpLayer* create() { return eng::createAndInit<HelpLayer>(); }
    ~HelpLayer() override;
    bool init() override;

    void closeHelp(eng::Ref* sender);
    void removeHelp();

    int getBackCode() const { return backCode_; }

  private:
    int backCode_ = GameSceneCode::Title;
    std::vector<eng::RefPtr<eng::Sprite>> pages_;
};
