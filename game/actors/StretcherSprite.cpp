/*
 * Gives the stretcher its picture and undoes its run when it goes out of sight.
 */
#include "game/actors/StretcherSprite.h"

#include "game/steering/Component.h"
#include "game/steering/Path.h"

bool StretcherSprite::init() {
    return initWithFrame("main_stretcher.png");
}

void StretcherSprite::processOutSight() {
    if (!getOnSight())
        return;
    steering::Component* comp = getEntity()->getComp();
    comp->turnFollowPathOff();
    resetPath();
    setHitPlayer(false);
    getEntity()->resetVeloc();
    const std::vector<eng::Vec2>& waypoints = comp->getPath()->getWaypoints();
    // An empty path has no first waypoint to read, so the stretcher then stays where it stopped.
    if (!waypoints.empty())
        setPosition(waypoints.front());
    FurnitureSprite::processOutSight();
}
