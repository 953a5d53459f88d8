/*
 * Drives a locker's door through a status value and actions run on the door child. open, fastOpen
 * and shake set the status and start the looping sound at once, then leave the rest to the
 * actions, whose callbacks stop the loop and move the status on. The opening paths share one
 * swing, which open puts behind a delay and a rattle.
 */
#include "game/actors/LockerSprite.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorAnimations.h"
#include "game/actors/ActorFrames.h"
#include "game/services/SoundManager.h"

namespace {

constexpr const char* kDoorAnimation = "locker_open";
constexpr const char* kClosedDoorFrame = "main_locker_2.png";
constexpr const char* kOpenDoorFrame = "main_locker_3.png";
constexpr const char* kLoopSound = "SE_LockerLoop.mp3";
constexpr const char* kOpenSound = "SE_Locker.mp3";
constexpr int kDoorDepth = 1;
// The door animation lasts 0.2 s; six runs cover the 1.1 s rattle.
constexpr unsigned kDoorFlickers = 6;
constexpr float kSwingLength = 0.5f;
constexpr float kFadeLength = 0.5f;
const eng::Vec2 kDoorPosition{8, 1};

// Registered on first need, so a stage without lockers leaves the cache alone.
eng::Animation* doorAnimation() {
    actors::registerNumberedAnimation(kDoorAnimation, "main_locker_%d.png", 2, 3, 0.1f);
    return eng::AnimationCache::getInstance().getAnimation(kDoorAnimation);
}

eng::FiniteTimeAction* doorFlicker() {
    eng::Animation* animation = doorAnimation();
    // A zero-length delay stands in for a missing animation, so callers can still run the result
    // or put it in a sequence.
    if (!animation)
        return eng::DelayTime::create(0.0f);
    return eng::Repeat::create(eng::Animate::create(animation), kDoorFlickers);
}

// 1.1 s of rattling about the door's rest position.
eng::FiniteTimeAction* doorShakeMoves() {
    // The half-length moves at both ends cover one unit, the others two, so the door keeps 20
    // units per second. The sum 0.05 + 5 * (0.1 + 0.1) + 0.05 = 1.1 s has to agree with
    // kShakeLength.
    std::vector<eng::FiniteTimeAction*> moves{eng::MoveTo::create(0.05f, {9, 1})};
    for (int i = 0; i < 5; ++i) {
        moves.push_back(eng::MoveTo::create(0.1f, {7, 1}));
        moves.push_back(eng::MoveTo::create(0.1f, {9, 1}));
    }
    moves.push_back(eng::MoveTo::create(0.05f, kDoorPosition));
    return eng::Sequence::createWithVector(moves);
}

}  // namespace

bool LockerSprite::init() {
    if (!initWithTypeAndFrame(TypeLocker, "main_locker_1.png"))
        return false;
    const eng::Size size = getContentSize();
    setCollisionRectInPicture({0, 0, size.width, size.height});
    const float side = std::max(size.width, size.height);
    // The square of half the longer side: a side of 40 gives 20 * 20 = 400.
    setCheckCollisonRangeSQ(side * side * 0.25f);
    openRect_ = {6, 16, 4, 16};
    lockerType_ = LockerEmpty;
    status_ = StatusClosed;
    door_ = eng::Sprite::createWithSpriteFrameName(kClosedDoorFrame);
    if (!door_)
        return false;
    // Anchored at the middle of its lower edge, the door folds about that edge in the swing
    // instead of shrinking towards its centre.
    door_->setAnchorPoint({0.5f, 0.0f});
    door_->setPosition(kDoorPosition);
    addChild(door_, kDoorDepth, kDoorTag);
    return true;
}

eng::Rect LockerSprite::getCollisionOpenRect() const {
    return getNodeToParentTransform().apply(openRect_);
}

float LockerSprite::open(float delay) {
    if (status_ == StatusOpening)
        return 0.0f;
    status_ = StatusOpening;
    startLoopSound();
    door_->runAction(doorFlicker());
    door_->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay), doorShakeMoves(), swingAndFade()));
    // Counts the rattle alone, neither `delay` nor the swing and fade that follow.
    return kShakeLength;
}

float LockerSprite::fastOpen() {
    if (status_ == StatusOpening)
        return 0.0f;
    status_ = StatusOpening;
    startLoopSound();
    eng::FiniteTimeAction* swing = swingAndFade();
    door_->runAction(swing);
    return swing->getDuration();
}

void LockerSprite::shake() {
    if (status_ == StatusShaking)
        return;
    status_ = StatusShaking;
    startLoopSound();
    // The flicker alternates the closed and open pictures, so the closed one is put back whichever
    // it ended on.
    door_->runAction(eng::Sequence::create(doorFlicker(), eng::CallFunc::create([this] {
                                               actors::showFrame(*door_, kClosedDoorFrame);
                                               stopLoopSound();
                                               status_ = StatusShaken;
                                           })));
}

eng::FiniteTimeAction* LockerSprite::swingAndFade() {
    // Scaling y past zero to -0.5 flattens the door, then draws it mirrored below its lower edge.
    // The callback is instant, so inside the Spawn the picture and sound change as the swing
    // starts; StatusOpen follows 0.5 s later, before the fade.
    auto* swing = eng::Spawn::create(eng::ScaleTo::create(kSwingLength, 1.0f, -0.5f),
                                     eng::RotateTo::create(kSwingLength, -5.0f),
                                     eng::CallFunc::create([this] {
                                         actors::showFrame(*door_, kOpenDoorFrame);
                                         stopLoopSound();
                                         SoundManager::getInstance()->playSound(kOpenSound);
                                     }));
    return eng::Sequence::create(swing, eng::CallFunc::create([this] { status_ = StatusOpen; }),
                                 eng::FadeOut::create(kFadeLength));
}

void LockerSprite::startLoopSound() {
    // A second rattle over a first one must not leave the first loop playing for good.
    stopLoopSound();
    loopSound_ = SoundManager::getInstance()->playSound(kLoopSound, true);
    loopPlaying_ = true;
}

void LockerSprite::stopLoopSound() {
    // The flag, not the handle's value, tells whether a loop is playing, so a repeated call does
    // nothing.
    if (!loopPlaying_)
        return;
    SoundManager::getInstance()->stopSound(loopSound_);
    loopPlaying_ = false;
}
