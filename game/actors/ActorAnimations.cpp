#include "game/actors/ActorAnimations.h"

#include <cstdio>
#include <vector>

#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"

namespace actors {

void registerNumberedAnimation(const std::string& name, const char* format, int first, int last,
                               float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    if (cache.getAnimation(name))
        return;
    std::vector<eng::SpriteFrame*> frames;
    const int step = last >= first ? 1 : -1;
    for (int i = first;; i += step) {
        char frameName[128];
        std::snprintf(frameName, sizeof frameName, format, i);
        if (eng::SpriteFrame* frame =
                eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName))
            frames.push_back(frame);
        if (i == last)
            break;
    }
    cache.addAnimation(eng::Animation::create(frames, delay), name);
}

}  // namespace actors
