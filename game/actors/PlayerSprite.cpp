/*
 * Runs the player as a status plus timed actions: a method sets the status at once and queues
 * callbacks that later hide the player, report to the delegate or let it walk again. The status
 * then decides what may start or continue, so stay leaves a busy player alone and updateWalk
 * sounds steps only while walking. Falling into a mouth and going through a door first call
 * stopAllActions, which drops the callbacks still pending from earlier actions. Each call to the
 * delegate is guarded, so the actions also run without one.
 */
#include "game/actors/PlayerSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "game/actors/ActorAnimations.h"
#include "game/actors/HPComponent.h"
#include "game/actors/ItemComponent.h"
#include "game/services/SoundManager.h"

namespace {

constexpr const char* kFootstepTimer = "updateWalk";
// The struck player vanishes this long before the attack ends.
constexpr float kHitHideLead = 0.35f;

void playSound(const char* file) {
    SoundManager::getInstance()->playSound(file);
}

// Steps come in takes and at slightly different levels, so walking never sounds looped.
void playFootstep(const char* file) {
    SoundManager::getInstance()->playSoundVaried(file);
}

}  // namespace

void PlayerSprite::makeAnimation() {
    actors::registerNumberedAnimation("player_go_down", "main_player_%d.png", 5, 8, 0.1f);
    actors::registerNumberedAnimation("player_go_up", "main_player_%d.png", 1, 4, 0.1f);
    actors::registerNumberedAnimation("player_stay", "main_player_stay_%d.png", 1, 2, 0.2f);
    actors::registerNumberedAnimation("player_die", "main_player_die_%d.png", 1, 2, 0.2f);
}

bool PlayerSprite::init() {
    if (!BaseMoveSprite::init())
        return false;
    hp_ = HPComponent::create("hp", 1, 1);
    itemPower_ = ItemComponent::create("item_power", 4);
    itemKey_ = ItemComponent::create("item_key", 1);
    addComponent(hp_);
    addComponent(itemPower_);
    addComponent(itemKey_);
    isWatching_ = false;
    setScale(1.0f);
    delegate_ = nullptr;
    collisionRect_ = {9, 2, 13, 28};
    headRect_ = {10, 18, 8, 14};
    legRect_ = {6, 0, 16, 14};
    status_ = StatusStay;
    // The status must already be StatusStay here, because stay returns early for a status other
    // than standing or walking.
    stay(true);
    for (const char* walk : {"player_go_up", "player_go_down", "player_stay"})
        prepareAnimateWithName(walk);
    walkingOn_ = WalkingOnFloor;
    scheduleFootsteps();
    return true;
}

void PlayerSprite::scheduleFootsteps() {
    schedule([this](float dt) { updateWalk(dt); }, 0.0f, kFootstepTimer);
}

bool PlayerSprite::shouldUpdateAnimateByDirection(MoveDirection d) {
    if (!BaseMoveSprite::shouldUpdateAnimateByDirection(d))
        return false;
    switch (d) {
        // The status is set before the animation starts, since goUp and goDown refuse a dead
        // player.
        case MoveUp:
            status_ = StatusWalk;
            goUp();
            break;
        case MoveDown:
            status_ = StatusWalk;
            goDown();
            break;
        case MoveNone:
            stay(true);
            break;
    }
    return true;
}

// The box is stored in the player's own coordinates and goes through the node's transform on each
// call, so it follows position and scale. While the player shrinks into a mouth, its box shrinks
// too.
eng::Rect PlayerSprite::getCollisionRect() const {
    return getNodeToParentTransform().apply(collisionRect_);
}

eng::Rect PlayerSprite::getCollisionHeadRect() const {
    return getNodeToParentTransform().apply(headRect_);
}

eng::Rect PlayerSprite::getCollisionLegRect() const {
    return getNodeToParentTransform().apply(legRect_);
}

void PlayerSprite::goUp() {
    if (status_ != StatusDead)
        runAnimateWithName("player_go_up");
}

void PlayerSprite::goDown() {
    if (status_ != StatusDead)
        runAnimateWithName("player_go_down");
}

void PlayerSprite::stay(bool animate) {
    // A busy status must outlast the loss of direction: a frozen player told to stop stays frozen
    // until its own timer ends.
    if (status_ != StatusStay && status_ != StatusWalk)
        return;
    status_ = StatusStay;
    // The old direction is read here and cleared only below. Clearing it first would make this
    // test fail each time, and the walk animation would run on.
    if (getDirection() != MoveNone) {
        if (animate)
            runAnimateWithName("player_stay");
        else
            stopActionByTag(kWalkAnimationTag);
    }
    setDirection(MoveNone);
}

