/*
 * Sets up a piece of furniture that waits until it is seen, then has its steering follow a path.
 */
#include "game/actors/FurnitureSprite.h"

#include "game/steering/Component.h"

bool FurnitureSprite::initWithFrame(const std::string& frameName) {
    // The type is the stretcher's whatever picture is passed.
    if (!initWithTypeAndFrame(TypeStretcher, frameName))
        return false;
    setCollisionRectInPicture({3, 0, 60, 32});
    setCheckCollisonRangeSQ(784);
    getEntity()->setMaxForce(kMaxForce);
    getEntity()->setMaxSpeed(kMaxSpeed);
    hitPlayer_ = false;
    return true;
}

void FurnitureSprite::processOnSight() {
    // While already in sight, nothing is switched on again.
    if (getOnSight())
        return;
    getEntity()->getComp()->turnOn(steering::Component::BehaviorFollowPath);
    MoveableSprite::processOnSight();
}

bool FurnitureSprite::getFollowsPath() const {
    return getEntity()->getComp()->isOn(steering::Component::BehaviorFollowPath);
}
