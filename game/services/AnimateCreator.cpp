/*
 * Turns numbered or listed frame names into animations that play through once. The numbered
 * overloads first expand their range into a list of names, then hand it to the list overload,
 * which looks up the frames in the shared cache and sets up the animation. The frames must
 * therefore be in the cache before a call.
 */
#include "game/services/AnimateCreator.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"

std::string AnimateCreator::formatFrameName(const char* format, int i) {
    // The format must take exactly one int; a name longer than 255 characters is cut.
    char name[256];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

eng::Animation* AnimateCreator::createAnimation(const char* format, int from, int to, float delay) {
    std::vector<std::string> names;
    const int step = to >= from ? 1 : -1;
    // The end test sits after the push, so both ends are included: 3 to 1 gives 3, 2, 1, and equal
    // ends give one frame.
    for (int i = from;; i += step) {
        names.push_back(formatFrameName(format, i));
        if (i == to)
            break;
    }
    return createAnimation(names, delay);
}

eng::Animate* AnimateCreator::createAnimate(const char* format, int from, int to, float delay) {
    return eng::Animate::create(createAnimation(format, from, to, delay));
}

eng::Animation* AnimateCreator::createAnimation(const std::vector<std::string>& names,
                                                float delay) {
    auto& cache = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) frames.push_back(cache.getSpriteFrameByName(name));
    eng::Animation* animation = eng::Animation::create(frames, delay, 1);
    animation->setRestoreOriginalFrame(false);
    return animation;
}

eng::Animate* AnimateCreator::createAnimate(const std::vector<std::string>& names, float delay) {
    return eng::Animate::create(createAnimation(names, delay));
}
