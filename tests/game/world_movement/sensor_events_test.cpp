// The sensor checks of the events (a key, a padlock opened with it, a trap door, a room door) on
// maps without enemies: no sensor matches, so none starts a scene.

#include <gtest/gtest.h>

#include <functional>

#include "game/actors/RoomDoorSprite.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

namespace {

class SensorEvents : public world_play_test::WorldPlayStage {};

TEST_F(SensorEvents, WithoutEnemiesEveryEventCheckLastsNothingAndLeavesThePlayerAlone) {
    ASSERT_NE(load("fixture_rooms.tmx"), nullptr);
    RoomDoorSprite* door = world->getRoomDoorObjects().at(0);
    struct Case {
        const char* what;
        std::function<float()> check;
    };
    const Case cases[] = {
        {"key picked up", [this] { return world->checkEnemyWithSensor_AfterGetKey(); }},
        {"padlock opened with the key",
         [this] { return world->checkEnemyWithSensor_AfterHitLockedDoor_HaveKey(); }},
        {"trap door", [this] { return world->checkEnemyWithSensor_AfterHitFakeDoor(nullptr); }},
        {"room door", [this, door] { return world->checkEnemyWithSensor_AfterOpenDoorRoom(door); }},
    };
    const eng::Vec2 where = player->getPosition();
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.check(), 0.0f) << c.what;
        advance(3.0f);
        EXPECT_TRUE(delegate->calls.empty()) << c.what << ": no fright";
        EXPECT_FALSE(world->getSpecialMoveActive()) << c.what << ": no push";
        EXPECT_EQ(player->getPosition(), where) << c.what;
    }
}

}  // namespace
