// The shared moves of the stage scripts, on the fixture's enemies in a stage without a script
// of its own, a number past the last stage (so nothing else moves them).

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

namespace moves = stage_moves;
using stage_test::Shown;
using stage_test::StageScriptTest;
using stage_test::Trigger;

// Puts each test in a running play scene on stage 31, where the shared moves are the only thing
// that acts on the enemies.
class StageMovesTest : public StageScriptTest {
  protected:
    void SetUp() override {
        StageScriptTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use world
        // and game without checking them again.
        ASSERT_NE(play(31), nullptr);
    }
};

// Checks the selection the scripts use to pick enemies: first by kind with the locker's own left
// out, then with the stricter sensor rule, then with two kinds at once.
TEST_F(StageMovesTest, EligibleEnemiesLeaveOutTheLockersOwnButNotThoseWithoutASensor) {
    const std::vector<EnemySprite*> threes = moves::hiddenOfTypes(*world, {3});
    EXPECT_EQ(threes.size(), 5u) << "plain, none, key and the two lying ones; not lock_2";
    for (EnemySprite* enemy : threes) EXPECT_TRUE(moves::isEligible(*enemy));
    EXPECT_FALSE(moves::isEligible(*hidden(3, Trigger::Lock2)));
    EXPECT_FALSE(moves::isEligible(*hidden(4, Trigger::Lock3)));

    // The Normal rule narrows the five found above to three, since the enemy without a sensor and
    // the one with a key sensor drop out.
    const std::vector<EnemySprite*> plain =
        moves::hiddenOfTypes(*world, {3}, moves::SensorRule::Normal);
    EXPECT_EQ(plain.size(), 3u) << "no sensor and key are not plain";
    for (EnemySprite* enemy : plain) EXPECT_TRUE(moves::hasNormalSensor(*enemy));
    // List order is kept across kinds.
    const std::vector<EnemySprite*> mixed = moves::hiddenOfTypes(*world, {11, 7});
    // The kinds are asked for as 11, 7, yet a 7 comes first: the order follows the world's list
    // and not the argument.
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[0]->getType(), 7);
    EXPECT_EQ(mixed[3]->getType(), 11);
}

// Counts the swings by watching the position frame by frame. 14 swings in 1.4 s make 0.1 s each,
// or 6 frames at 60 a second, so sampling once a frame cannot skip one.
TEST_F(StageMovesTest, TheShortShakeMakesFourteenBackAndForthsInOnePointFourSeconds) {
    EnemySprite* enemy = hidden(4);
    const float x0 = enemy->getPositionX();
    constexpr int kShakeTag = 77;
    eng::FiniteTimeAction* shake = moves::shortShakeAction();
    shake->setTag(kShakeTag);
    enemy->runAction(shake);
    int swings = 0;
    bool left = false;
    for (int frame = 0; frame < 120; ++frame) {
        harness.advanceFrames(1);
        // Half the offset is the threshold, so small rounding around the resting place does not
        // count as a swing.
        const bool nowLeft = enemy->getPositionX() < x0 - moves::kShakeOffset * 0.5f;
        // Adds one only on the frame where the enemy crosses to the left. Without the nowLeft &&
        // !left test, each frame spent on the left would be counted.
        swings += nowLeft && !left;
        left = nowLeft;
        // Frame 80 is checked after 81 advances, and 81 / 60 is 1.35 s, just short of the end. The
        // loop runs on to 2 s, so the action must be gone afterwards.
        if (frame == 80) {
            EXPECT_NE(enemy->getActionByTag(kShakeTag), nullptr) << "still shaking at 1.35 s";
        }
    }
    EXPECT_EQ(swings, 14);
    EXPECT_NEAR(enemy->getPositionX(), x0, 1e-3f);
    EXPECT_EQ(enemy->getActionByTag(kShakeTag), nullptr);
}

TEST_F(StageMovesTest, ShowingMovesLeaveTheEnemyWaitingForItsSensor) {
    EnemySprite* revealed = hidden(3);
    EnemySprite* still = hidden(10);
    EnemySprite* attacking = hidden(8);
    EnemySprite* shaking = hidden(4);
    moves::reveal(*revealed);
    moves::revealStill(*still, 0.5f);
    moves::revealAttacking(*attacking, 0.5f);
    moves::startShaking(*shaking);
    // The two waits straddle the 0.5 s given to the moves: at 0.3 s the change is still to come,
    // at 0.6 s it has happened.
    seconds(0.3f);
    expectShown(still, Shown::Revealed, "still walks until its time");
    seconds(0.3f);
    expectShown(revealed, Shown::Revealed, "revealed");
    expectShown(still, Shown::Still, "still");
    expectShown(attacking, Shown::Attacking, "attacking");
    expectShown(shaking, Shown::Shaking, "shaking");
    // Each enemy must stay in the hidden list exactly once, for these moves only change how it
    // looks and must neither take it out nor add it twice.
    for (EnemySprite* enemy : {revealed, still, attacking, shaking})
        EXPECT_EQ(std::count(world->getHideEnemyObjects().begin(),
                             world->getHideEnemyObjects().end(), enemy),
                  1);
}

