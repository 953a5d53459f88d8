// The player's step on real maps: stopping, the tile report, depth, picking up items and
// keys, cut-in and thunder sensors, room doors.

#include <gtest/gtest.h>

#include "game/actors/ItemComponent.h"
#include "game/actors/RoomDoorSprite.h"
#include "game/actors/Sensor.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

// Walks the player over real fixture maps and checks what a step sets off: facing and status, the
// tile report, drawing depth, items, sensors and room doors. The tests place him by his feet, move
// him and then read the world, the player and the calls recorded by the delegate. Some call
// `processPlayerMove` directly instead of `step`, because the frame step clears the chase refresh
// flag before a test could see it. A second fixture at the end repeats one walk towards a room
// door with different offsets.
class PlayerMove : public world_play_test::WorldPlayStage {
  protected:
    // Gives the first match in the world's item list, or null if there is none. Collected items
    // leave that list, so a later call can return another item.
    ItemSprite* itemOfKind(bool key) const {
        for (ItemSprite* item : world->getItemObjects())
            if (item->isKey() == key)
                return item;
        return nullptr;
    }
    // Puts the player just left of the item's touch spot and walks him right over it.
    void walkOver(ItemSprite* item) {
        const Rect spot = item->getCollisionRect();
        putPlayer(positionWithFeetAt({spot.getMinX() - 12, spot.getMidY()}));
        // The centre of the feet starts 12 units left of the spot and six steps of 1.5 cover 9, so
        // the touch comes from the player's width and not from that centre.
        steps({1.5f, 0}, 6);
    }
};

TEST_F(PlayerMove, ReleasingTheStickStandsFacingDownButOnlyStopsTheWalkFacingUp) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    EXPECT_EQ(player->getDirection(), BaseMoveSprite::MoveNone);
    putPlayer(positionWithFeetAt({112, 60}));
    steps({0, 1}, 3);
    ASSERT_EQ(player->getDirection(), BaseMoveSprite::MoveUp);
    ASSERT_NE(player->getActionByTag(BaseMoveSprite::kWalkAnimationTag), nullptr);
    world->updateCall(0);  // clears the refresh flag of the steps
    // A zero move returns false, unlike a step into a wall, which returns true although the player
    // stays where he is.
    EXPECT_FALSE(world->processPlayerMove({0, 0}));
    EXPECT_TRUE(world->getRefreshChasePaths()) << "the player stopped";
    EXPECT_EQ(player->getEntity()->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(player->getActionByTag(BaseMoveSprite::kWalkAnimationTag), nullptr);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    // Facing up he keeps his walking status and direction; only the velocity and the animation are
    // dropped. The second half shows the other case, where facing down ends in the standing status
    // with no direction.
    EXPECT_EQ(player->getDirection(), BaseMoveSprite::MoveUp);

    steps({0, -1}, 3);
    ASSERT_EQ(player->getDirection(), BaseMoveSprite::MoveDown);
    world->updateCall(0);
    // The velocity is cleared by hand so that the zero move finds a player who is already still.
    // Otherwise it would count as a stop and ask for the refresh again.
    player->getEntity()->setVeloc(Vec2::ZERO, true);
    EXPECT_FALSE(world->processPlayerMove({0, 0}));
    EXPECT_FALSE(world->getRefreshChasePaths()) << "already still";
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusStay);
    EXPECT_EQ(player->getDirection(), BaseMoveSprite::MoveNone);
}

TEST_F(PlayerMove, ABlockedStepStandsThePlayerAndStillCountsAsAMove) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    putPlayer(positionWithFeetAt({48, 64}));
    const Vec2 before = player->getPosition();
    // Tiles are 32 wide, so the feet at x = 48 are in column 1, and 20 units to the left would put
    // them at 28, in column 0.
    EXPECT_TRUE(world->processPlayerMove({-20, 0})) << "into the wall";
    EXPECT_EQ(player->getPosition(), before);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusStay);
}

