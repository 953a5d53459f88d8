/*
 * Runs a door through two separate states, one for locking and opening, one for visibility. Each
 * timed move checks its state, marks it as in progress, starts a sequence and returns its length;
 * a callback at the end of the sequence settles the state. The padlock's moves run on the padlock
 * child, so stopping the door's own actions does not cut them short. The animations must be in the
 * cache before init, or the door stays a still picture and openDoor refuses.
 */
#include "game/actors/GoalSprite.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorFrames.h"
#include "game/services/AnimateCreator.h"
#include "game/services/SoundManager.h"

namespace {

constexpr int kPadlockDepth = 1;

// A name already in the cache keeps its animation, including a delay changed since by
// cachedWithDelay.
void registerFrames(const char* name, const std::vector<std::string>& frames, float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    if (!cache.getAnimation(name))
        cache.addAnimation(AnimateCreator::createAnimation(frames, delay), name);
}

// The shared cached animation with its delay changed for this use.
eng::Animation* cachedWithDelay(const char* name, float delay) {
    eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation(name);
    // This writes to the object every door shares, so each user sets its own delay just before
    // use: the opening plays at 0.3 s a picture, not the registered 0.2.
    if (animation)
        animation->setDelayPerUnit(delay);
    return animation;
}

// The pictures are shared but the animation is new, so its delay can differ without touching the
// cached one.
eng::Animation* copyWithDelay(const eng::Animation& animation, float delay) {
    std::vector<eng::SpriteFrame*> frames;
    for (const auto& frame : animation.getFrames()) frames.push_back(frame.get());
    return eng::Animation::create(frames, delay);
}

// Squash the padlock to half height and back, `times` times, each half taking `half`.
std::vector<eng::FiniteTimeAction*> squashes(int times, float half) {
    // Two steps for each squash: 2 times with a half of 0.05 give four steps lasting 0.2 s.
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < times; ++i) {
        steps.push_back(eng::ScaleTo::create(half, 1.0f, 0.5f));
        steps.push_back(eng::ScaleTo::create(half, 1.0f));
    }
    return steps;
}

}  // namespace

GoalSprite* GoalSprite::create(Type type) {
    return eng::createAndInit<GoalSprite>(type);
}

void GoalSprite::makeAnimation() {
    registerFrames("goal_anim", {"main_goal_1a.png", "main_goal_1b.png"}, 0.1f);
    registerFrames("goal_open", {"main_goal_1a.png", "main_goal_2.png", "main_goal_3.png"}, 0.2f);
    registerFrames("goal_trap_anim", {"main_trap_goal_1a.png", "main_trap_goal_1b.png"}, 0.1f);
    registerFrames("goal_trap_open",
                   {"main_trap_goal_1a.png", "main_trap_goal_2.png", "main_trap_goal_3.png"}, 0.2f);
}

bool GoalSprite::init(Type type) {
    if (type != TypeGoal && type != TypeTrapDoor)
        return false;
    if (!initWithTypeAndFrame(type,
                              type == TypeGoal ? "main_goal_1a.png" : "main_trap_goal_1a.png"))
        return false;
    // The padlock fades with its door.
    setCascadeOpacityEnabled(true);
    status_ = StatusClosed;
    visibilityStatus_ = VisibilityShown;
    setCollisionRectInPicture({24, 12, 16, 12});
    setCheckCollisonRangeSQ(144);
    lock_ = nullptr;
    // Last, because it needs the type set above to choose between the two idle animations.
    animation();
    return true;
}

void GoalSprite::setLocked() {
    status_ = StatusLocked;
    // A padlock still on the door is reused. After unlock has removed it, lock_ is null and a new
    // one is built below.
    if (lock_) {
        lock_->setVisible(true);
        return;
    }
    eng::Sprite* lock = eng::Sprite::create();
    if (!actors::showFrame(*lock, "main_goal_rock.png"))
        return;
    lock->setAnchorPoint({0.5f, 0.25f});
    lock->setPosition(getContentSize().width * 0.5f, 16.0f);
    addChild(lock, kPadlockDepth, kLockTag);
    lock_ = lock;
}

