/*
 * Checks chase paths served by the world's worker thread in real time. The first queued request
 * starts the thread, requests are answered in order about a tenth of a second apart, and the test
 * thread picks up results by polling takeFinishedPaths(). Leaving the scene stops the thread for
 * good. Since timing depends on the machine, waits have a deadline and time checks leave some
 * slack. Waypoints are scattered at random round their tile centres, so they are compared within a
 * tolerance of ten units.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

#include "WorldTestSupport.h"

using eng::Vec2;
using Clock = std::chrono::steady_clock;

namespace {

// Requests are keyed by the enemy's address only; the worker never touches the enemy, so
// stand-ins do for these tests.
EnemySprite* standIn(int& storage) {
    return reinterpret_cast<EnemySprite*>(&storage);
}

// Waits (bounded) until the worker has finished `count` paths in all.
std::vector<GameWorldNode::FinishedPath> waitForPaths(
    GameWorldNode& world, std::size_t count, std::vector<Clock::time_point>* when = nullptr) {
    std::vector<GameWorldNode::FinishedPath> paths;
    // After five seconds the wait gives up and returns what it has, so callers must check the
    // number of paths before they index them.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (paths.size() < count && Clock::now() < deadline) {
        // Taking the finished paths also removes them from the world, so they are gathered here
        // over several rounds.
        for (auto& path : world.takeFinishedPaths()) {
            paths.push_back(std::move(path));
            // This is the time of collection and not of completion; with a 2 ms sleep between
            // looks it can lag a little behind.
            if (when)
                when->push_back(Clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return paths;
}

// fixture_floor.tmx: 5 x 4 tiles, walkable (1, 1) to (3, 2), 32-point tiles, 128 high.
class WorldPathWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = GameWorldNode::createWithMapFile(1, "fixture_floor.tmx");
        ASSERT_NE(world_, nullptr);
    }

    world_test::ContentEnvironment env_;
    GameWorldNode* world_ = nullptr;
};

TEST_F(WorldPathWorkerTest, WorkerStartsWithTheFirstRequestAndIsJoinedWhenTheWorldLeavesTheScene) {
    EXPECT_FALSE(world_->isPathThreadRunning());
    world_test::runWorldInScene(env_.harness(), world_);
    EXPECT_FALSE(world_->isPathThreadRunning()) << "no chaser has asked for a path yet";
    int a = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    ASSERT_TRUE(world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 2}), false));
    EXPECT_TRUE(world_->isPathThreadRunning());
    ASSERT_EQ(waitForPaths(*world_, 1).size(), 1u);
    // The old scene lets go of the world when it is replaced, and without this hold the calls
    // below would reach a destroyed object.
    world_->retain();
    const auto before = Clock::now();
    // The scene change waits for the thread to end, so its length shows how long the worker takes
    // to notice the stop flag.
    env_.harness().runScene(eng::Scene::create());  // the old scene exits
    const auto took = Clock::now() - before;
    EXPECT_FALSE(world_->isPathThreadRunning());
    // The worker sleeps at most 100 ms between looks at the stop flag.
    EXPECT_LT(took, std::chrono::milliseconds(400));
    // The world is still alive here but out of its scene, so this request must not start a second
    // thread that no later exit would join.
    world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 1}), false);
    EXPECT_FALSE(world_->isPathThreadRunning()) << "a world that left its scene stays stopped";
    world_->release();
}

TEST_F(WorldPathWorkerTest, RequestsAreServedInOrderAboutATenthOfASecondApart) {
    int a = 0, b = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    // The world is in no scene here; queuing alone is enough to start the worker.
    ASSERT_TRUE(world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 2}), false));
    ASSERT_TRUE(world_->queuePathRequest(standIn(b), world_->positionForCoordinate({1, 1}), false));
    EXPECT_FALSE(world_->queuePathRequest(standIn(a), world_->positionForCoordinate({1, 2}), false))
        << "an enemy already waiting is not queued twice";

    std::vector<Clock::time_point> when;
    auto paths = waitForPaths(*world_, 2, &when);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].enemy, standIn(a));
    EXPECT_EQ(paths[1].enemy, standIn(b));
    // The limit is below a tenth of a second because both times were taken by polling. There is no
    // upper limit, since a busy machine may be slower.
    EXPECT_GE(when[1] - when[0], std::chrono::milliseconds(80));
    EXPECT_FALSE(world_->isPathRequested(standIn(a)));

    // From (1, 2) to (3, 1): three steps after the start tile, ending on the foot tile.
    ASSERT_EQ(paths[0].waypoints.size(), 3u);
    // The last waypoint lies on the goal tile but is scattered by up to ten units on each axis, so
    // it is compared with a tolerance.
    const Vec2 goal = world_->positionForCoordinate({3, 1});
    const Vec2 last = paths[0].waypoints.back();
    EXPECT_LE(std::abs(last.x - goal.x), 10.0f);
    EXPECT_LE(std::abs(last.y - goal.y), 10.0f);
}

TEST_F(WorldPathWorkerTest, EnemyOnThePlayersTileGetsNoPath) {
    int a = 0, b = 0;
    const Vec2 foot = world_->positionForCoordinate({2, 1});
    world_->setPlayerFootPosition(foot);
    // Tile (2, 1) has its centre at (80, 80), and the shifted point (83, 76) is still within it.
    // The same tile is what counts, not the same point.
    world_->queuePathRequest(standIn(a), foot + Vec2{3, -4}, false);
    // Requests are served in order, so once this second one has its path, the first has been dealt
    // with and gave none.
    world_->queuePathRequest(standIn(b), world_->positionForCoordinate({1, 1}), false);
    auto paths = waitForPaths(*world_, 1);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].enemy, standIn(b)) << "the request on the player's tile yields nothing";
    EXPECT_FALSE(world_->isPathRequested(standIn(a)));
}

TEST_F(WorldPathWorkerTest, WaypointsScatterWithinTenUnitsOfTheirTileCentres) {
    // Each path: (1, 1) -> (3, 1) gives two waypoints on tiles (2, 1) and (3, 1).
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 1}));
    const Vec2 centres[] = {world_->positionForCoordinate({2, 1}),
                            world_->positionForCoordinate({3, 1})};
    std::set<int> offsets;
    // Sized once and never grown: the addresses of the elements are the request keys, and a
    // reallocation would change them. Twelve requests take a little over a second, well within the
    // limit of waitForPaths().
    std::vector<int> enemies(12);
    for (int& e : enemies)
        world_->queuePathRequest(standIn(e), world_->positionForCoordinate({1, 1}), false);
    auto paths = waitForPaths(*world_, enemies.size());
    ASSERT_EQ(paths.size(), enemies.size());
    for (const auto& path : paths) {
        ASSERT_EQ(path.waypoints.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // The centres are whole numbers, so the difference is the random offset itself,
            // without rounding.
            const Vec2 d = path.waypoints[i] - centres[i];
            EXPECT_LE(std::abs(d.x), 10.0f);
            EXPECT_LE(std::abs(d.y), 10.0f);
            // Offsets are whole units, which makes the conversion to int below exact.
            EXPECT_EQ(d.x, std::trunc(d.x));
            offsets.insert(static_cast<int>(d.x));
            offsets.insert(static_cast<int>(d.y));
        }
    }
    // Twelve paths with two waypoints and two axes give the 48 draws. Asking for just over half of
    // the 21 values from -10 to 10 leaves room for chance and still catches a scatter that is
    // stuck.
    EXPECT_GT(offsets.size(), 10u) << "48 draws from 21 values spread over most of them";
}

TEST_F(WorldPathWorkerTest, RemovedEnemyGetsNoPathWhetherQueuedOrAlreadyServed) {
    int served = 0, waiting = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate({3, 2}));
    world_->queuePathRequest(standIn(served), world_->positionForCoordinate({1, 1}), false);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Waits for the first request to leave the queue without taking its path, so that the path is
    // lying ready when the enemy is removed.
    while (world_->isPathRequested(standIn(served)) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    world_->queuePathRequest(standIn(waiting), world_->positionForCoordinate({1, 2}), false);
    // One removal has to drop a finished path and the other a waiting request; the caller need not
    // know which state its enemy is in.
    world_->removePathRequest(standIn(served));
    world_->removePathRequest(standIn(waiting));
    EXPECT_FALSE(world_->isPathRequested(standIn(waiting)));
    // Longer than two rounds of the worker, so a request that had survived its removal would have
    // been served by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(world_->takeFinishedPaths().empty());
}

TEST_F(WorldPathWorkerTest, DoubleSizeRequestsFollowTheDoubleSizeRoute) {
    const Vec2 from{1, 1}, to{3, 1};
    auto finder = eng::RefPtr<pathfinding::PathFinding>(pathfinding::PathFinding::create());
    // This finder works on the world's own grid, so its routes are the ones the worker should
    // find.
    finder->setupMap(world_->getWalkGrid());
    const std::vector<Vec2> single = finder->getShortestPath(from, to);
    const std::vector<Vec2> wide = finder->getShortestPath_DoubleSize(from, to);
    ASSERT_EQ(wide.size(), 3u);
    // If both searches gave the same route, the test would pass even with the wrong one in use.
    ASSERT_NE(single, wide) << "the fixture corridor must tell the two searches apart";

    int a = 0;
    world_->setPlayerFootPosition(world_->positionForCoordinate(to));
    world_->queuePathRequest(standIn(a), world_->positionForCoordinate(from),
                             GameWorldNode::usesDoubleSizePath(14));
    auto paths = waitForPaths(*world_, 1);
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].waypoints.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The finder's route includes the start tile and the waypoints leave it out, hence the
        // shift by one: waypoint 0 belongs to wide[1].
        const Vec2 d = paths[0].waypoints[i] - world_->positionForCoordinate(wide[i + 1]);
        EXPECT_LE(std::abs(d.x), 10.0f);
        EXPECT_LE(std::abs(d.y), 10.0f);
    }
    EXPECT_TRUE(GameWorldNode::usesDoubleSizePath(6));
    EXPECT_FALSE(GameWorldNode::usesDoubleSizePath(13));
}

}  // namespace