TEST_F(PlayerMove, CrossingIntoAnotherTileIsReportedOnceWithTheTileOfTheFeet) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    putPlayer(positionWithFeetAt({80, 60}));
    step({1, 0});
    // The step from 80 to 81 stays inside column 2, yet it is reported, because the tile known to
    // the world before it was a different one.
    ASSERT_EQ(delegate->names().size(), 1u);
    EXPECT_EQ(delegate->lastTile, Vec2(2, 4));
    EXPECT_EQ(world->getLastPlayerTile(), Vec2(2, 4));
    delegate->calls.clear();
    steps({1, 0}, 10);  // feet centre 81 .. 91, still column 2
    EXPECT_TRUE(delegate->calls.empty());
    // The feet are read as a step begins. These six begin at 91 to 96, and only the last is in
    // column 3, which starts at 3 x 32 = 96; five steps would report nothing.
    steps({1, 0}, 6);  // into column 3
    ASSERT_EQ(delegate->names().size(), 1u);
    EXPECT_EQ(delegate->lastTile, Vec2(3, 4));
    // The frame step clears the chase refresh the change asked for.
    EXPECT_FALSE(world->getRefreshChasePaths());
    // Called directly, so that no frame step can clear the flag before it is read.
    world->processPlayerMove({1, 0});
    EXPECT_FALSE(world->getRefreshChasePaths()) << "same tile";
}

TEST_F(PlayerMove, EachStepRedrawsThePlayerByTheFootOfHisBodyAsTheStepBegins) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    steps({0, 1.5f}, 5);
    // Like the feet, the body is taken when the step begins: the depth lags the step.
    const Rect bodyBefore = player->getCollisionRect();
    ASSERT_TRUE(world->processPlayerMove({0, 3}));
    // Without a real change of position the depth check could not tell the old body from the new
    // one.
    ASSERT_NE(player->getCollisionRect().origin, bodyBefore.origin) << "the player moved";
    EXPECT_EQ(player->getLocalZOrder(), world->getZOrderForPosition(bodyBefore.origin));
    EXPECT_EQ(world->getMaskSprite()->getPosition(), player->getPosition()) << "the light follows";
}

TEST_F(PlayerMove, WalkingOverAPowerItemCollectsItUpToTheMaximum) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    ItemSprite* item = itemOfKind(false);
    ASSERT_NE(item, nullptr);
    // The world lets go of the item when it is collected. This reference keeps it alive until its
    // parent has been read, and the `release` below pairs with it.
    item->retain();
    walkOver(item);
    EXPECT_EQ(player->getItemPower()->getCurrentQuantity(), 1);
    // The order counts as well: the tile change is reported before the item.
    EXPECT_EQ(delegate->names(), std::vector<std::string>({"changeTile", "collectItemPower"}));
    // The item leaves the list at once, while its node may stay in the tree until the spin is
    // over.
    EXPECT_EQ(world->getItemObjects().size(), 1u);
    EXPECT_EQ(played("SE_GetKey.mp3"), 0);
    advance(0.25f);
    EXPECT_EQ(item->getParent(), nullptr) << "spun away";
    item->release();

    ItemSprite* second = world->getItemObjects().at(0);
    // Starts at the maximum, so one more leaves the count at 4. The item is still used up, as the
    // empty list shows.
    player->getItemPower()->setCurrentQuantity(4);
    walkOver(second);
    EXPECT_EQ(player->getItemPower()->getCurrentQuantity(), 4) << "capped";
    EXPECT_TRUE(world->getItemObjects().empty());
}

