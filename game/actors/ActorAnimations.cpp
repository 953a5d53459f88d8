/*
 * Adds an animation of consecutively numbered frames to the shared cache, looking the name up
 * first so that a repeated call returns before building anything.
 */
#include "game/actors/ActorAnimations.h"

#include "engine/resources/AnimationCache.h"
#include "game/services/AnimateCreator.h"

namespace actors {

void registerNumberedAnimation(const std::string& name, const char* format, int first, int last,
                               float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    if (cache.getAnimation(name))
        return;
    cache.addAnimation(AnimateCreator::createAnimation(format, first, last, delay), name);
}

}  // namespace actors
