/*
 * Turns progress into a frame index counted across all loops and sets that frame on the target
 * sprite when the index changes. startWithTarget() saves the sprite's current frame, which stop()
 * may put back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace eng {

bool Animate::init(Animation* animation) {
    if (!animation)
        return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Sprite* sprite = target ? target->asSprite() : nullptr;
    originalFrame_ = sprite ? sprite->getSpriteFrame() : nullptr;
    shownIndex_ = -1;
}

void Animate::stop() {
    // Done before the base class's stop(), while target_ is still needed.
    if (animation_->getRestoreOriginalFrame() && originalFrame_)
        if (Sprite* sprite = target_ ? target_->asSprite() : nullptr)
            sprite->setSpriteFrame(originalFrame_.get());
    ActionInterval::stop();
}

void Animate::update(float t) {
    const int frames = frameCount();
    Sprite* sprite = target_ ? target_->asSprite() : nullptr;
    if (frames == 0 || !sprite)
        return;
    const int total = frames * static_cast<int>(animation_->getLoops());
    // The epsilon keeps a frame boundary reached exactly from rounding down a frame.
    const double slot = std::floor(static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * total + 1e-4);
    // At t = 1 the slot equals total, so it is capped to the last frame. With 4 frames and 2
    // loops, t = 0.75 gives index 6, which shows frame 6 % 4 = 2. With no loops the index is -1,
    // equal to the starting shownIndex_, so nothing is set.
    const int index = std::min(total - 1, static_cast<int>(slot));
    if (index == shownIndex_)
        return;
    shownIndex_ = index;
    sprite->setSpriteFrame(animation_->getFrames()[static_cast<std::size_t>(index % frames)].get());
}

}  // namespace eng
