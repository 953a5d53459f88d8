#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/autopilot/BodyFit.h"
#include "game/autopilot/ObstacleSnapshot.h"

using eng::Vec2;

namespace {

// Points a hit test can get wrong: a fine grid over the map and past its edges, and every
// corner and edge midpoint of each prop (the world counts the edges as inside), nudged by a
// little each way so that bucket seams are crossed.
std::vector<Vec2> probePoints(const GameWorldNode& world) {
    std::vector<Vec2> points;
    const eng::Size size = world.getContentSize();
    for (float y = -20.0f; y < size.height + 20.0f; y += 3.0f)
        for (float x = -20.0f; x < size.width + 20.0f; x += 3.0f) points.push_back({x, y});
    for (const CollisableSprite* prop : world.getCollisionObject()) {
        const eng::Rect r = prop->getCollisionRect();
        for (float x : {r.getMinX(), r.getMidX(), r.getMaxX()})
            for (float y : {r.getMinY(), r.getMidY(), r.getMaxY()})
                for (float d : {-0.01f, 0.0f, 0.01f}) {
                    points.push_back({x + d, y});
                    points.push_back({x, y + d});
                }
    }
    return points;
}

struct Map {
    const char* name;
    int stage;
    const char* file;
};

class ObstacleSnapshotOnMaps : public testing::TestWithParam<Map> {};

TEST_P(ObstacleSnapshotOnMaps, AnswersAsTheWorldDoes) {
    world_test::ContentEnvironment env;
    GameWorldNode* world = GameWorldNode::createWithMapFile(GetParam().stage, GetParam().file);
    ASSERT_NE(world, nullptr);
    world->retain();
    ASSERT_FALSE(world->getCollisionObject().empty());
    const autopilot::ObstacleSnapshot snapshot(*world);
    const autopilot::BodyFit fit(*world);
    int hits = 0;
    int trapDoorsTouched = 0;
    for (const Vec2& p : probePoints(*world)) {
        const bool hit = world->hitColiObjAtPos(p);
        hits += hit;
        ASSERT_EQ(snapshot.hitsProp(p), hit) << p.x << ", " << p.y;
        const eng::Rect body = fit.bodyAt(p);
        bool onTrapDoor = false;
        for (const GoalSprite* goal : world->getGoalObjects())
            onTrapDoor = onTrapDoor || (goal->getType() == TerrainSprite::TypeTrapDoor &&
                                        goal->getCollisionRect().intersectsRect(body));
        trapDoorsTouched += onTrapDoor;
        ASSERT_EQ(snapshot.touchesTrapDoor(body), onTrapDoor) << p.x << ", " << p.y;
    }
    EXPECT_GT(hits, 0);
    if (std::string(GetParam().file) == "fixture_trap_doors.tmx") {
        EXPECT_GT(trapDoorsTouched, 0);
    }
    world->release();
}

INSTANTIATE_TEST_SUITE_P(Stages, ObstacleSnapshotOnMaps,
                         testing::Values(Map{"Stage29", 29, "stage_29.tmx"},
                                         Map{"Stage15", 15, "stage_15.tmx"},
                                         Map{"TrapDoors", 21, "fixture_trap_doors.tmx"}),
                         [](const testing::TestParamInfo<Map>& info) { return info.param.name; });

// A prop moved after the snapshot is not seen: the snapshot is of one moment, and the
// driver takes a new one for every rebuild of its grid.
TEST(ObstacleSnapshot, KeepsThePropsWhereTheyStoodWhenTaken) {
    world_test::ContentEnvironment env;
    GameWorldNode* world = GameWorldNode::createWithMapFile(29, "stage_29.tmx");
    ASSERT_NE(world, nullptr);
    world->retain();
    CollisableSprite* prop = world->getCollisionObject().front();
    const eng::Rect before = prop->getCollisionRect();
    const Vec2 inside{before.getMidX(), before.getMidY()};
    const autopilot::ObstacleSnapshot snapshot(*world);
    prop->setPosition(prop->getPosition() + Vec2{1000.0f, 1000.0f});
    EXPECT_TRUE(snapshot.hitsProp(inside));
    EXPECT_EQ(autopilot::ObstacleSnapshot(*world).hitsProp(inside), world->hitColiObjAtPos(inside));
    world->release();
}

}  // namespace
