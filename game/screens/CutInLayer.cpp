/*
 * Runs timed scares on two child sprites: a picture standing on the bottom edge and a creature
 * that crosses the screen. Most picture scares call startPicture, which sets the frame, ends the
 * previous run and has beginFlash choose peakOpacity_; runPulse or runSuperFast then queues the
 * actions and works out the seconds to report. showMirrorLong and showEnemy6 do their own setup.
 * The show calls return at once while the actions play on. beginFlash has to come before fadeIn,
 * which reads the peak, and onTouchBegan scales its threshold by the same value.
 */
#include "game/screens/CutInLayer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/services/AnimateCreator.h"
#include "game/services/FlashSafety.h"
#include "game/services/GameViewHelper.h"
#include "game/services/SoundManager.h"

namespace {

constexpr float kFadeIn = 0.1f;
constexpr float kBeatStep = 0.1f;  // a beat is two steps
constexpr float kPulseFadeOut = 0.5f;
// The caller's follow-up starts this long after the shown time, while the picture fades.
constexpr float kPulseTail = 0.05f;
constexpr float kSuperFastIn = 0.01f;
constexpr float kSuperFastHold = 0.1f;
constexpr float kSuperFastOut = 0.1f;
constexpr float kSuperFastTail = 0.01f;
// Beats set how long a picture is shown: 7 beats give 0.1 + 7 * 0.2 = 1.5 s, 4 give 0.9 s, 6 give
// 1.3 s and 12 give 2.5 s.
constexpr int kEnemyBeats = 7;
constexpr int kMobBeats = 4;
constexpr int kMobLongBeats = 6;
constexpr int kMobLongLongBeats = 12;
constexpr float kPulseScale = 1.02f;
constexpr float kIdleWingBeat = 0.5f;
constexpr float kFlyingWingBeat = 0.15f;
constexpr float kFlight = 2.5f;
constexpr float kFlightFade = 0.001f;
constexpr float kDegreesPerRadian = 57.29578f;
// Reduced flashing: the picture eases in this slowly instead of flashing up.
constexpr float kSoftFadeIn = 0.4f;

eng::Vec2 windowSize() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    return {win.width, win.height};
}

// Null when the animation cannot be made, so callers check before running it. The beat repeats
// until the creature's actions are stopped.
eng::Action* wingBeat(float delay) {
    eng::Animate* animate =
        AnimateCreator::createAnimate(CutInLayer::kFlyingFrameFormat, 1, 2, delay);
    if (!animate)
        return nullptr;
    eng::Action* beat = eng::RepeatForever::create(animate);
    beat->setTag(CutInLayer::kFlyAnimationTag);
    return beat;
}

}  // namespace

bool CutInLayer::init() {
    if (!eng::Node::init())
        return false;
    const eng::Vec2 win = windowSize();
    setContentSize({win.x, win.y});

    picture_ = eng::Sprite::createWithSpriteFrameName(kMobFrame);
    // A missing frame yields an empty sprite, so the show methods can use picture_ and creature_
    // without null checks.
    if (!picture_)
        picture_ = eng::Sprite::create();
    // Anchored at the bottom centre, so a pulse grows upwards and sideways while the lower edge
    // stays on the screen's edge.
    picture_->setAnchorPoint({0.5f, 0.0f});
    picture_->setPosition(win.x * 0.5f, 0.0f);
    picture_->setOpacity(0);
    addChild(picture_, kSpriteTag, kSpriteTag);

    creature_ = eng::Sprite::createWithSpriteFrameName(
        AnimateCreator::formatFrameName(kFlyingFrameFormat, 1));
    if (!creature_)
        creature_ = eng::Sprite::create();
    creature_->setAnchorPoint({0.5f, 0.0f});
    creature_->setPosition(win.x * 0.5f, GameViewHelper::getAdHeight());
    creature_->setOpacity(0);
    addChild(creature_, kSpriteTag, kSpriteTag);
    if (eng::Action* beat = wingBeat(kIdleWingBeat))
        creature_->runAction(beat);
    return true;
}

CutInLayer::~CutInLayer() = default;

std::string CutInLayer::enemyFrameName(int n) {
    // The fixed text takes 16 characters and an int at most 11, so 32 bytes hold the longest name
    // and its terminator.
    char name[32];
    std::snprintf(name, sizeof name, "main_cut_in_%d.png", n);
    return name;
}

