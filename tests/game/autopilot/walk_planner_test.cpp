#include <gtest/gtest.h>

#include "game/autopilot/WalkPlanner.h"

using autopilot::WalkPlanner;
using eng::Vec2;

namespace {

// A 40 x 40 area in 4-point cells with a wall from x 16 to 24 up to y 32: the only way from
// the left half to the right half goes over its top.
bool outsideWall(Vec2 p) {
    return !(p.x > 16.0f && p.x < 24.0f && p.y < 32.0f);
}

auto near(Vec2 target) {
    return [target](Vec2 p) { return p.distance(target) < 3.0f; };
}

TEST(WalkPlanner, GoesRoundAWallAndEndsAtTheGoal) {
    WalkPlanner planner({40, 40}, 4.0f);
    planner.rebuild(outsideWall);
    const WalkPlanner::Route route = planner.plan({6, 6}, near({34, 6}));
    ASSERT_TRUE(route.found);
    ASSERT_FALSE(route.waypoints.empty());
    EXPECT_LT(route.waypoints.back().distance({34, 6}), 3.0f);
    // Over the top of the wall, and every straight leg stays off it.
    bool over = false;
    Vec2 from{6, 6};
    for (const Vec2& to : route.waypoints) {
        for (int i = 0; i <= 20; ++i) EXPECT_TRUE(planner.isFree(from + (to - from) * (i / 20.0f)));
        over = over || to.y > 32.0f;
        from = to;
    }
    EXPECT_TRUE(over);
    // Straightened: a handful of legs, not one per cell.
    EXPECT_LE(route.waypoints.size(), 4u);
}

TEST(WalkPlanner, NoRouteIntoAClosedBox) {
    WalkPlanner planner({40, 40}, 4.0f);
    planner.rebuild([](Vec2 p) { return !(p.x > 24.0f && p.x < 36.0f); });
    EXPECT_FALSE(planner.plan({6, 6}, near({38, 6})).found);
}

TEST(WalkPlanner, DiagonalStepsDoNotCutABlockedCorner) {
    // Two cells touching only at a corner: no way through.
    WalkPlanner planner({8, 8}, 4.0f);
    planner.rebuild([](Vec2 p) { return (p.x < 4.0f) == (p.y < 4.0f); });
    EXPECT_FALSE(planner.plan({2, 2}, near({6, 6})).found);
}

TEST(WalkPlanner, AStartOnABlockedCellLeavesFromTheNearestFreeOne) {
    WalkPlanner planner({40, 40}, 4.0f);
    planner.rebuild(outsideWall);
    const WalkPlanner::Route route = planner.plan({17, 6}, near({6, 6}));
    ASSERT_TRUE(route.found);
    EXPECT_LT(route.waypoints.back().distance({6, 6}), 3.0f);
}

TEST(WalkPlanner, ExtraCostSteersTheRouteAway) {
    WalkPlanner planner({40, 40}, 4.0f);
    planner.rebuild([](Vec2) { return true; });
    // Danger in the middle of the straight line: the route bends round it.
    auto danger = [](Vec2 p) { return p.distance({20, 20}) < 8.0f ? 100.0f : 0.0f; };
    const WalkPlanner::Route route = planner.plan({2, 20}, near({38, 20}), danger);
    ASSERT_TRUE(route.found);
    Vec2 from{2, 20};
    for (const Vec2& to : route.waypoints) {
        for (int i = 0; i <= 20; ++i)
            EXPECT_GE((from + (to - from) * (i / 20.0f)).distance({20, 20}), 6.0f);
        from = to;
    }
}

}  // namespace
