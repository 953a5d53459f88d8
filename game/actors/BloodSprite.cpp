/*
 * Accepts only the two blood types and resets the slowdown on init.
 */
#include "game/actors/BloodSprite.h"

bool BloodSprite::init(Type type) {
    if (type != TypeBlood1 && type != TypeBlood2)
        return false;
    if (!CollisableSprite::init(type))
        return false;
    slowEffect_ = 0.5f;
    return true;
}
