/*
 * Tells whether the player could stand at a point, by moving the feet and body rectangles measured
 * at construction to that point and testing them against the world's tiles, the props and the trap
 * doors.
 */
#include "game/autopilot/BodyFit.h"

#include "game/actors/PlayerSprite.h"
#include "game/autopilot/ObstacleSnapshot.h"
#include "game/world/GameWorldNode.h"

namespace autopilot {

namespace {
constexpr float kMargin = 1.0f;
}

BodyFit::BodyFit(const GameWorldNode& world) : world_(world) {
    const PlayerSprite& player = *world.getPlayerSprite();
    const eng::Vec2 at = player.getPosition();
    const eng::Rect leg = player.getCollisionLegRect();
    const eng::Rect body = player.getCollisionRect();
    legOffset_ = leg.origin - at;
    legSize_ = leg.size;
    bodyOffset_ = body.origin - at;
    bodySize_ = body.size;
}

bool BodyFit::fits(eng::Vec2 position) const {
    // Takes a new snapshot for this single point, so loops over many points should share one
    // through the other overload.
    return fits(position, ObstacleSnapshot(world_));
}

bool BodyFit::fits(eng::Vec2 position, const ObstacleSnapshot& obstacles) const {
    eng::Rect r = legAt(position);
    r.origin = r.origin - eng::Vec2{kMargin, kMargin};
    r.size = {r.size.width + 2 * kMargin, r.size.height + 2 * kMargin};
    // The hit tests take points, so the widened rectangle is tried at its centre, corners and edge
    // middles. Feet of 20 by 10 become 22 by 12, with probes 11 apart across and 6 apart upwards.
    const eng::Vec2 probes[] = {
        {r.getMidX(), r.getMidY()}, {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
        {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}, {r.getMidX(), r.getMinY()},
        {r.getMidX(), r.getMaxY()}, {r.getMinX(), r.getMidY()}, {r.getMaxX(), r.getMidY()}};
    for (const eng::Vec2& p : probes)
        if (world_.hitTilesAtPos(p) || obstacles.hitsProp(p))
            return false;
    // Trap doors lead nowhere: never walk into one.
    return !obstacles.touchesTrapDoor(bodyAt(position));
}

}  // namespace autopilot
