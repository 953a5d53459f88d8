/*
 * Runs an enemy's life on screen: walking up or down, striking, hiding and, for the mob and kind
 * 15, popping up and sinking. init() copies the kind's settings and keeps its names, through which
 * the other methods find their cached animations, so makeAnimation() has to run beforehand for
 * walks and strikes to show. Delayed changes hang on actions run by this sprite, and status_ tells
 * whether it is hidden, active or attacking. Walk, strike and pop loop carry separate tags, so one
 * can be stopped without the others.
 */
#include "game/actors/EnemySprite.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorFrames.h"
#include "game/actors/EnemyKinds.h"
#include "game/actors/MaskSprite.h"
#include "game/services/SoundManager.h"

namespace {

constexpr const char* kAttackSound = "SE_Knife.mp3";
constexpr float kPopUpFade = 0.5f;
constexpr float kSinkEarly = 0.05f;
constexpr float kSinkFade = 0.1f;

std::string frameName(int type, int number) {
    return enemy_kinds::frameName(type, number);
}

}  // namespace

EnemySprite::EnemySprite() = default;
EnemySprite::~EnemySprite() = default;

EnemySprite* EnemySprite::create(Type type) {
    return eng::createAndInit<EnemySprite>(type);
}

void EnemySprite::makeAnimation() {
    enemy_kinds::registerAnimations();
}

bool EnemySprite::init(Type type) {
    if (!enemy_kinds::hasFrames(type)) {
        ENG_LOG_WARN("enemy", "no enemy of kind %d: %s", static_cast<int>(type),
                     enemy_kinds::kind(type) ? "it has no pictures" : "kinds are 0 to 23");
        return false;
    }
    const enemy_kinds::Kind& kind = *enemy_kinds::kind(type);
    // The still picture first, so the size (and a missing picture) is known before any
    // animation runs.
    const enemy_kinds::Names& names = enemy_kinds::names(type);
    if (!BaseMoveSprite::initWithFrameName(names.stillFrame))
        return false;
    type_ = type;
    baseFollowPath_ = false;
    baseFollowPlayer_ = false;
    // Has to be set before goDown() below, which reads the animation name through it.
    names_ = &names;
    // The walk starts below, once: an animation changes no picture before its first step, so
    // the size is the still picture's either way.
    const eng::Size size = getContentSize();
    legRect_ = kind.wholePicture ? eng::Rect(0, 0, size.width, size.height) : kind.legRect;
    attackRect_ = kind.wholePicture ? eng::Rect(0, 0, size.width, size.height) : kind.attackRect;
    attackPlacement_ = kind.attackPlacement;
    attackMoves_ = kind.attackMoves;
    isScared_ = false;
    status_ = StatusActive;
    setScale(1.0f);
    goDown();
    prepareAnimateWithName(names_->goUp);
    isOnAnim_ = true;
    return true;
}

void EnemySprite::setSensor(Sensor* sensor) {
    if (sensor_.get() != sensor)
        sensor_ = sensor;
}

void EnemySprite::setSensorSub(Sensor* sensor) {
    if (sensorSub_.get() != sensor)
        sensorSub_ = sensor;
}

// The base call comes first, so a new direction is stored even while shouldMove_ is false; only
// the change of walk is left out.
bool EnemySprite::shouldUpdateAnimateByDirection(MoveDirection d) {
    if (!BaseMoveSprite::shouldUpdateAnimateByDirection(d) || !shouldMove_)
        return false;
    if (d == MoveUp)
        goUp();
    else if (d == MoveDown)
        goDown();
    return true;
}

eng::Rect EnemySprite::getCollisionLegRect() const {
    return getNodeToParentTransform().apply(legRect_);
}

// Worked out anew on each call, so it follows the picture when attack() moves it away from the
// agent.
eng::Rect EnemySprite::getCollisionAttackRect() const {
    return getNodeToParentTransform().apply(attackRect_);
}

// A strike and a walk would both set the picture, so turning is ignored until the strike has
// ended.
void EnemySprite::goUp() {
    if (status_ != StatusAttacking)
        runAnimateWithName(names_->goUp);
}

void EnemySprite::goDown() {
    if (status_ != StatusAttacking)
        runAnimateWithName(names_->goDown);
}

void EnemySprite::faceDown() {
    stopActionByTag(kWalkAnimationTag);
    actors::showFrame(*this, names_->stillFrame);
}

// Works only from hidden, and the enemy still counts as hidden until the fade is over.
void EnemySprite::appear(float duration) {
    if (status_ != StatusHidden)
        return;
    setOpacity(0);
    runAction(eng::Sequence::create(eng::FadeIn::create(duration),
                                    eng::CallFunc::create([this] { status_ = StatusActive; })));
}

void EnemySprite::hide() {
    setOpacity(0);
    status_ = StatusHidden;
}

// An animation missing from the cache counts as lasting 0 seconds.
float EnemySprite::durationOf(const std::string& animation) {
    const eng::Animation* a = eng::AnimationCache::getInstance().getAnimation(animation);
    return a ? a->getDuration() : 0.0f;
}

