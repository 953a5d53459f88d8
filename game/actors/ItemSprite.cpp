/*
 * Builds a floor pickup whose picture and looping animation depend on its type, and plays its exit
 * when it is taken. The animation is looked up once, in init, so it has to be in the cache before
 * the item is created.
 */
#include "game/actors/ItemSprite.h"

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"

ItemSprite* ItemSprite::create(Type type) {
    return eng::createAndInit<ItemSprite>(type);
}

void ItemSprite::makeAnimation() {
    TerrainSprite::makeAnimation();
}

bool ItemSprite::init(Type type) {
    if (type != TypeItemPower && type != TypeItemKey)
        return false;
    if (!initWithTypeAndFrame(type, type == TypeItemKey ? "main_key_1.png" : "main_item_1.png"))
        return false;
    setCollisionRectInPicture({12, 12, 8, 8});
    setCheckCollisonRangeSQ(81);
    eng::Animation* animation = eng::AnimationCache::getInstance().getAnimation(
        type == TypeItemKey ? "item_key" : "item_power_up");
    if (animation)
        runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
    return true;
}

void ItemSprite::disappear(const eng::Vec2& target) {
    // The spin has no end of its own: RemoveSelf in the sequence below ends it after 0.2 s, by
    // which time it has turned about 72 degrees.
    runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, -360.0f)));
    runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, target), eng::FadeOut::create(0.1f),
                                    eng::RemoveSelf::create()));
}