void PlayerSprite::die() {
    // Several callbacks may end in death, so the first one wins and the rest find nothing to do.
    if (status_ == StatusDead)
        return;
    status_ = StatusDead;
    setVisible(false);
}

// Two sequences run side by side. With a duration of 2 s, the player is hidden and reported at
// 1.65 s and die sets StatusDead at 2 s. Between those moments the status is still StatusHit, so
// code that waits for StatusDead sees it only at the end.
bool PlayerSprite::hitAttack(float duration) {
    if (isHarmless_)
        return false;
    switch (status_) {
        case StatusStay:
        case StatusWalk:
        case StatusFrozen:
            break;
        default:
            return false;
    }
    playSound("SE_Die.mp3");
    // Set before the delegate is told, so the delegate already finds the player struck, and a
    // second attack is refused by the switch above.
    status_ = StatusHit;
    if (delegate_)
        delegate_->playerWillBeginHitEnemyAttack();
    runAnimateWithName("player_die");
    runAction(eng::Sequence::create(eng::DelayTime::create(duration - kHitHideLead),
                                    eng::CallFunc::create([this] {
                                        setVisible(false);
                                        if (delegate_)
                                            delegate_->playerDidDieByAttack();
                                    })));
    runAction(eng::Sequence::create(eng::DelayTime::create(duration),
                                    eng::CallFunc::create([this] { die(); })));
    return true;
}

bool PlayerSprite::fallIntoMouthAt(MouthSprite* mouth, const eng::Rect& mouthBox, float duration) {
    if (status_ == StatusFalling || isHarmless_)
        return false;
    status_ = StatusFalling;
    // Drops pending callbacks, such as the end of a freeze or of an earlier hit, so that only the
    // sequence below decides when the player dies.
    stopAllActions();
    const eng::Vec2 centre(mouthBox.getMidX(), mouthBox.getMidY());
    runAction(eng::Sequence::create(eng::ScaleTo::create(duration, 0.0f),
                                    eng::CallFunc::create([this, mouth] {
                                        // The report comes before die, so the delegate is called
                                        // while the status is still StatusFalling.
                                        if (delegate_)
                                            delegate_->playerDidFallIntoMouth(mouth);
                                        die();
                                        playSound("SE_Knife.mp3");
                                    })));
    runAction(eng::MoveTo::create(duration, centre));
    // Spin towards the side the mouth is on.
    const float turn = getPositionX() > centre.x ? -120.0f : 120.0f;
    // The spin has no end of its own and runs beside the shrinking and the slide, which both take
    // the full duration.
    runAction(eng::RepeatForever::create(eng::RotateBy::create(0.1f, turn)));
    playSound("SE_MouthDie.mp3");
    return true;
}

void PlayerSprite::returnToWalkAfter(float seconds, Status status) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                    eng::CallFunc::create([this, status] {
                                        // The comparison keeps an old timer from cutting short a
                                        // newer action. If a 3 s freeze is followed after 1 s by
                                        // openLocker, the freeze timer finds StatusOpenLocker at 3
                                        // s and changes nothing.
                                        if (status_ == status)
                                            status_ = StatusWalk;
                                    })));
}

float PlayerSprite::openLockDoor(const eng::Vec2& /*position*/, float delay) {
    status_ = StatusOpenLockDoor;
    const float asked = delegate_ ? delegate_->playerDidOpenLockDoor(delay) : delay;
    // The two times overlap rather than add up: a delay of 1 and an answer of 2.5 give 2.5, and an
    // answer of 0.5 gives 1.
    const float wait = std::max(delay, asked);
    returnToWalkAfter(wait, StatusOpenLockDoor);
    return wait;
}

float PlayerSprite::openLocker(LockerSprite* locker, float delay) {
    status_ = StatusOpenLocker;
    // Here the times follow each other, so a delay of 1 and an answer of 2.5 give 3.5. Without a
    // delegate only the delay remains.
    const float wait = delay + (delegate_ ? delegate_->playerDidOpenLocker(locker) : 0.0f);
    returnToWalkAfter(wait, StatusOpenLocker);
    return wait;
}

void PlayerSprite::freeze(float duration) {
    status_ = StatusFrozen;
    returnToWalkAfter(duration, StatusFrozen);
}

