#pragma once

// The static facade screens and actors call for small shared chores: frame changes, timer
// text, angles, random draws, screen metrics, animations and sound.

#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace eng {
class Animate;
class Animation;
class MenuItemSprite;
class Node;
}  // namespace eng

class CommonFunction {
  public:
    // Local midnight at the start of 9 September 2013, daylight saving as the system decides.
    static std::time_t getEntryReleaseDate();

    // Shows the named frame on the node through a one-frame animation (1/60 s, no restore),
    // so it takes effect at the next action step. Nothing for a null node or name.
    static void setNodeFrameName(eng::Node* node, const char* frameName);
    // The same on the item's normal, selected and disabled images.
    static void setNodeFrameName(eng::MenuItemSprite* item, const char* frameName);

    // "%02d:%02d" of the whole seconds and the hundredths.
    static std::string getFormatTimerString(float seconds);
    // Degrees from `from` towards `to`: 0 points up, clockwise positive.
    static float getAngle(const eng::Vec2& from, const eng::Vec2& to);

    static int getRandInt(int min, int max);
    static bool coinToss();
    // Index i with probability weights[i] / sum; 0 when the weights sum to nothing.
    static int getRandomByWeight(const int* weights, int count);
    static void randomizedArray(eng::ValueVector& values);

    static eng::Size getBGScaleRate();
    static float getAdHeight();
    static bool isOrientationPortrait();

    static eng::Animation* createCCAnimation(const char* format, int from, int to, float delay);
    static eng::Animate* createCCAnimate(const char* format, int from, int to, float delay);
    static eng::Animation* createCCAnimation(const std::vector<std::string>& names, float delay);
    static eng::Animate* createCCAnimate(const std::vector<std::string>& names, float delay);

    // Through SoundManager and its switches.
    static unsigned myEffectPlayWithFile(const char* file);
    static unsigned myEffectPlayWithFile(const char* file, bool loop);
    static void myBackgroundMusicPlayWithFile(const char* file);
    static void myBackgroundMusicPlayWithFile(const char* file, bool loop);
    // Straight to the audio engine, whatever the switches say.
    static void myEffectSetVolume(float volume);
    static void stopEffect(unsigned id);
    static void myBackgroundMusicSetVolume(float volume);
    static void stopBackPlayMusic();
    static void stopAllMyEffects();
};