TEST_F(PlayerMove, AKeyCountsPlaysItsSoundAndIsGoneFromTheMap) {
    ASSERT_NE(load("fixture_locked_exit.tmx"), nullptr);
    ItemSprite* key = itemOfKind(true);
    ASSERT_NE(key, nullptr);
    walkOver(key);
    EXPECT_EQ(player->getItemKey()->getCurrentQuantity(), 1);
    EXPECT_EQ(player->getItemPower()->getCurrentQuantity(), 0);
    EXPECT_GE(delegate->timeOf("collectItemKey"), 0);
    EXPECT_EQ(played("SE_GetKey.mp3"), 1);
    ASSERT_EQ(world->getItemObjects().size(), 1u);
    // The item left over is the power item, so only the key was taken.
    EXPECT_FALSE(world->getItemObjects()[0]->isKey());
    EXPECT_EQ(world->getKeyRequire(), 1) << "what the exit needs does not change";
}

TEST_F(PlayerMove, TwoKeysMetInOneStepAreBothCollectedButTheCountStopsAtOne) {
    ASSERT_NE(load("fixture_two_keys.tmx"), nullptr);
    ASSERT_EQ(world->getItemObjects().size(), 2u);
    ItemSprite* first = world->getItemObjects()[0];
    ItemSprite* second = world->getItemObjects()[1];
    ASSERT_TRUE(first->isKey() && second->isKey());
    // Puts both keys on one spot, so that the same step must meet them both.
    second->setPosition(first->getPosition());
    const Rect spot = first->getCollisionRect();
    putPlayer(positionWithFeetAt({spot.getMinX() - 12, spot.getMidY()}));
    // The approach of `walkOver`, split into one step and five, to show that nothing is collected
    // before the touch.
    step({1.5f, 0});
    EXPECT_EQ(world->getItemObjects().size(), 2u) << "not there yet";
    steps({1.5f, 0}, 5);
    EXPECT_TRUE(world->getItemObjects().empty());
    EXPECT_EQ(player->getItemKey()->getCurrentQuantity(), 1) << "one is all a player carries";
    std::vector<double> collected;
    for (const auto& call : delegate->calls)
        if (call.what == "collectItemKey")
            collected.push_back(call.time);
    // Each key brings its own report and sound, even the second, which no longer raises the count.
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0], collected[1]) << "in the same step";
    EXPECT_EQ(played("SE_GetKey.mp3"), 2);
}

TEST_F(PlayerMove, ACutInSensorScaresOnceAndAThunderSensorFlashesOnce) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    ASSERT_EQ(world->getCutInSensors().size(), 1u);
    ASSERT_EQ(world->getThunderSensors().size(), 1u);
    // The centres are copied before any step, because a sensor leaves its list when it fires.
    const Vec2 cutIn = world->getCutInSensors()[0]->getCenter();
    const Vec2 thunder = world->getThunderSensors()[0]->getCenter();

    putPlayer(cutIn + Vec2{-3, 0});
    step({1, 0});
    EXPECT_EQ(delegate->scaredGroupSize, 0u);
    EXPECT_GE(delegate->timeOf("scareEnemy"), 0);
    EXPECT_TRUE(world->getCutInSensors().empty());
    // He is still close to the sensor's centre, so a second fright would show up here if the
    // sensor had stayed in the list.
    step({1, 0});
    int scares = 0;
    for (const auto& call : delegate->calls) scares += call.what == "scareEnemy" ? 1 : 0;
    EXPECT_EQ(scares, 1);

    putPlayer(thunder + Vec2{-3, 0});
    const double at = now();
    step({1, 0});
    EXPECT_TRUE(world->getThunderSensors().empty());
    advance(0.3f);
    EXPECT_EQ(played("SE_Thunder.mp3"), 1);
    // `at` is taken before the step, which itself lasts one frame; the thunder follows 0.25 s
    // after that.
    EXPECT_NEAR(firstPlayed("SE_Thunder.mp3") - at, 0.25 + kFrame, 0.02);
    // Walks away from the spot and back again, so that a sensor still in place would have a new
    // chance to fire.
    steps({-1, 0}, 3);
    steps({1, 0}, 3);
    advance(0.5f);
    EXPECT_EQ(played("SE_Thunder.mp3"), 1) << "fires once";
}