void PlayerSprite::openFinishDoor(const eng::Vec2& position) {
    status_ = StatusDoor;
    stopAllActions();
    // After a pause of 0.5 s the move, fade and shrink run together for another 0.5 s, so the
    // report comes after 1 s. The status stays StatusDoor; nothing in this method returns the
    // player to walking.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5f),
        eng::Spawn::create(eng::MoveTo::create(0.5f, position), eng::FadeOut::create(0.5f),
                           eng::ScaleTo::create(0.5f, 0.5f),
                           eng::CallFunc::create([this] { goUp(); })),
        eng::CallFunc::create([this] {
            if (delegate_)
                delegate_->playerDidOpenFinishDoor();
        })));
}

void PlayerSprite::openTrapDoor(GoalSprite* goal) {
    status_ = StatusDoor;
    stopAllActions();
    runAction(
        eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this, goal] {
                                  if (delegate_)
                                      delegate_->playerDidOpenTrapDoor(goal);
                                  // The delegate may have changed the status during its call just
                                  // above, and that change must stand. Only a player still in
                                  // StatusDoor walks on.
                                  if (status_ == StatusDoor) {
                                      status_ = StatusWalk;
                                      goUp();
                                  }
                              })));
}

const char* PlayerSprite::scareSoundForEnemyType(int enemyType) {
    switch (enemyType) {
        case 2:
            return "SE_Laugh.mp3";
        case 3:
            return "SE_Baby.mp3";
        default:
            return nullptr;
    }
}

float PlayerSprite::scareEnemyLedBy(const std::vector<EnemySprite*>& enemies, int leadEnemyType) {
    const float delay = delegate_ ? delegate_->playerShouldScareEnemy(enemies) : 0.0f;
    // The sound is picked now, not in the callback, so the enemy list need not live until the
    // delay ends. A null sound skips only the scare sound; the heartbeat still plays.
    const char* sound = enemies.empty() ? nullptr : scareSoundForEnemyType(leadEnemyType);
    runAction(
        eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this, sound] {
                                  if (sound)
                                      playSound(sound);
                                  playHeartBeat(5);
                              })));
    return delay;
}

void PlayerSprite::scareGhost(PlantSprite* plant) {
    if (delegate_)
        delegate_->playerShouldScareGhost(plant);
}

void PlayerSprite::reportChangeTilePosition(const eng::Vec2& tile) {
    if (delegate_)
        delegate_->playerDidChangeTilePosition(tile);
}

void PlayerSprite::playHeartBeat(int count) {
    // Stopping comes before the count test, so a count of zero or less silences a running
    // heartbeat and starts no new one.
    stopActionByTag(kHeartBeatTag);
    if (count <= 0)
        return;
    std::vector<eng::FiniteTimeAction*> beats;
    for (int i = 0; i < count; ++i) {
        // Each delay counts from the beat before it. Five beats wait 0.8, 0.95, 1.1, 1.25 and 1.4
        // s and so sound at 0.8, 1.75, 2.85, 4.1 and 5.5 s.
        beats.push_back(eng::DelayTime::create(0.8f + 0.15f * static_cast<float>(i)));
        beats.push_back(eng::CallFunc::create([] { playSound("SE_HeartBeatLoop.mp3"); }));
    }
    auto* heartBeat = eng::Sequence::createWithVector(beats);
    // Without the tag the stopActionByTag call above could not find this sequence, and two
    // heartbeats would overlap.
    heartBeat->setTag(kHeartBeatTag);
    runAction(heartBeat);
}

void PlayerSprite::updateWalk(float dt) {
    const float speedSQ = getEntity()->getVelocity().lengthSquared();
    // The limit is on the squared speed, so it stands for a speed of about 0.22. Below it the
    // pacer is not advanced at all, and the root is taken only for a player that really walks.
    if (status_ != StatusWalk || speedSQ < 0.05f)
        return;
    if (!footsteps_.advance(dt, std::sqrt(speedSQ)))
        return;
    switch (walkingOn_) {
        case WalkingOnFloor:
            playFootstep(footstepToggle_ == 0.0f ? "SE_FootR.mp3" : "SE_FootL.mp3");
            break;
        case WalkingOnBlood:
            playFootstep("SE_Blood2.mp3");
            break;
        case WalkingOnHands:
            playFootstep("SE_Blood4.mp3");
            break;
    }
    // Flipped on blood and hands too, although their sounds ignore it, so each step counts when
    // the player returns to plain floor.
    footstepToggle_ = footstepToggle_ == 0.0f ? 1.0f : 0.0f;
}
