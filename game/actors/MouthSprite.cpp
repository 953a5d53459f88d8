/*
 * Runs a floor mouth as an endless action cycle and switches the pixel mask of its opening along
 * with the pictures. The cycle's callbacks write the status and start a second sequence that
 * changes the mask; swallowsPoint reads both. Points are brought into the mouth's own space
 * through a cached inverse transform, which the placement setters mark as stale. closeNow ends the
 * cycle.
 */
#include "game/actors/MouthSprite.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorFrames.h"
#include "game/collision/CollisionManager.h"
#include "game/services/AnimateCreator.h"

namespace {

constexpr float kFrameDelay = 0.2f;
constexpr float kMaskStep = 0.2f;
constexpr float kOpenWait = 3.0f;
constexpr float kClosedWait = 1.0f;
constexpr const char* kOpenFrame = "main_mouth_3.png";

void registerIfAbsent(const char* name, const std::vector<std::string>& frames, float delay) {
    eng::AnimationCache& cache = eng::AnimationCache::getInstance();
    if (!cache.getAnimation(name))
        cache.addAnimation(AnimateCreator::createAnimation(frames, delay), name);
}

eng::FiniteTimeAction* animateOnce(const char* name) {
    eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation(name);
    if (!animation)
        return eng::DelayTime::create(0.0f);
    return eng::Animate::create(animation);
}

}  // namespace

bool MouthSprite::init() {
    if (!initWithTypeAndFrame(TypeMouth, "main_mouth_1.png"))
        return false;
    setCollisionRectInPicture({30, 21, 98, 18});
    setCheckCollisonRangeSQ(2756);
    status_ = StatusClosed;
    iDx_ = 1;
    collisionData_ = CollisionManager::getInstance()->getCollisionData("mouth1");
    runAnimation();
    // Three times the same picture at 0.4 s each: nothing moves for 1.2 s, the length closeNow
    // returns.
    registerIfAbsent("mouth_close_special", {kOpenFrame, kOpenFrame, kOpenFrame}, 0.4f);
    return true;
}

void MouthSprite::runAnimation() {
    registerIfAbsent("mouth_open", {"main_mouth_1.png", "main_mouth_2.png", "main_mouth_3.png"},
                     kFrameDelay);
    registerIfAbsent("mouth_close", {"main_mouth_3.png", "main_mouth_2.png", "main_mouth_1.png"},
                     kFrameDelay);
    // Opening takes 0.6 s, the open wait 3.0 s, closing 0.6 s and the closed wait 1.0 s, together
    // kCycleLength. StatusOpen is set after the opening frames and withdrawn before the closing
    // ones, so the mouth does not swallow while it moves.
    auto* cycle = eng::Sequence::create(
        eng::CallFunc::create([this] { status_ = StatusClosed; }),
        eng::CallFunc::create([this] { runMaskSteps(1, 2, 3); }), animateOnce("mouth_open"),
        eng::CallFunc::create([this] { status_ = StatusOpen; }), eng::DelayTime::create(kOpenWait),
        eng::CallFunc::create([this] { runMaskSteps(3, 2, 1); }),
        eng::CallFunc::create([this] { status_ = StatusClosed; }), animateOnce("mouth_close"),
        eng::DelayTime::create(kClosedWait));
    runAction(eng::RepeatForever::create(cycle));
}

void MouthSprite::runMaskSteps(int first, int second, int third) {
    // Runs beside the cycle, not inside it, so the masks change at 0, 0.2 and 0.4 s while the
    // frames play. kMaskStep has to equal kFrameDelay, or mask and picture drift apart.
    runAction(eng::Sequence::create(eng::CallFunc::create([this, first] { useMask(first); }),
                                    eng::DelayTime::create(kMaskStep),
                                    eng::CallFunc::create([this, second] { useMask(second); }),
                                    eng::DelayTime::create(kMaskStep),
                                    eng::CallFunc::create([this, third] { useMask(third); })));
}

void MouthSprite::useMask(int index) {
    iDx_ = index;
    collisionData_ =
        CollisionManager::getInstance()->getCollisionData("mouth" + std::to_string(index));
}

float MouthSprite::closeNow() {
    status_ = StatusClosed;
    // Ends the mask steps as well as the cycle, so no callback can open the mouth again and the
    // current mask stays in use.
    stopAllActions();
    actors::showFrame(*this, kOpenFrame);
    eng::Animation* animation =
        eng::AnimationCache::getInstance().getAnimation("mouth_close_special");
    if (!animation)
        return 0.0f;
    runAction(eng::Animate::create(animation));
    return animation->getDuration();
}

void MouthSprite::setPosition(const eng::Vec2& p) {
    cacheValid_ = false;
    CollisableSprite::setPosition(p);
}

void MouthSprite::setAnchorPoint(const eng::Vec2& anchor) {
    cacheValid_ = false;
    CollisableSprite::setAnchorPoint(anchor);
}

void MouthSprite::setContentSize(const eng::Size& size) {
    cacheValid_ = false;
    CollisableSprite::setContentSize(size);
}

void MouthSprite::refreshPlacement() const {
    // Stored together with the transform it belongs to, so that parentToNode can notice a scale,
    // rotation or anchor-mode change that passed none of the overridden setters.
    cachedTurn_ = currentTurn();
    cachedParentToNode_ = getParentToNodeTransform();
    cacheValid_ = true;
}
