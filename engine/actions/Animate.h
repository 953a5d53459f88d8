#pragma once

// Shows the frames of an Animation on a sprite, each for the animation's delay per unit,
// `loops` times over. Frame i of a pass shows from i * delay on. When the animation asks for
// it, the frame the sprite had before is put back once the action is done.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"

namespace eng {

class Animate : public ActionInterval {
  public:
    // Null for a null animation.
    static Animate* create(Animation* animation) { return createAndInit<Animate>(animation); }
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Index of the frame on show, or -1 before the first step.
    int getCurrentFrameIndex() const { return shownIndex_ < 0 ? -1 : shownIndex_ % frameCount(); }

  private:
    int frameCount() const { return static_cast<int>(animation_->getFrames().size()); }

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int shownIndex_ = -1;  // across all loops
};

}  // namespace eng
