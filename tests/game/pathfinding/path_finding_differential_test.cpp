// The fast finder must give the reference A*'s routes point for point, ties included.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/pathfinding/GridFixtures.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

namespace {

using eng::Vec2;
using pathfinding::PathFinding;
using pathfinding::fixtures::Grid;
using pathfinding::oracle::SortedListPathFinding;

std::string describe(const std::vector<Vec2>& route) {
    std::string s;
    for (const auto& p : route) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

class Differential : public ::testing::Test {
  protected:
    void load(const Grid& grid) {
        fast_->setupMap(grid);
        oracle_.setupMap(grid);
        width_ = grid.empty() ? 0 : static_cast<int>(grid[0].size());
        height_ = static_cast<int>(grid.size());
    }

    void expectSame(Vec2 from, Vec2 to) {
        const auto expected = oracle_.getShortestPath(from, to);
        const auto actual = fast_->getShortestPath(from, to);
        ASSERT_EQ(describe(expected), describe(actual))
            << width_ << "x" << height_ << " from " << from.x << "," << from.y << " to " << to.x
            << "," << to.y;
        const auto expectedWide = oracle_.getShortestPath_DoubleSize(from, to);
        const auto actualWide = fast_->getShortestPath_DoubleSize(from, to);
        ASSERT_EQ(describe(expectedWide), describe(actualWide))
            << "wide " << width_ << "x" << height_ << " from " << from.x << "," << from.y << " to "
            << to.x << "," << to.y;
        ++compared_;
        if (!expected.empty())
            ++routes_;
    }

    // Random endpoints, mostly inside the map, some one cell outside it.
    void compareRandomQueries(int count, std::mt19937& rng) {
        std::uniform_int_distribution<int> x(-1, width_), y(-1, height_);
        std::uniform_int_distribution<int> inX(0, width_ - 1), inY(0, height_ - 1);
        for (int i = 0; i < count; ++i) {
            const Vec2 from(static_cast<float>(i % 5 == 0 ? x(rng) : inX(rng)),
                            static_cast<float>(i % 5 == 0 ? y(rng) : inY(rng)));
            const Vec2 to(static_cast<float>(i % 7 == 0 ? x(rng) : inX(rng)),
                          static_cast<float>(i % 7 == 0 ? y(rng) : inY(rng)));
            expectSame(from, to);
            if (HasFatalFailure())
                return;
        }
        expectSame({0, 0}, {0, 0});
    }

    eng::RefPtr<PathFinding> fast_ = PathFinding::create();
    SortedListPathFinding oracle_;
    int width_ = 0;
    int height_ = 0;
    int compared_ = 0;
    int routes_ = 0;
};

TEST_F(Differential, RandomObstacleGridsFromOneCellToOneHundredSquare) {
    std::mt19937 rng(20261223);
    const double densities[] = {0.0, 0.1, 0.2, 0.3, 0.45, 0.6};
    const int sizes[][2] = {{1, 1},  {2, 1},   {1, 5},   {3, 3},   {5, 4},   {8, 8},
                            {13, 7}, {30, 20}, {20, 30}, {47, 33}, {64, 64}, {100, 100}};
    for (auto [w, h] : sizes) {
        for (double density : densities) {
            load(pathfinding::fixtures::randomGrid(w, h, density, rng));
            compareRandomQueries(40, rng);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(routes_, compared_ / 4) << "too few queries found a route to be a fair comparison";
    std::printf("compared %d queries, %d routes, %ld re-ranked steps\n", compared_, routes_,
                oracle_.improvedSteps());
    EXPECT_GT(oracle_.improvedSteps(), 0) << "no query re-ranked a step of the open list";
}

TEST_F(Differential, CorridorsAndMazesWithEqualLengthAlternatives) {
    std::mt19937 rng(77);
    for (int round = 0; round < 12; ++round) {
        const int w = 5 + round * 3, h = 4 + round * 2;
        load(pathfinding::fixtures::corridorGrid(w, h, rng));
        compareRandomQueries(15, rng);
        load(pathfinding::fixtures::mazeGrid(w, h, round * 4, rng));
        compareRandomQueries(15, rng);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(oracle_.improvedSteps(), 0);
}

TEST_F(Differential, TieHeavyMapsOfOneHundredTwentySquare) {
    // Open floors, sparse obstacles and mazes with many shortcuts: long stretches of equal F,
    // where only the tie order decides the route.
    std::mt19937 rng(120120);
    for (double density : {0.0, 0.04, 0.1, 0.18}) {
        load(pathfinding::fixtures::randomGrid(120, 120, density, rng));
        compareRandomQueries(30, rng);
        if (HasFatalFailure())
            return;
    }
    load(pathfinding::fixtures::mazeGrid(120, 120, 1500, rng));
    compareRandomQueries(30, rng);
    load(pathfinding::fixtures::corridorGrid(120, 120, rng));
    compareRandomQueries(10, rng);
    EXPECT_GT(routes_, compared_ / 2);
    EXPECT_GT(oracle_.improvedSteps(), 0);
}

TEST_F(Differential, DeadEndsSkippedOverManySearchesOfOneGrid) {
    // Perfect mazes are dead ends all through (one tree); rooms off a corridor and a few
    // shortcuts leave cycles with trees hanging off them. Starts and targets fall inside and
    // outside the trees. The first maze gets enough searches on one finder to outlive its
    // 16-bit stamps.
    std::mt19937 rng(1618);
    Grid rooms = pathfinding::fixtures::corridorGrid(23, 15, rng);
    for (std::size_t y = 1; y < rooms.size(); y += 4) rooms[y][11] = 0;
    const std::pair<Grid, int> grids[] = {{pathfinding::fixtures::mazeGrid(13, 11, 0, rng), 20000},
                                          {pathfinding::fixtures::mazeGrid(25, 19, 0, rng), 1500},
                                          {pathfinding::fixtures::mazeGrid(25, 19, 8, rng), 1500},
                                          {rooms, 1500}};
    for (const auto& [grid, queries] : grids) {
        load(grid);
        compareRandomQueries(queries, rng);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(routes_, compared_ / 2);
}

TEST_F(Differential, GridsHandedOverAsFurnitureMovesGiveTheRoutesOfTheNewGrid) {
    // One finder is handed grid after grid, as the world does while furniture rolls: cells
    // are blocked and freed, a wall's only gap opens and closes, and now and then the grid
    // changes shape.
    std::mt19937 rng(4711);
    Grid grid = pathfinding::fixtures::randomGrid(40, 30, 0.2, rng);
    for (auto& row : grid) row[20] = 1;
    std::uniform_int_distribution<int> x(0, 39), y(0, 29);
    for (int round = 0; round < 60; ++round) {
        for (int k = 0; k < 4; ++k) {
            int& cell = grid[static_cast<std::size_t>(y(rng))][static_cast<std::size_t>(x(rng))];
            cell = cell == 0 ? 1 : 0;
        }
        grid[15][20] = round % 3 == 0 ? 0 : 1;
        grid[7][3] = round % 2 == 0 ? 2 : 0;  // any non-zero value blocks
        if (round == 30)
            grid.emplace_back(40, 0);
        if (round == 45)
            grid[5].resize(25);
        load(grid);
        compareRandomQueries(12, rng);
        expectSame({2, 15}, {38, 15});  // across the wall
        if (HasFatalFailure())
            return;
    }
}

TEST_F(Differential, BlockedAndUnreachableEndpoints) {
    // Two rooms split by a wall; a walled-in cell inside the left room.
    Grid grid(10, std::vector<int>(12, 0));
    for (auto& row : grid) row[6] = 1;
    grid[4][2] = 1;
    grid[3][2] = grid[5][2] = 1;
    grid[4][1] = grid[4][3] = 1;
    load(grid);
    expectSame({0, 0}, {11, 9});  // other room
    expectSame({0, 0}, {6, 3});   // blocked target
    expectSame({2, 4}, {0, 0});   // blocked start, walled in
    expectSame({2, 3}, {0, 0});   // blocked start with free neighbours
    expectSame({6, 0}, {9, 9});   // start on the wall, right side reachable
    expectSame({-1, 0}, {5, 5});  // start just outside the map
    expectSame({-2, 0}, {5, 5});  // start two cells outside
    expectSame({0, 0}, {12, 0});  // target outside
    expectSame({5, 9}, {0, 0});
    // Same finder reused after unreachable queries and a new map.
    grid[3][6] = 0;
    load(grid);
    expectSame({0, 0}, {11, 9});
    expectSame({11, 0}, {0, 9});
}

}  // namespace
