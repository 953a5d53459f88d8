/*
 * Sets up the hands with a collision area covering their whole picture and starts their endless
 * animation.
 */
#include "game/actors/HandsSprite.h"

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/ActorAnimations.h"

bool HandsSprite::init() {
    if (!initWithTypeAndFrame(TypeHands, "main_hand_1.png"))
        return false;
    const eng::Size size = getContentSize();
    setCollisionRectInPicture({0, 0, size.width, size.height});
    // The range is a squared distance, here the picture's width.
    setCheckCollisonRangeSQ(size.width * size.width);
    slowEffect_ = 0.5f;
    runAnimation();
    return true;
}

void HandsSprite::runAnimation() {
    // Registered before the lookup; if it is still missing, the hands just stay still.
    actors::registerNumberedAnimation("hand_animation", "main_hand_%d.png", 1, 6, 0.15f);
    eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation("hand_animation");
    if (animation)
        runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}
