/*
 * Fades a reflection child in and out as the mirror comes into and goes out of sight. Both
 * handlers check getOnSight first, so repeated calls do not restart a fade, and hand over to
 * TerrainSprite last.
 */
#include "game/actors/MirrorSprite.h"

#include "engine/actions/Actions.h"

namespace {

constexpr int kReflectionDepth = 1;

}  // namespace

bool MirrorSprite::init() {
    if (!initWithTypeAndFrame(TypeMirror, "main_mirror_1.png"))
        return false;
    isWatching_ = false;
    sensorCoordinate_ = {-1, -1};
    timerOnSight_ = 0.0f;
    reflection_ = eng::Sprite::createWithSpriteFrameName("main_mirror_2.png");
    if (!reflection_)
        return false;
    reflection_->setAnchorPoint(eng::Vec2::ZERO);
    reflection_->setPosition(eng::Vec2::ZERO);
    reflection_->setOpacity(0);
    addChild(reflection_, kReflectionDepth, kReflectionTag);
    return true;
}

void MirrorSprite::processOnSight() {
    if (getOnSight() || !shouldReflect_)
        return;
    // A fade-out still running would fight the fade-in.
    reflection_->stopAllActions();
    reflection_->runAction(eng::FadeIn::create(kFadeLength));
    timerOnSight_ = 0.0f;
    TerrainSprite::processOnSight();
}

void MirrorSprite::processOutSight() {
    // shouldReflect_ is not asked here, so a reflection already shown still fades out after
    // reflecting has been switched off.
    if (!getOnSight())
        return;
    reflection_->stopAllActions();
    reflection_->runAction(eng::FadeOut::create(kFadeLength));
    timerOnSight_ = 0.0f;
    TerrainSprite::processOutSight();
}