float GoalSprite::unlock() {
    if (status_ != StatusLocked || !lock_)
        return 0.0f;
    // Busy refuses a second unlock and openDoor until the callback below closes the door.
    status_ = StatusBusy;
    SoundManager::getInstance()->playSound("SE_Locker.mp3");
    std::vector<eng::FiniteTimeAction*> steps = squashes(1, 0.1f);
    // The whole sequence lasts 0.2 + 0.1 + 0.2 + 0.3 = 0.8 s, the drop and the fade running
    // together.
    steps.push_back(eng::DelayTime::create(0.1f));
    for (eng::FiniteTimeAction* step : squashes(1, 0.1f)) steps.push_back(step);
    steps.push_back(
        eng::Spawn::create(eng::MoveBy::create(0.3f, {0.0f, -16.0f}), eng::FadeOut::create(0.3f)));
    steps.push_back(eng::CallFunc::create([this] {
        status_ = StatusClosed;
        eng::Sprite* lock = lock_;
        // Cleared before the child is removed, so lock_ does not point to a padlock that is gone.
        lock_ = nullptr;
        removeChild(lock);
    }));
    auto* sequence = eng::Sequence::createWithVector(steps);
    lock_->runAction(sequence);
    return sequence->getDuration();
}

float GoalSprite::unlock_withoutKey() {
    if (status_ != StatusLocked || !lock_)
        return 0.0f;
    status_ = StatusBusy;
    // The sound loops until stopped, so its handle is kept for the last step of the sequence.
    const unsigned loop = SoundManager::getInstance()->playSound("SE_LockerLoop.mp3", true);
    std::vector<eng::FiniteTimeAction*> steps = squashes(2, 0.05f);
    steps.push_back(eng::DelayTime::create(0.1f));
    for (eng::FiniteTimeAction* step : squashes(2, 0.05f)) steps.push_back(step);
    steps.push_back(eng::CallFunc::create([this, loop] {
        // The padlock stays in place, so either kind of unlocking can be tried again.
        status_ = StatusLocked;
        SoundManager::getInstance()->stopSound(loop);
    }));
    auto* sequence = eng::Sequence::createWithVector(steps);
    lock_->runAction(sequence);
    return sequence->getDuration();
}

float GoalSprite::openDoor() {
    if (status_ != StatusClosed)
        return 0.0f;
    // Looked up before any state changes: without the animation the door stays closed and keeps
    // its idle loop.
    eng::Animation* opening = cachedWithDelay(isTrapDoor() ? "goal_trap_open" : "goal_open", 0.3f);
    if (!opening)
        return 0.0f;
    status_ = StatusBusy;
    SoundManager::getInstance()->playSound("SE_OpenSlow.mp3");
    // The endless idle loop would otherwise keep changing the picture during the opening.
    stopAllActions();
    auto* sequence = eng::Sequence::create(
        eng::Animate::create(opening), eng::CallFunc::create([this] {
            // Set before the event goes out, so listeners already find the door open. With three
            // pictures at 0.3 s this comes after 0.9 s.
            status_ = StatusOpen;
            eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent("goal_open",
                                                                                  this);
        }));
    runAction(sequence);
    return sequence->getDuration();
}

float GoalSprite::show() {
    // A fade still running also refuses, so show and hide cannot overlap.
    if (visibilityStatus_ != VisibilityHidden)
        return 0.0f;
    visibilityStatus_ = VisibilityFadingIn;
    auto* sequence = eng::Sequence::create(eng::FadeIn::create(0.7f), eng::CallFunc::create([this] {
                                               visibilityStatus_ = VisibilityShown;
                                           }));
    runAction(sequence);
    return sequence->getDuration();
}

float GoalSprite::hide() {
    if (visibilityStatus_ != VisibilityShown)
        return 0.0f;
    visibilityStatus_ = VisibilityFadingOut;
    auto* sequence = eng::Sequence::create(
        eng::FadeOut::create(0.7f),
        eng::CallFunc::create([this] { visibilityStatus_ = VisibilityHidden; }));
    runAction(sequence);
    return sequence->getDuration();
}

float GoalSprite::hideImmediately() {
    // Returns 0 whether it acts or not, as there is nothing to wait for.
    if (visibilityStatus_ == VisibilityShown) {
        setOpacity(0);
        visibilityStatus_ = VisibilityHidden;
    }
    return 0.0f;
}

void GoalSprite::animation() {
    stopAllActions();
    eng::Animation* idle = cachedWithDelay(isTrapDoor() ? "goal_trap_anim" : "goal_anim", 0.5f);
    if (!idle)
        return;
    // One round takes 4.9 s: two passes of two pictures at 0.5 s, a 0.5 s rest, a slower pass at
    // 0.7 s a picture, then 1 s of rest.
    auto* loop = eng::Sequence::create(
        eng::Repeat::create(eng::Animate::create(idle), 2), eng::DelayTime::create(0.5f),
        eng::Animate::create(copyWithDelay(*idle, 0.7f)), eng::DelayTime::create(1.0f));
    runAction(eng::RepeatForever::create(loop));
}
