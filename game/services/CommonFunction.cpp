/*
 * Gathers small chores behind static calls. Random draws, screen metrics, frame animations and
 * sound playback are mostly handed on to the helper that owns them, while timer text, angles,
 * weighted draws and frame changes are worked out here. Playing a sound goes through SoundManager,
 * but volume and stop calls reach the audio engine directly. The class keeps no state of its own.
 */
#include "game/services/CommonFunction.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "game/services/AnimateCreator.h"
#include "game/services/GameViewHelper.h"
#include "game/services/RandomHelper.h"
#include "game/services/SoundManager.h"

std::time_t CommonFunction::getEntryReleaseDate() {
    std::tm release{};
    // The tm fields count years from 1900 and months from 0. The zeroed time fields give midnight,
    // and -1 leaves daylight saving to mktime.
    release.tm_year = 2013 - 1900;
    release.tm_mon = 9 - 1;
    release.tm_mday = 9;
    release.tm_isdst = -1;
    return std::mktime(&release);
}

void CommonFunction::setNodeFrameName(eng::Node* node, const char* frameName) {
    if (!node || !frameName)
        return;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    eng::Animation* animation = eng::Animation::create({frame}, 1.0f / 60.0f, 1);
    // With restoring on, the node would fall back to its old frame once the 1/60 s animation ends.
    animation->setRestoreOriginalFrame(false);
    node->runAction(eng::Animate::create(animation));
}

void CommonFunction::setNodeFrameName(eng::MenuItemSprite* item, const char* frameName) {
    if (!item || !frameName)
        return;
    // An item may lack some of its images; the node overload skips a null one.
    setNodeFrameName(item->getNormalImage(), frameName);
    setNodeFrameName(item->getSelectedImage(), frameName);
    setNodeFrameName(item->getDisabledImage(), frameName);
}

std::string CommonFunction::getFormatTimerString(float seconds) {
    char text[32];
    // Seconds are not split into minutes: 75.25 gives "75:25", the second part being 7525 % 100.
    // Hundredths are truncated, not rounded.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds),
                  static_cast<int>(seconds * 100) % 100);
    return text;
}

float CommonFunction::getAngle(const eng::Vec2& from, const eng::Vec2& to) {
    const eng::Vec2 d = to - from;
    // x comes first, the reverse of the usual atan2 order, which puts 0 on the y axis: straight up
    // (0, 1) gives 0 and right (1, 0) gives 90. Results lie between -180 and 180, and the factor
    // turns radians into degrees.
    return std::atan2(d.x, d.y) * 57.29578f;
}

int CommonFunction::getRandInt(int min, int max) {
    return RandomHelper::getRandInt(min, max);
}

bool CommonFunction::coinToss() {
    // The lowest bit of the draw decides: an even number is true.
    return (eng::Random::shared().next() & 1u) == 0;
}

int CommonFunction::getRandomByWeight(const int* weights, int count) {
    // An empty table also gives 0, which is then no valid index, so a caller with a possibly empty
    // table has to check first.
    if (!weights || count <= 0)
        return 0;
    // Summed in 64 bits, so large int weights cannot overflow the total.
    std::int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i];
    // Nothing to draw from: the modulo would divide by zero.
    if (sum <= 0)
        return 0;
    // s falls in 0 to sum - 1, and the loop walks it through the weights. With weights 1, 3, 6 and
    // s = 4: 4 is not below 1, leaving 3; 3 is not below 3, leaving 0; 0 is below 6, so index 2 is
    // drawn. A weight of 0 is never picked. Weights must not be negative.
    std::int64_t s = eng::Random::shared().next() % static_cast<std::uint64_t>(sum);
    for (int i = 0; i < count; ++i) {
        if (s < weights[i])
            return i;
        s -= weights[i];
    }
    // Not reached with non-negative weights, since s starts below their sum.
    return 0;
}

void CommonFunction::randomizedArray(eng::ValueVector& values) {
    RandomHelper::randomizedArray(values);
}

eng::Size CommonFunction::getBGScaleRate() {
    const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
    // The horizontal factor travels as width and the vertical one as height; these are ratios, not
    // a size in points.
    return {rate.x, rate.y};
}

float CommonFunction::getAdHeight() {
    return GameViewHelper::getAdHeight();
}
bool CommonFunction::isOrientationPortrait() {
    return GameViewHelper::isOrientationPortrait();
}

eng::Animation* CommonFunction::createCCAnimation(const char* format, int from, int to,
                                                  float delay) {
    return AnimateCreator::createAnimation(format, from, to, delay);
}
eng::Animate* CommonFunction::createCCAnimate(const char* format, int from, int to, float delay) {
    return AnimateCreator::createAnimate(format, from, to, delay);
}
eng::Animation* CommonFunction::createCCAnimation(const std::vector<std::string>& names,
                                                  float delay) {
    return AnimateCreator::createAnimation(names, delay);
}
eng::Animate* CommonFunction::createCCAnimate(const std::vector<std::string>& names, float delay) {
    return AnimateCreator::createAnimate(names, delay);
}

unsigned CommonFunction::myEffectPlayWithFile(const char* file) {
    return SoundManager::getInstance()->playSound(file);
}
unsigned CommonFunction::myEffectPlayWithFile(const char* file, bool loop) {
    return SoundManager::getInstance()->playSound(file, loop);
}
void CommonFunction::myBackgroundMusicPlayWithFile(const char* file) {
    SoundManager::getInstance()->playBackgroundMusic(file);
}
void CommonFunction::myBackgroundMusicPlayWithFile(const char* file, bool loop) {
    SoundManager::getInstance()->playBackgroundMusic(file, loop);
}

void CommonFunction::myEffectSetVolume(float volume) {
    eng::AudioEngine::getInstance().setEffectsVolume(volume);
}
void CommonFunction::stopEffect(unsigned id) {
    eng::AudioEngine::getInstance().stopEffect(id);
}
void CommonFunction::myBackgroundMusicSetVolume(float volume) {
    eng::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
}
void CommonFunction::stopBackPlayMusic() {
    eng::AudioEngine::getInstance().stopBackgroundMusic();
}
void CommonFunction::stopAllMyEffects() {
    eng::AudioEngine::getInstance().stopAllEffects();
}
