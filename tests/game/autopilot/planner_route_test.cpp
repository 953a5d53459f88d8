/*
 * Loads small maps and checks that the walk planner finds a way to a key, or reports that there is
 * none. BodyFit answers whether the player's body fits at a point, rebuild() turns those answers
 * into the planner's grid, and plan() searches that grid from the player's position until the goal
 * test accepts a point. So rebuild() has to come before plan().
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/autopilot/BodyFit.h"
#include "game/autopilot/WalkPlanner.h"

using eng::Vec2;

namespace {

// check_clean.tmx: 8 x 9 tiles of 32 points; the key lies at (5, 3) in a dark side room whose
// only way in is the closed room door at (6, 4) in the room's bottom wall.
TEST(PlannerRoute, ReachesAKeyBehindARoomDoorThroughTheDoor) {
    world_test::ContentEnvironment env;
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, "check_clean.tmx");
    ASSERT_NE(world, nullptr);
    world->retain();
    const autopilot::BodyFit fit(*world);
    autopilot::WalkPlanner planner(world->getContentSize(), 4.0f);
    // With 4-point cells, the map of 256 x 288 points comes to 64 x 72 cells.
    planner.rebuild([&fit](Vec2 p) { return fit.fits(p); });

    const ItemSprite* key = nullptr;
    for (const ItemSprite* item : world->getItemObjects())
        if (item->isKey())
            key = item;
    ASSERT_NE(key, nullptr);
    const eng::Rect target = key->getCollisionRect();
    const Vec2 start = world->getPlayerSprite()->getPosition();
    // The goal is a test, not a point: the route may end wherever the rectangle of legAt overlaps
    // the key's, so the player need not stand on the key's centre.
    const autopilot::WalkPlanner::Route route =
        planner.plan(start, [&](Vec2 p) { return fit.legAt(p).intersectsRect(target); });
    ASSERT_TRUE(route.found);
    EXPECT_TRUE(fit.legAt(route.waypoints.back()).intersectsRect(target));

    // Some leg of the walk crosses the door's cell, the one gap in the room's wall.
    const Vec2 door = world->positionForCoordinate({6, 4});
    bool throughDoor = false;
    Vec2 from = start;
    for (const Vec2& to : route.waypoints) {
        // Waypoints are only the ends of straight legs, so each leg is sampled at 51 points, both
        // ends included, to catch a wall between them.
        for (int i = 0; i <= 50; ++i) {
            const Vec2 p = from + (to - from) * (i / 50.0f);
            // Points within 8 points of the start, two cells, are let off, since the player may
            // begin where the body does not fit.
            EXPECT_TRUE(fit.fits(p) || p.distance(start) < 8.0f);
            // 16 points is half a tile, so this accepts points inside the door's own cell.
            if (std::fabs(p.x - door.x) < 16.0f && std::fabs(p.y - door.y) < 16.0f)
                throughDoor = true;
        }
        from = to;
    }
    EXPECT_TRUE(throughDoor);
    world->release();
}

TEST(PlannerRoute, WalledOffKeyHasNoRoute) {
    world_test::ContentEnvironment env;
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, "check_unreachable_key.tmx");
    ASSERT_NE(world, nullptr);
    world->retain();
    const autopilot::BodyFit fit(*world);
    autopilot::WalkPlanner planner(world->getContentSize(), 4.0f);
    planner.rebuild([&fit](Vec2 p) { return fit.fits(p); });
    // Takes the first item as the target, so the key has to come first in this map.
    const ItemSprite* key = world->getItemObjects().front();
    const eng::Rect target = key->getCollisionRect();
    EXPECT_FALSE(planner
                     .plan(world->getPlayerSprite()->getPosition(),
                           [&](Vec2 p) { return fit.legAt(p).intersectsRect(target); })
                     .found);
    world->release();
}

}  // namespace