void CutInLayer::playRandomScream() {
    const bool even = eng::Random::shared().next() % 2 == 0;
    SoundManager::getInstance()->playSound(even ? "SE_CutIn_Horror4.mp3" : "SE_CutIn_Horror6.mp3");
}

void CutInLayer::startPicture(const std::string& frame, bool scream) {
    // A kind without a picture keeps its timing but shows nothing (rather than the last
    // scare's picture) and holds no touches.
    const bool drawn = eng::SpriteFrameCache::getInstance().hasSpriteFrame(frame);
    if (drawn)
        picture_->setSpriteFrame(frame);
    else
        ENG_LOG_WARN("cut-in", "no picture %s", frame.c_str());
    picture_->setVisible(drawn);
    if (scream)
        playRandomScream();
    picture_->setOpacity(0);
    // The previous scare's fade-out may still be running, since runPulse reports a time that ends
    // before it; left alone, it would pull the new picture back to transparent.
    picture_->stopAllActions();
    beginFlash();
}

void CutInLayer::beginFlash() {
    // Past three flashes a second the picture stays dark; the scare keeps its timing.
    if (!flashes_.tryFlash(*this))
        peakOpacity_ = 0;
    else if (flash_safety::reduced())
        peakOpacity_ = static_cast<std::uint8_t>(255.0f * flash_safety::kReducedShare);
    else
        peakOpacity_ = 255;
}

// With a peak of 0 the fade still takes its full duration, so a refused flash keeps the same
// timeline.
eng::FiniteTimeAction* CutInLayer::fadeIn(float duration) const {
    return eng::FadeTo::create(duration, peakOpacity_);
}

// Expects startPicture to have run first. For 7 beats the beats end at 1.5 s, which is the answer;
// the parallel fade-out starts at 1.4 s and ends at 1.9 s, so the picture is still fading when the
// caller moves on.
float CutInLayer::runPulse(int beats, bool pulse) {
    std::vector<eng::FiniteTimeAction*> shown{fadeIn(kFadeIn)};
    for (int i = 0; i < beats; ++i) {
        // Without a pulse both steps aim at scale 1, so the beat only passes time.
        shown.push_back(eng::ScaleTo::create(kBeatStep, pulse ? kPulseScale : 1.0f));
        shown.push_back(eng::ScaleTo::create(kBeatStep, 1.0f));
    }
    const float duration = kFadeIn + 2.0f * kBeatStep * static_cast<float>(beats);
    // Also taken when the peak is 0. The delay replaces the quick fade one for one, so the beats
    // and the returned duration stay the same.
    if (peakOpacity_ < 255) {
        // A slow fade, apart from the beats; the hold is long enough for it.
        shown.front() = eng::DelayTime::create(kFadeIn);
        picture_->runAction(eng::FadeTo::create(kSoftFadeIn, peakOpacity_));
    }
    picture_->runAction(
        eng::Spawn::create(eng::Sequence::createWithVector(shown),
                           eng::Sequence::create(eng::DelayTime::create(duration - kFadeIn),
                                                 eng::FadeOut::create(kPulseFadeOut))));
    return duration;
}

float CutInLayer::runSuperFast() {
    picture_->runAction(eng::Sequence::create(fadeIn(kSuperFastIn),
                                              eng::DelayTime::create(kSuperFastHold),
                                              eng::FadeOut::create(kSuperFastOut)));
    // 0.01 + 0.1 + 0.1 + 0.01 = 0.22 s. Unlike the time from runPulse, this covers the whole
    // fade-out.
    return kSuperFastIn + kSuperFastHold + kSuperFastOut + kSuperFastTail;
}

float CutInLayer::showEnemy(int n) {
    startPicture(enemyFrameName(n), true);
    return runPulse(kEnemyBeats, false) + kPulseTail;
}

float CutInLayer::showEnemy_SuperFast(int n) {
    startPicture(enemyFrameName(n), true);
    return runSuperFast();
}

float CutInLayer::showMob(bool silent) {
    startPicture(kMobFrame, !silent);
    return runPulse(kMobBeats, false) + kPulseTail;
}

float CutInLayer::showMob_Long() {
    startPicture(kMobFrame, true);
    return runPulse(kMobLongBeats, false) + kPulseTail;
}

float CutInLayer::showMob_LongLong(bool pulse) {
    startPicture(kMobFrame, true);
    return runPulse(kMobLongLongBeats, pulse) + kPulseTail;
}