TEST_F(StageMovesTest, AShakerDropsHalfItsHeightThenBleedsAndHarms) {
    EnemySprite* enemy = hidden(4);
    moves::startShaking(*enemy);
    seconds(0.5f);
    const eng::Vec2 before = enemy->getPosition();
    const float height = enemy->getBoundingBox().size.height;
    moves::shakerDrop(*enemy, moves::AfterDrop::Chase);
    // The fall ends between 0.2 s and 0.3 s. Harm and the blood sound belong to the landing, so
    // neither may show at the first check.
    seconds(0.2f);
    EXPECT_FALSE(enemy->getShouldHarmPlayer());
    EXPECT_EQ(effectsPlayed("SE_Blood1.mp3"), 0);
    seconds(0.1f);
    EXPECT_NEAR(enemy->getPositionY(), before.y - height * 0.5f, 0.01f);
    EXPECT_NEAR(enemy->getPositionX(), before.x, 0.01f) << "the shaking has stopped";
    EXPECT_TRUE(enemy->getShouldHarmPlayer());
    // Following the player is what AfterDrop::Chase asks for.
    EXPECT_TRUE(enemy->getShouldFollowPlayer());
    EXPECT_EQ(effectsPlayed("SE_Blood1.mp3"), 1);
}

TEST_F(StageMovesTest, ATimedShakerShakesWhileItsFallWaits) {
    EnemySprite* enemy = hidden(4);
    const eng::Vec2 start = enemy->getPosition();
    const float height = enemy->getBoundingBox().size.height;
    moves::timedShaker(*enemy, 1.5f);
    // The enemy is visible at once but harmless. After 1.5 s in all there is still no blood sound,
    // and the last 0.3 s leave room for the fall.
    seconds(0.5f);
    EXPECT_EQ(enemy->getOpacity(), 255);
    EXPECT_FALSE(enemy->getShouldHarmPlayer());
    seconds(1.0f);
    EXPECT_EQ(effectsPlayed("SE_Blood1.mp3"), 0);
    seconds(0.3f);
    EXPECT_NEAR(enemy->getPositionY(), start.y - height * 0.5f, 0.01f);
    EXPECT_NEAR(enemy->getPositionX(), start.x, 0.01f) << "14 full swings end where they began";
    EXPECT_TRUE(enemy->getShouldHarmPlayer());
    EXPECT_EQ(effectsPlayed("SE_Blood1.mp3"), 1);
}

TEST_F(StageMovesTest, StandingUpTurnsUprightWhileItMoves) {
    // Starts lying at -90 degrees. Halfway through the 0.5 s, turn and move must both be half
    // done, -45 degrees and 10 points down, which shows they run together and not in turn.
    EnemySprite* enemy = hidden(3, Trigger::Normal, -90.0f);
    const eng::Vec2 start = enemy->getPosition();
    enemy->runAction(moves::standUpAction(0.5f, eng::Vec2(0.0f, -20.0f)));
    seconds(0.25f);
    EXPECT_NEAR(enemy->getRotation(), -45.0f, 3.0f);
    EXPECT_NEAR(enemy->getPositionY(), start.y - 10.0f, 1.0f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(enemy->getRotation(), 0.0f);
    EXPECT_NEAR(enemy->getPositionY(), start.y - 20.0f, 1e-3f);
}

TEST_F(StageMovesTest, CutInFreezeFreezesThePlayerForTheCutInsLength) {
    // The returned length is the time the player stays frozen: he is still held at 1.5 s and free
    // at 1.6 s, on either side of 1.55 s.
    EXPECT_FLOAT_EQ(moves::cutInFreeze(*game, 3), 1.55f);
    EXPECT_EQ(cutInFrame(), "main_cut_in_3.png");
    EXPECT_TRUE(playerFrozen());
    seconds(1.5f);
    EXPECT_TRUE(playerFrozen());
    seconds(0.1f);
    EXPECT_FALSE(playerFrozen());
}

TEST_F(StageMovesTest, PopInRowsStartAfterTheirFirstDelayAndEnemiesPastTheRowsStayPut) {
    const std::vector<EnemySprite*> pops = hiddenOfType(15);
    ASSERT_EQ(pops.size(), 3u);
    // Two delays for three enemies: they are matched by index, so pops[2] is left without one.
    const float delays[] = {2.0f, 0.0f};
    moves::popInLoop(*game->getGameContainer(), pops, 0.1f, 3.0f, 3.0f, delays);
    seconds(0.05f);
    for (EnemySprite* enemy : pops)
        EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusHidden) << "nothing before 0.1 s";
    // Now 0.75 s in. The loop starts at 0.1 s, so delay 0 is already up, while delay 2.0 is due at
    // 2.1 s and is seen up at 2.25 s.
    seconds(0.7f);
    EXPECT_EQ(pops[1]->getStatus(), EnemySprite::StatusActive) << "first delay 0: up at once";
    EXPECT_EQ(pops[0]->getStatus(), EnemySprite::StatusHidden) << "down until its delay";
    EXPECT_EQ(pops[2]->getStatus(), EnemySprite::StatusHidden) << "no row for it";
    seconds(1.5f);
    EXPECT_EQ(pops[0]->getStatus(), EnemySprite::StatusActive);
    EXPECT_EQ(pops[2]->getOpacity(), 0);
}

// Needs no play scene, as it only reads a constant table. Even rows wait 3 s and odd rows start at
// once, checked at both ends and at row 3.
TEST(StageMovesTable, ThePopInRowsAlternateTheirFirstPopUp) {
    ASSERT_EQ(moves::kPopInFirstDelays.size(), 21u);
    EXPECT_FLOAT_EQ(moves::kPopInFirstDelays[0], 3.0f);
    EXPECT_FLOAT_EQ(moves::kPopInFirstDelays[3], 0.0f);
    EXPECT_FLOAT_EQ(moves::kPopInFirstDelays[20], 3.0f);
}

}  // namespace
