#include "game/play/effects/EffectDieSprite.h"

#include "engine/actions/Actions.h"
#include "game/services/AnimateCreator.h"

bool EffectDieSprite::init() {
    if (!eng::Sprite::initWithSpriteFrameName(kFirstFrame))
        return false;
    startAction();
    return true;
}

void EffectDieSprite::startAction() {
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kStartDelay),
        AnimateCreator::createAnimate(kFrameFormat, 1, kFrameCount, kFrameDelay)));
}