float CutInLayer::showMob_Fast() {
    startPicture(kMobFrame, true);
    picture_->runAction(
        eng::Sequence::create(fadeIn(kFadeIn), eng::FadeOut::create(kPulseFadeOut)));
    // The fade-out is counted in full here: 0.1 + 0.5 + 0.05 = 0.65 s.
    return kFadeIn + kPulseFadeOut + kPulseTail;
}

float CutInLayer::showMob_SuperFast(bool silent) {
    startPicture(kMobFrame, !silent);
    return runSuperFast();
}

float CutInLayer::showMirror() {
    startPicture(kMirrorFrame, false);
    // The mirror has a fixed sound, so startPicture is told not to add a random scream.
    SoundManager::getInstance()->playSound("SE_CutIn_Horror4.mp3");
    return runPulse(kEnemyBeats, false) + kPulseTail;
}

float CutInLayer::showMirrorLong() {
    // The reflection fades in from wherever the last scare left the picture.
    picture_->setSpriteFrame(kMirrorLongFrames[0]);
    picture_->setVisible(true);
    picture_->stopAllActions();
    beginFlash();
    eng::Sprite* picture = picture_;
    // The waits add up to 0.1 + 0.5 + 1.5 = 2.1 s before the sound and the second frame; that
    // frame holds for 1 s, then fades for 0.5 s. The callback uses the sprite that runs it, so
    // stopping the picture's actions also cancels the swap.
    picture_->runAction(eng::Spawn::create(
        fadeIn(kFadeIn),
        eng::Sequence::create(eng::DelayTime::create(0.1f), eng::DelayTime::create(0.5f),
                              eng::DelayTime::create(1.5f), eng::CallFunc::create([picture] {
                                  SoundManager::getInstance()->playSound("SE_CutIn_Horror6.mp3");
                                  picture->setSpriteFrame(kMirrorLongFrames[1]);
                              }),
                              eng::DelayTime::create(1.0f), eng::FadeOut::create(kPulseFadeOut))));
    // 3.6 is the sum of the delays and the fade-out above; change it together with them.
    return 3.6f + kPulseTail;
}

// The picture is cleared first, so no earlier scare shows behind the flight. As onTouchBegan looks
// only at the picture, touches pass through while the creature flies.
float CutInLayer::showEnemy6() {
    picture_->setOpacity(0);
    picture_->stopAllActions();
    creature_->stopAllActions();
    const eng::Vec2 win = windowSize();
    // The height serves as the margin on both axes, placing start and target beyond opposite
    // corners.
    const float c = creature_->getContentSize().height;
    const eng::Vec2 start{win.x + c, -c};
    const eng::Vec2 target{-c, win.y + c};
    creature_->setPosition(start);
    playRandomScream();
    beginFlash();
    if (eng::Action* beat = wingBeat(kFlyingWingBeat))
        creature_->runAction(beat);
    // Drawn pointing up: turned (clockwise, in degrees) so that its head leads the flight.
    const eng::Vec2 course = target - start;
    // Angle from straight up, positive to the left. In a 640 by 1136 window with a height of 200,
    // the course is (-1040, 1536), giving about 34 degrees, so the rotation is -34.
    const float counterClockwise = std::atan2(-course.x, course.y);
    creature_->setRotation(-counterClockwise * kDegreesPerRadian);
    auto* flight = eng::Sequence::create(fadeIn(kFlightFade), eng::MoveTo::create(kFlight, target),
                                         eng::FadeOut::create(kFlightFade));
    creature_->runAction(flight);
    return flight->getDuration() + kPulseTail;
}

bool CutInLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    // A pause holds the picture where it is; the pause overlay below must still hear its taps.
    if (eng::Director::getInstance().isPaused())
        return false;
    // A reduced flash holds touches over the same share of its fade as a full one.
    const int threshold = kSwallowOpacity * peakOpacity_ / 255;
    // A peak of 85 gives a threshold of 150 * 85 / 255 = 50; multiplying first keeps the integer
    // division from dropping to 0. The peak test matters after showMirrorLong, which can start a
    // dark scare with opacity left over.
    return picture_->isVisible() && peakOpacity_ > 0 && picture_->getOpacity() > threshold;
}

void CutInLayer::onEnter() {
    eng::Node::onEnter();
    // A new listener is made on each entry and captures this, so onExit has to remove it;
    // otherwise listeners would pile up and could call a layer that is gone.
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event* event) {
        return onTouchBegan(touch, event);
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void CutInLayer::onExit() {
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    eng::Node::onExit();
}
