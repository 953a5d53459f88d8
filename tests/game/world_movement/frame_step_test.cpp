// The world's frame step as far as it goes without furniture and enemies, the scripted push,
// the furniture bump sound and the enemy freeze.

#include <gtest/gtest.h>

#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

class FrameStep : public world_play_test::WorldPlayStage {
  protected:
    // Frame steps of the world alone, no joystick.
    void frames(int count) {
        // World step first, then the clock, so the first push frame is handled before time has
        // moved on.
        for (int i = 0; i < count; ++i) {
            world->updateCall(static_cast<float>(kFrame));
            advanceFrames(1);
        }
    }
    // The centre of the leg rectangle, which is the point the world records as the player's feet.
    Vec2 feet() const {
        const Rect leg = player->getCollisionLegRect();
        return {leg.getMidX(), leg.getMidY()};
    }
};

TEST_F(FrameStep, RecordsThePlayersFeetAndClearsTheChaseRefreshUnlessHeIsDead) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    // Moves him off his start, so a foot position left from loading could not match by chance.
    putPlayer(player->getPosition() + Vec2{10, 5});
    world->processPlayerMove({1, 0});
    ASSERT_TRUE(world->getRefreshChasePaths());
    world->updateCall(1.0f / 60);
    EXPECT_EQ(world->getPlayerFootPosition(), feet());
    EXPECT_FALSE(world->getRefreshChasePaths());

    // Even a zero step asks for the refresh, which raises the flag again for the second half.
    world->processPlayerMove({0, 0});
    ASSERT_TRUE(world->getRefreshChasePaths());
    const Vec2 recorded = world->getPlayerFootPosition();
    player->die();
    // Moved after his death: if the step still ran, the recorded point would shift by 5 and the
    // flag would be cleared.
    putPlayer(player->getPosition() + Vec2{5, 0});
    world->updateCall(1.0f / 60);
    EXPECT_EQ(world->getPlayerFootPosition(), recorded) << "nothing happens for a dead player";
    EXPECT_TRUE(world->getRefreshChasePaths());
}

TEST_F(FrameStep, AScriptedPushMovesPlayerAndLightOverItsTimeAndThenLetsHimWalk) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    putPlayer(positionWithFeetAt({112, 48}));
    const Vec2 start = player->getPosition();
    player->setStatus(PlayerSprite::StatusFrozen);
    world->movePlayer_Special({30, 6}, 0.5f);
    EXPECT_TRUE(world->getSpecialMoveActive());
    frames(15);  // 0.25 s
    // Half of the 0.5 s has passed, so half of (30, 6) is due. A frame's share is (1, 0.2), and
    // the margins stay within that.
    EXPECT_NEAR(player->getPositionX() - start.x, 15, 0.6);
    EXPECT_NEAR(player->getPositionY() - start.y, 3, 0.2);
    EXPECT_EQ(world->getMaskSprite()->getPosition(), player->getPosition());
    EXPECT_EQ(player->getEntity()->getPosition(), player->getPosition());
    EXPECT_EQ(player->getDirection(), BaseMoveSprite::MoveNone) << "a push does not turn him";
    EXPECT_EQ(player->getLocalZOrder(), world->getZOrderForPosition(player->getPosition()));
    // 32 frames in all, two more than the push needs, so it has ended and the frozen status has
    // given way to walking.
    frames(17);
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    EXPECT_NEAR(player->getPositionX() - start.x, 30, 1.1);
    const Vec2 end = player->getPosition();
    // Further frames add nothing once the push is over.
    frames(10);
    EXPECT_EQ(player->getPosition(), end);
}

TEST_F(FrameStep, APushStopsAtTheWallAndWaitsWhileThePlayerIsStruck) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    putPlayer(positionWithFeetAt({64, 48}));
    world->movePlayer_Special({-60, 0}, 0.5f);
    // The push covers 2 units a frame and would carry the feet's centre from x 64 to 4; the wall's
    // face is at 32. It still runs out on time although the wall takes the movement.
    steps({0, 0}, 32);
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_GE(player->getCollisionLegRect().getMinX(), 32) << "the wall holds";
    EXPECT_LT(player->getCollisionLegRect().getMinX(), 34) << "pushed up to it";

    world->movePlayer_Special({8, 0}, 0);  // 0 s means 0.1 s
    // Three frames are 0.05 s, inside the 0.1 s; five more make 0.13 s, past it.
    steps({0, 0}, 3);
    EXPECT_TRUE(world->getSpecialMoveActive());
    steps({0, 0}, 5);
    EXPECT_FALSE(world->getSpecialMoveActive());

    const Vec2 before = player->getPosition();
    world->movePlayer_Special({60, 0}, 0.5f);
    // Set after the push has begun, so it is a running push that has to wait.
    player->setStatus(PlayerSprite::StatusHit);
    steps({0, 0}, 10);
    EXPECT_EQ(player->getPosition(), before);
}

TEST_F(FrameStep, TheFurnitureBumpSoundPlaysAtMostOnceEveryOneAndAHalfSeconds) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    // The calls come at 0, 0.2 and so on up to 1.0 s, all inside the pause that the first one
    // starts.
    for (int i = 0; i < 6; ++i) {
        world->playFurnitureBumpSound();
        advance(0.2f);
    }
    EXPECT_EQ(played("SE_MoveBed.mp3"), 1);
    // The clock now stands at 1.55 s after the first sound, just over the limit.
    advance(0.35f);
    world->playFurnitureBumpSound();
    EXPECT_EQ(played("SE_MoveBed.mp3"), 2);
}

TEST_F(FrameStep, PausedEnemiesAreResumedHalfASecondLater) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    world->pauseAllEnemy();
    EXPECT_TRUE(world->getFreezeEnemy());
    world->resumeAllEnemy();
    // Checked at 0.4 s and then at 0.55 s, on either side of the half second.
    advance(0.4f);
    EXPECT_TRUE(world->getFreezeEnemy());
    advance(0.15f);
    EXPECT_FALSE(world->getFreezeEnemy());
}

}  // namespace
