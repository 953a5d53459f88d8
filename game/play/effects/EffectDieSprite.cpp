/*
 * Shows the first frame at once and plays the numbered frames after a short delay, all started
 * from init.
 */
#include "game/play/effects/EffectDieSprite.h"

#include "engine/actions/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/services/AnimateCreator.h"

bool EffectDieSprite::init() {
    eng::SpriteFrame* first =
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName(kFirstFrame);
    if (!first || !eng::Sprite::init())
        return false;
    setSpriteFrame(first);
    startAction();
    return true;
}

// Lasts 0.05 + 8 × 0.1 = 0.85 seconds. No removal follows in the sequence, so the owner has to do
// that.
void EffectDieSprite::startAction() {
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kStartDelay),
        AnimateCreator::createAnimate(kFrameFormat, 1, kFrameCount, kFrameDelay)));
}
