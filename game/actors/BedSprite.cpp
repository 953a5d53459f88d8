/*
 * Shows the bed's picture and reverses its path when it drops out of sight.
 */
#include "game/actors/BedSprite.h"

#include <vector>

#include "game/steering/Component.h"
#include "game/steering/Path.h"

bool BedSprite::init() {
    return initWithFrame("main_bed.png");
}

void BedSprite::processOutSight() {
    if (!getOnSight())
        return;
    const std::vector<eng::Vec2> waypoints = getEntity()->getComp()->getPath()->getWaypoints();
    // A path A, B, C becomes C, A; middle points are dropped.
    if (!waypoints.empty())
        setPath({waypoints.back(), waypoints.front()});
    FurnitureSprite::processOutSight();
}
