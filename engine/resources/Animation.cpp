/*
 * Builds a frame animation from a list of sprite frames, skipping null entries, and leaves it to
 * the autorelease pool, so whoever keeps it has to retain it.
 */
#include "engine/resources/Animation.h"

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) {
        if (frame)
            animation->frames_.emplace_back(frame);
    }
    animation->delayPerUnit_ = delayPerUnit;
    animation->setLoops(loops);
    animation->autorelease();
    return animation;
}

}  // namespace eng
