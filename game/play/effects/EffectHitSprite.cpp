#include "game/play/effects/EffectHitSprite.h"

#include "engine/actions/Actions.h"
#include "game/services/AnimateCreator.h"

bool EffectHitSprite::init() {
    if (!eng::Sprite::initWithSpriteFrameName(kFirstFrame))
        return false;
    startAction();
    return true;
}

void EffectHitSprite::startAction() {
    runAction(eng::Sequence::create(
        AnimateCreator::createAnimate(kFrameFormat, 1, kFrameCount, kFrameDelay),
        eng::FadeOut::create(kFadeSeconds)));
}
