/*
 * Swaps the door's picture and keeps the overlay's opacity in step with the status, if an overlay
 * has been set.
 */
#include "game/actors/RoomDoorSprite.h"

#include "engine/actions/Actions.h"
#include "game/actors/ActorFrames.h"

bool RoomDoorSprite::init() {
    if (!initWithTypeAndFrame(TypeRoomDoor, "main_door_1.png"))
        return false;
    setCollisionRectInPicture({0, 25, 24, 20});
    setCheckCollisonRangeSQ(225);
    status_ = StatusClosed;
    darkNode_ = nullptr;
    // The overlay pointer is null by now, so this call touches only the picture and the status.
    close();
    return true;
}

void RoomDoorSprite::open() {
    actors::showFrame(*this, "main_door_2.png");
    status_ = StatusOpen;
    if (darkNode_) {
        // An earlier fade must not run beside the new one.
        darkNode_->stopAllActions();
        darkNode_->setOpacity(255);
        darkNode_->runAction(eng::FadeOut::create(0.1f));
    }
}

void RoomDoorSprite::close() {
    actors::showFrame(*this, "main_door_1.png");
    status_ = StatusClosed;
    if (darkNode_)
        darkNode_->setOpacity(255);
}