TEST_F(PlayerMove, WalkingIntoAClosedRoomDoorOpensItClearsTheRoomAndHoldsThePlayer) {
    ASSERT_NE(load("fixture_rooms.tmx"), nullptr);
    // Door 0 and shade 0 belong to the same room, and shade 1 is the control that must stay dark.
    // The test relies on this order of the lists.
    RoomDoorSprite* door = world->getRoomDoorObjects().at(0);
    eng::Node* shade = world->getRoomShades().at(0);
    eng::Node* otherShade = world->getRoomShades().at(1);
    ASSERT_EQ(door->getStatus(), RoomDoorSprite::StatusClosed);
    // The door stands in the wall column 3 between the two rooms; come from the right.
    putPlayer(positionWithFeetAt({140, 76}));
    // Thirty steps of 1.5 are 45 units, enough to take the feet from x = 140 across the whole of
    // column 3, which spans 96 to 128.
    ASSERT_TRUE(stepUntilBusy({-1.5f, 0}, 30)) << "never reached the door";
    EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusOpen);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusFrozen);
    advance(0.15f);
    EXPECT_EQ(shade->getOpacity(), 0) << "the room behind is lit";
    EXPECT_EQ(otherShade->getOpacity(), 255) << "the other room stays dark";
    // 0.55 s after contact in total, by which time the freeze has ended.
    advance(0.4f);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    steps({-1.5f, 0}, 10);
    EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusOpen);
}

}  // namespace
namespace {

// Walking left into the side room's door (wall column 3) with the feet `offset` points off
// the opening's centre line.
struct DoorwayCase {
    // Added to the y of the opening's centre, so the sign tells on which side of the line he
    // walks.
    float offset;
    bool reachesTheDoor;
};

// Adds no set-up of its own; the parameter lets the single test body run once for each offset,
// with the map loaded anew.
class DoorwayAssist : public world_play_test::WorldPlayStage,
                      public ::testing::WithParamInterface<DoorwayCase> {};

TEST_P(DoorwayAssist, AFewPointsOffTheDoorSlideIntoLineWallsElsewhereStillStop) {
    ASSERT_NE(load("fixture_rooms.tmx"), nullptr);
    RoomDoorSprite* door = world->getRoomDoorObjects().at(0);
    // The door's foot stands in its opening, the tile left free in the wall.
    const Rect d = door->getCollisionRect();
    // Turns the door's foot into a tile and back into a point, which gives the tile's centre line
    // whatever the size of the door's box. The extra 1 keeps the point off the box's lower edge,
    // which may lie right on the border to the next tile.
    const Vec2 opening = world->positionForCoordinate(
        world->tileCoordinateForPosition({d.getMidX(), d.getMinY() + 1}));
    putPlayer(positionWithFeetAt({140, opening.y + GetParam().offset}));
    const float startY = player->getCollisionLegRect().getMidY();
    // Up to 90 units of walking, twice the reach of the straight test above, which leaves room for
    // steps spent sliding into line.
    const bool reached = stepUntilBusy({-1.5f, 0}, 60);
    EXPECT_EQ(reached, GetParam().reachesTheDoor);
    if (reached)
        EXPECT_EQ(door->getStatus(), RoomDoorSprite::StatusOpen);
    else
        EXPECT_EQ(player->getCollisionLegRect().getMidY(), startY) << "no slide along a wall";
}

// Straight on, the feet fit the opening up to 9 points off its centre; 8 points further the
// walk slides into line; beyond that the wall beside the door stops the player as any wall.
INSTANTIATE_TEST_SUITE_P(Offsets, DoorwayAssist,
                         ::testing::Values(DoorwayCase{0, true}, DoorwayCase{-8, true},
                                           DoorwayCase{12, true}, DoorwayCase{-14, true},
                                           DoorwayCase{17, true}, DoorwayCase{-21, false},
                                           DoorwayCase{22, false}));

}  // namespace
