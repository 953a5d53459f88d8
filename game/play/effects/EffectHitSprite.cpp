/*
 * Shows the first frame and, straight from init, plays the frames and then fades the sprite out.
 */
#include "game/play/effects/EffectHitSprite.h"

#include "engine/actions/Actions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/services/AnimateCreator.h"

bool EffectHitSprite::init() {
    eng::SpriteFrame* first =
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName(kFirstFrame);
    if (!first || !eng::Sprite::init())
        return false;
    setSpriteFrame(first);
    startAction();
    return true;
}

// Two frames of 0.05 seconds and a one-second fade make 1.1 seconds; the sequence keeps the fade
// from starting during the frames.
void EffectHitSprite::startAction() {
    runAction(eng::Sequence::create(
        AnimateCreator::createAnimate(kFrameFormat, 1, kFrameCount, kFrameDelay),
        eng::FadeOut::create(kFadeSeconds)));
}