float EnemySprite::attack(eng::Vec2 target) {
    // A second strike during one would cancel the first and leave the enemy attacking for
    // ever.
    if (status_ == StatusAttacking)
        return 0.0f;
    // Walk, fades and pop loop all run on this sprite and end here. A fade may be cut off halfway,
    // hence the full opacity set next.
    stopAllActions();
    setOpacity(255);
    if (getRotation() != 0.0f && type_ != 11)
        setRotation(0.0f);
    if (status_ == StatusHidden)
        return 0.0f;
    status_ = StatusAttacking;
    stopActionByTag(kAttackTag);
    stopActionByTag(kWalkAnimationTag);
    // Has to come before the move below, which makes x equal to target.x; after it the comparison
    // would be false and the enemy would never turn left.
    setFlippedX(target.x < getPositionX());
    if (attackMoves_) {
        // Kind 0 at scale 1 has a reach 28 high and a placement of 0.4, so it stands 11.2 above
        // the target.
        const float height = getCollisionAttackRect().size.height;
        // The picture only: the agent stays where it walked to.
        eng::Sprite::setPosition({target.x, target.y + height * attackPlacement_});
    }
    eng::Animation* strike = eng::AnimationCache::getInstance().getAnimation(names_->attack);
    // Without a cached strike an empty delay takes its place, so the closing call still runs and
    // the status does not stay at attacking.
    auto* sequence = eng::Sequence::create(
        strike ? static_cast<eng::FiniteTimeAction*>(eng::Animate::create(strike))
               : eng::DelayTime::create(0.0f),
        eng::CallFunc::create([this] {
            // Set before goDown(), which does nothing while the status is attacking.
            status_ = StatusActive;
            SoundManager::getInstance()->playSound(kAttackSound);
            goDown();
        }));
    sequence->setTag(kAttackTag);
    runAction(sequence);
    return sequence->getDuration();
}

// Repeats the strike on the spot without touching status_ or the position. The player callback is
// asked after each strike, and the sound plays only when it gives a position within the mask's
// default range; an empty callback or result keeps it silent.
void EnemySprite::showAttackNear(std::function<std::optional<eng::Vec2>()> player) {
    stopAllActions();
    eng::Animation* strike = eng::AnimationCache::getInstance().getAnimation(names_->attack);
    if (!strike)
        return;
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Animate::create(strike), eng::CallFunc::create([this, player = std::move(player)] {
            const std::optional<eng::Vec2> at = player ? player() : std::nullopt;
            if (at && at->distanceSquared(getPosition()) <= MaskSprite::getDefaultRangeSQ())
                SoundManager::getInstance()->playSound(kAttackSound);
        }))));
}

float EnemySprite::spawnUp() {
    if (type_ != TypeMob && type_ != 15)
        return 0.0f;
    // Whatever a sinking left running (its fade, its status change) is dropped.
    stopAllActionsByTag(kWalkAnimationTag);
    setOpacity(0);
    runAction(eng::FadeIn::create(kPopUpFade));
    actors::showFrame(*this, type_ == TypeMob ? "main_enemy_mob_in_1.png" : frameName(15, 1));
    const float d = durationOf(names_->goIn);
    // Kind 15 is active from the start of its rise, the mob only once the rise has ended.
    if (type_ == 15)
        status_ = StatusActive;
    // Has to run before the rise is started: it stops an action with the walk tag and would
    // otherwise take the rise.
    runAnimateWithName(names_->goIn);
    auto* rise = eng::Sequence::create(eng::DelayTime::create(d), eng::CallFunc::create([this] {
                                           status_ = StatusActive;
                                           goDown();
                                       }));
    // Under the walk tag, so that a later walk animation also cancels the pending one.
    rise->setTag(kWalkAnimationTag);
    runAction(rise);
    return d;
}

float EnemySprite::spawnDown() {
    if (type_ != 15)
        return 0.0f;
    setOpacity(255);
    actors::showFrame(*this, frameName(15, 3));
    // With three frames of 0.25 seconds the sinking lasts 0.75, so d is 0.70. The fade below
    // starts at 0.60 and ends at 0.70, together with the change to hidden.
    const float d = durationOf(names_->goOut) - kSinkEarly;
    stopAllActionsByTag(kWalkAnimationTag);
    if (eng::Animation* sink = eng::AnimationCache::getInstance().getAnimation(names_->goOut)) {
        auto* animate = eng::Animate::create(sink);
        animate->setTag(kWalkAnimationTag);
        runAction(animate);
    }
    auto* gone = eng::Sequence::create(eng::DelayTime::create(d),
                                       eng::CallFunc::create([this] { status_ = StatusHidden; }));
    // Every part of the sinking carries the walk tag, so a pop up cancels all of it.
    gone->setTag(kWalkAnimationTag);
    runAction(gone);
    auto* fade = eng::Sequence::create(eng::DelayTime::create(d - kSinkFade),
                                       eng::FadeOut::create(kSinkFade));
    fade->setTag(kWalkAnimationTag);
    runAction(fade);
    return d;
}

// With upTime 2, downTime 3 and firstDelay 1, the enemy sinks at 0, rises at 1, sinks at 3, rises
// at 6 and so on. Both times count from the start of the movement before them, so they include its
// animation.
void EnemySprite::spawnInOutLoop(float upTime, float downTime, float firstDelay) {
    stopAllActionsByTag(kPopLoopTag);
    auto* loop = eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(upTime), eng::CallFunc::create([this] { spawnDown(); }),
        eng::DelayTime::create(downTime), eng::CallFunc::create([this] { spawnUp(); })));
    // Kept apart from the walk tag, because spawnUp() and spawnDown() stop everything under that
    // one and are called from inside this loop.
    loop->setTag(kPopLoopTag);
    // Kept in a member because the loop is made now but first run when the start sequence ends.
    popLoop_ = loop;
    if (firstDelay == 0.0f)
        spawnUp();
    else
        spawnDown();
    auto* start =
        eng::Sequence::create(eng::DelayTime::create(firstDelay), eng::CallFunc::create([this] {
                                  spawnUp();
                                  if (popLoop_)
                                      runAction(popLoop_.get());
                              }));
    // Shares the loop's tag, so another call also cancels a start that is still waiting.
    start->setTag(kPopLoopTag);
    runAction(start);
}
