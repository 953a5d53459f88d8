// Where the world puts goals, items and room doors, and how keys lock the goals.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/actors/CollisableSprite.h"
#include "game/actors/RoomDoorSprite.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

// Loads small fixture maps into a world and checks where goals, items and room doors end up: their
// parent, position, draw order and starting status. Each test loads its own map through the stage
// it inherits and then reads the world's lists. The size checks are fatal because the lines after
// them index into those lists.
class DoorsItemsPlacement : public world_play_test::WorldPlayStage {
  protected:
    // Searches by pointer identity, so a prop counts as blocking only if that very object is in
    // the world's collision list.
    bool inCollisionList(const CollisableSprite* prop) const {
        const auto& list = world->getCollisionObject();
        return std::find(list.begin(), list.end(), prop) != list.end();
    }
};

TEST_F(DoorsItemsPlacement, AKeyOnTheMapRaisesTheKeysNeededAndPadlocksTheExit) {
    ASSERT_NE(load("fixture_locked_exit.tmx"), nullptr);
    EXPECT_EQ(world->getKeyRequire(), 1);
    ASSERT_EQ(world->getGoalObjects().size(), 1u);
    GoalSprite* goal = world->getGoalObjects()[0];
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusLocked);
    EXPECT_NE(goal->getLock(), nullptr);
    ASSERT_EQ(world->getItemObjects().size(), 2u);
    // The map holds two items but only one is a key, which agrees with the single key required
    // above: the other item must not raise that number.
    int keys = 0;
    for (ItemSprite* item : world->getItemObjects()) {
        keys += item->isKey() ? 1 : 0;
        EXPECT_EQ(item->getParent(), world->getActorLayer());
        EXPECT_FALSE(inCollisionList(item)) << "items do not block";
        EXPECT_EQ(item->getLocalZOrder(),
                  world->getZOrderForPosition(item->getBoundingBox().origin));
    }
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(inCollisionList(goal)) << "doors are touched, not bumped into";
}

TEST_F(DoorsItemsPlacement, GoalsStandOnTheirFootPointAndDrawByTheirFarCorner) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    EXPECT_EQ(world->getKeyRequire(), 0);
    ASSERT_EQ(world->getGoalObjects().size(), 2u);
    GoalSprite* exit = world->getGoalObjects()[0];
    GoalSprite* trap = world->getGoalObjects()[1];
    EXPECT_EQ(exit->getType(), TerrainSprite::TypeGoal);
    EXPECT_EQ(trap->getType(), TerrainSprite::TypeTrapDoor);
    for (GoalSprite* goal : {exit, trap}) {
        EXPECT_EQ(goal->getStatus(), GoalSprite::StatusClosed) << "no keys, no padlocks";
        EXPECT_EQ(goal->getLock(), nullptr);
        // The anchor sits 0.3 of the way up the picture, so the position is not the middle of the
        // box. With a 64-high door starting at y 96, the position is 96 + 19.2 = 115.2.
        EXPECT_EQ(goal->getAnchorPoint(), Vec2(0.5f, 0.3f));
        const Rect box = goal->getBoundingBox();
        // Tile (2, 2) or (4, 2) of a 6-row map: the 64-high door stands centred on the top
        // edge of its tile, y 96 to 160.
        EXPECT_FLOAT_EQ(box.getMinY(), 96);
        EXPECT_FLOAT_EQ(box.getMaxY(), 160);
        EXPECT_FLOAT_EQ(goal->getPositionY(), 96 + 0.3f * 64);
        // Draw order comes from the top right corner of the box, not from the goal's position;
        // items use the lower left corner of theirs instead.
        EXPECT_EQ(goal->getLocalZOrder(),
                  world->getZOrderForPosition({box.getMaxX(), box.getMaxY()}));
    }
    EXPECT_FLOAT_EQ(exit->getBoundingBox().getMinX(), 64);
    EXPECT_FLOAT_EQ(trap->getBoundingBox().getMinX(), 128);
}

// Doors and shades are matched by index: the door at i must hold the shade at i. Swapping the
// order of either list would make a door clear the wrong room.
TEST_F(DoorsItemsPlacement, RoomDoorsReplaceTheirTileAndDarkenTheirOwnRoom) {
    ASSERT_NE(load("fixture_rooms.tmx"), nullptr);
    const auto& doors = world->getRoomDoorObjects();
    const auto& shades = world->getRoomShades();
    ASSERT_EQ(doors.size(), 2u);
    ASSERT_EQ(shades.size(), 2u);
    struct Expect {
        int status;
        Vec2 corner;
        const char* picture;
    };
    const Expect expects[] = {{RoomDoorSprite::StatusClosed, {96, 64}, "main_door_1.png"},
                              {RoomDoorSprite::StatusOpen, {128, 96}, "main_door_2.png"}};
    for (std::size_t i = 0; i < 2; ++i) {
        RoomDoorSprite* door = doors[i];
        EXPECT_EQ(door->getStatus(), expects[i].status) << i;
        EXPECT_EQ(door->getDarkNode(), shades[i]) << "each door darkens its own layer's room";
        EXPECT_EQ(door->getParent(), world->getActorLayer());
        EXPECT_EQ(door->getTag(), 100);
        EXPECT_EQ(door->getAnchorPoint(), Vec2::ZERO);
        EXPECT_EQ(door->getPosition(), expects[i].corner) << i;
        EXPECT_EQ(door->getSpriteFrame(),
                  eng::SpriteFrameCache::getInstance().getSpriteFrameByName(expects[i].picture));
        // The depth point is the door's corner moved by (32, 16), so the first door at (96, 64) is
        // sorted by (128, 80).
        EXPECT_EQ(door->getLocalZOrder(),
                  world->getZOrderForPosition(expects[i].corner + Vec2{32, 16}));
        EXPECT_EQ(shades[i]->getOpacity(), 255) << "placing an open door does not clear the room";
    }
}

}  // namespace
