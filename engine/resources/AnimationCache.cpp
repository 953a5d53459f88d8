/*
 * Keeps shared animations in one process-wide map from name to retaining pointer; adding null is
 * ignored and leaves an entry already under that name in place, and a lookup hands out a plain
 * pointer without retaining it for the caller.
 */
#include "engine/resources/AnimationCache.h"

namespace eng {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache instance;
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation)
        animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

}  // namespace eng
