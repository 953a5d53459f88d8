// The two move resolvers on tables of probe cases (a body of 10 x 10 at the origin, blocked
// areas given as rectangles), then on a real map: sliding along walls and stopping at props.

#include <gtest/gtest.h>

#include <vector>

#include "game/world/CollisionResolvers.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

struct Case {
    const char* what;
    Vec2 step;
    std::vector<Rect> blocked;
    Vec2 expected;
};

// The returned probe holds its own copy of the areas, so it stays valid after the vector passed in
// is gone. With no areas it answers false everywhere.
collision_resolvers::BlockedAt blockedBy(const std::vector<Rect>& areas) {
    return [areas](Vec2 p) {
        for (const Rect& r : areas)
            if (r.containsPoint(p))
                return true;
        return false;
    };
}

// With the corner at the origin, probe points are easy to work out by hand: edges lie at 0 and 10,
// the centre at (5, 5). A step of (3, 3) takes that centre to (8, 8), which is just on the rim of
// the area 7..8 in the third row.
const Rect kBody{0, 0, 10, 10};

// Where a diagonal is refused, the expected result keeps the component that is still free. With
// step (2, -2) and a floor whose top is at -0.5, the lower edge would go from 0 to -2, so y is
// dropped and x stays 2. The half-unit gap keeps the resting body itself clear of the floor.
TEST(SlideAgainstCells, KeepsWhatTheProbePointsAllow) {
    const std::vector<Case> cases = {
        {"free diagonal", {3, 3}, {}, {3, 3}},
        {"zero step", {0, 0}, {{-100, -100, 200, 200}}, {0, 0}},
        {"moved centre blocked", {3, 3}, {{7, 7, 1, 1}}, {0, 0}},
        {"only the middle of the right edge", {3, 3}, {{12, 6, 8, 4}}, {0, 3}},
        {"only the bottom-right corner going down", {0, -2}, {{8, -4, 4, 3}}, {0, 0}},
        {"only the upper-left corner going up-left", {-2, 2}, {{-4, 11, 3, 3}}, {-2, 0}},
        {"floor below: slides right", {2, -2}, {{-50, -50, 100, 49.5f}}, {2, 0}},
        {"wall on the right: slides up", {2, 2}, {{10.5f, -50, 50, 100}}, {0, 2}},
        {"wall on the left: slides down", {-2, -2}, {{-50, -50, 49.5f, 100}}, {0, -2}},
        {"ceiling: slides left", {-2, 2}, {{-50, 10.5f, 100, 50}}, {-2, 0}},
        {"upper-right corner only going up-right", {2, 2}, {{11, 11, 2, 2}}, {2, 0}},
        {"lower-right corner only going down-right", {2, -2}, {{11, -3, 2, 2}}, {2, 0}},
        {"lower-right corner only going up-right", {2, 2}, {{11.5f, 1.5f, 2, 1}}, {0, 2}},
        {"straight up into a ceiling", {0, 3}, {{-50, 12, 100, 50}}, {0, 0}},
        {"straight up, one top corner", {0, 3}, {{9, 12, 3, 3}}, {0, 0}},
        {"straight right into a wall", {3, 0}, {{12, -50, 50, 100}}, {0, 0}},
        {"back corner going up-right", {2, 2}, {{1, 11, 1, 2}}, {2, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 got =
            collision_resolvers::slideAgainstCells(c.step, kBody, blockedBy(c.blocked));
        // A failing row does not end the loop, so one run reports all the rows that differ, named
        // by their text.
        EXPECT_EQ(got, c.expected) << c.what << ": got (" << got.x << ", " << got.y << ")";
    }
}

// The edge middles are probed after the whole step, not after their own component alone. In the
// row with both edges hit, the top middle goes from (5, 10) to (8, 13) and the right middle from
// (10, 5) to (13, 8), each inside one of the areas. Moved straight up to (5, 13), the top middle
// would miss its area.
TEST(StopAtProps, DropsTheComponentWhoseLeadingEdgeMiddleHitsAProp) {
    const std::vector<Case> cases = {
        {"free", {3, -2}, {}, {3, -2}},
        {"bottom middle going down", {3, -2}, {{4, -3, 4, 2}}, {3, 0}},
        {"top middle going up", {0, 2}, {{4, 11, 2, 2}}, {0, 0}},
        {"right middle going right", {3, -2}, {{12, 2, 2, 2}}, {0, -2}},
        {"left middle going left", {-3, 0}, {{-4, 4, 2, 2}}, {0, 0}},
        {"both edges", {3, 3}, {{7, 12, 2, 2}, {12, 7, 2, 2}}, {0, 0}},
        {"corner only is no hit", {3, 3}, {{12.5f, 12.5f, 1, 1}}, {3, 3}},
        {"edge is inside", {0, 2}, {{5, 12, 1, 1}}, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 got = collision_resolvers::stopAtProps(c.step, kBody, blockedBy(c.blocked));
        EXPECT_EQ(got, c.expected) << c.what << ": got (" << got.x << ", " << got.y << ")";
    }
}

class WorldResolvers : public world_play_test::WorldPlayStage {};

TEST_F(WorldResolvers, ThePlayerSlidesAlongAWallAndStopsAtAChair) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    // Floor is columns 1-5, rows 2-4 (x 32..192, y 32..128). Walk down-left into the corner
    // of the room: first the left wall stops x, then the bottom wall stops y.
    putPlayer(positionWithFeetAt({64, 64}));
    // The forty steps ask for 60 left and 20 down. Unhindered, the feet's centre would end at x 4,
    // deep in the wall whose face is at x 32.
    steps({-1.5f, -0.5f}, 40);
    const Rect leg = player->getCollisionLegRect();
    EXPECT_GE(leg.getMinX(), 32) << "not into the left wall";
    // A refused component is dropped whole rather than shortened, so a gap smaller than one step
    // of 1.5 may remain before the wall.
    EXPECT_LT(leg.getMinX(), 34);
    EXPECT_GE(leg.getMinY(), 32) << "not into the bottom wall";
    EXPECT_LT(leg.getMinY(), 44) << "slid down along the wall";

    // The chair of tile (5, 4) stands in the cell above it: x 160..192, y 64..84.
    const CollisableSprite* chair = world->getCollisionObject().at(0);
    const Rect seat = chair->getCollisionRect();
    putPlayer(positionWithFeetAt({seat.getMidX(), seat.getMinY() - 16}));
    // The feet start centred 16 below the seat and ask for 45 upwards, more than enough to reach
    // it.
    steps({0, 1.5f}, 30);
    // Together the two bounds put the top of the feet within one step of the seat's lower edge.
    EXPECT_LE(player->getCollisionLegRect().getMaxY(), seat.getMinY() + 1.5f);
    EXPECT_GE(player->getCollisionLegRect().getMaxY(), seat.getMinY() - 1.5f);
    EXPECT_EQ(world->processObjectMoveWithColiObjects({0, 1.5f}, player->getCollisionLegRect()),
              Vec2(0, 0));
    // From the same spot a diagonal loses its upward part, while the left edge's middle, lying
    // lower than the seat, meets nothing.
    EXPECT_EQ(world->processObjectMoveWithColiObjects({-1.5f, 1.5f}, player->getCollisionLegRect()),
              Vec2(-1.5f, 0))
        << "free sideways";
}

}  // namespace
