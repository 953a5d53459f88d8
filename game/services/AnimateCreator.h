#pragma once

// Frame animations from numbered sprite-frame names ("a_%d.png" from 1 to 4) or from an
// explicit list. One loop, no restore: the sprite keeps the frame the animation reached.
// Frames missing from the cache are left out.

#include <string>
#include <vector>

namespace eng {
class Animate;
class Animation;
}  // namespace eng

class AnimateCreator {
  public:
    // Counts up when to >= from, down otherwise; both ends included.
    static eng::Animation* createAnimation(const char* format, int from, int to, float delay);
    static eng::Animate* createAnimate(const char* format, int from, int to, float delay);
    static eng::Animation* createAnimation(const std::vector<std::string>& names, float delay);
    static eng::Animate* createAnimate(const std::vector<std::string>& names, float delay);

    // The frame name for number i.
    static std::string formatFrameName(const char* format, int i);
};
