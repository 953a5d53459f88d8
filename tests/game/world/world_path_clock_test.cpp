/*
 * Checks how chase paths are served when the world's own frame clock drives them. A test puts the
 * world in a scene, sets the player's foot position as the goal, queues requests and steps frames
 * by hand, then collects the results with takeFinishedPaths(). Because time moves only with those
 * frames, the checks can count frames and need no real waiting. The timing mode is static, so it
 * is set before the world is made and put back afterwards.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"

using eng::Vec2;

namespace {

// Turns the address of an int into a key for a request. The pointer is only compared and must not
// be followed; two enemies need two ints that live as long as their requests.
EnemySprite* standIn(int& storage) {
    return reinterpret_cast<EnemySprite*>(&storage);
}

// Replays serve chase paths on the world's clock: one request at each tenth of a second of
// world time, none in between, and no thread at all.
class WorldPathClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameWorldNode::setPathTiming(GameWorldNode::PathTiming::GameClock);
        world_ = GameWorldNode::createWithMapFile(1, "fixture_floor.tmx");
        ASSERT_NE(world_, nullptr);
        // Holds the world through the whole test, whatever happens to the scene it is put in.
        world_->retain();
    }
    void TearDown() override {
        // The mode outlives this world, so leaving it at GameClock would change how later tests in
        // the same program get their paths.
        GameWorldNode::setPathTiming(GameWorldNode::PathTiming::WorkerThread);
        // TearDown also runs when the check in SetUp failed, and then there is no world to
        // release.
        if (world_)
            world_->release();
    }

    world_test::ContentEnvironment env_;
    GameWorldNode* world_ = nullptr;
};

TEST_F(WorldPathClockTest, RequestsAreServedOneAtEachTenthOfASecondOfWorldTime) {
    EXPECT_FALSE(world_->isPathThreadRunning());
    world_test::runWorldInScene(env_.harness(), world_);
    int a = 0, b = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 2}), false);
    world_->queuePathRequest(standIn(b), world_->positionForCoordinate({1, 1}), false);

    std::vector<int> servedAt;  // frame of each path, at 60 frames a second
    // Thirty frames are half a second, enough for two paths; the limit ends the loop when none
    // arrive.
    for (int frame = 1; frame <= 30 && servedAt.size() < 2; ++frame) {
        env_.harness().advanceFrames(1);
        for (const auto& path : world_->takeFinishedPaths()) {
            EXPECT_EQ(path.enemy, servedAt.empty() ? standIn(a) : standIn(b));
            servedAt.push_back(frame);
        }
    }
    ASSERT_EQ(servedAt.size(), 2u);
    // A tenth of a second is 6 frames at 60 a second. The first path may come a frame early or
    // late, but the gap to the second must be exactly 6.
    EXPECT_NEAR(servedAt[0], 6, 1);
    EXPECT_EQ(servedAt[1] - servedAt[0], 6);
}

TEST_F(WorldPathClockTest, APausedWorldServesNothing) {
    world_test::runWorldInScene(env_.harness(), world_);
    world_->pause();
    int a = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 2}), false);
    // Half a second would be enough for five requests on a running world; here the single one must
    // still be waiting.
    env_.harness().advanceFrames(30);
    EXPECT_TRUE(world_->takeFinishedPaths().empty());
    EXPECT_TRUE(world_->isPathRequested(standIn(a)));
    world_->resume();
    // Six frames make the tenth of a second, and one more allows for rounding.
    env_.harness().advanceFrames(7);
    EXPECT_EQ(world_->takeFinishedPaths().size(), 1u);
}

TEST_F(WorldPathClockTest, AnEnemyWhosePathWaitsToBeTakenIsNotQueuedAgain) {
    world_test::runWorldInScene(env_.harness(), world_);
    int a = 0;
    const Vec2 from = world_->positionForCoordinate({1, 2});
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    ASSERT_TRUE(world_->queuePathRequest(standIn(a), from, false));
    env_.harness().advanceFrames(7);
    // A served request counts as no longer requested, yet the enemy stays barred from the queue
    // until takeFinishedPaths() has handed its path over.
    EXPECT_FALSE(world_->isPathRequested(standIn(a)));
    EXPECT_FALSE(world_->queuePathRequest(standIn(a), from, false))
        << "its served path has not been taken yet";
    EXPECT_EQ(world_->takeFinishedPaths().size(), 1u);
    EXPECT_TRUE(world_->queuePathRequest(standIn(a), from, false));
}

}  // namespace
