// Hand-worked routes, checked against both the game's finder and the reference A*, so the
// reference itself is known to follow the defined steps.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

namespace {

using eng::Vec2;
using pathfinding::PathFinding;
using Grid = std::vector<std::vector<int>>;
using Route = std::vector<Vec2>;

// Rows as text: '#' blocked, anything else walkable.
Grid parse(std::initializer_list<const char*> rows) {
    Grid grid;
    for (const char* row : rows) {
        // Rows keep the length of their text and are not padded, so the result is indexed as
        // grid[y][x]: "..#" becomes {0, 0, 1}, with x 2 blocked.
        grid.emplace_back();
        for (const char* c = row; *c; ++c) grid.back().push_back(*c == '#' ? 1 : 0);
    }
    return grid;
}

// One map and one query with the routes worked out by hand for both search methods. Points are {x,
// y}, x being the column, while the grid is indexed by row first.
struct RouteCase {
    const char* name;
    Grid grid;
    Vec2 from, to;
    // Holds both endpoints when a path exists. Empty stands for no path and also for a start that
    // equals the target, as in SameCell.
    Route plain;
    // The same steps as plain, with some points moved half a cell towards a free neighbour. The
    // first point stays on the start cell: in WideVerticalCorridor {1, 0} is kept while {1, 1}
    // becomes {1.5, 1}.
    Route wide;
};

class HandRoutes : public ::testing::TestWithParam<RouteCase> {};

// Both finders are built anew for each case, so no case depends on a map loaded by another. The
// wide query runs after the plain one on the same finder, which also shows that a search leaves
// nothing behind that changes the next. A failure of the oracle line points at the worked route or
// the reference, a failure of the fast line alone at the game's finder.
TEST_P(HandRoutes, FastAndReferenceGiveTheWorkedRoute) {
    const RouteCase& c = GetParam();
    eng::RefPtr<PathFinding> fast = PathFinding::create();
    fast->setupMap(c.grid);
    pathfinding::oracle::SortedListPathFinding oracle;
    oracle.setupMap(c.grid);
    EXPECT_EQ(oracle.getShortestPath(c.from, c.to), c.plain);
    EXPECT_EQ(fast->getShortestPath(c.from, c.to), c.plain);
    EXPECT_EQ(oracle.getShortestPath_DoubleSize(c.from, c.to), c.wide);
    EXPECT_EQ(fast->getShortestPath_DoubleSize(c.from, c.to), c.wide);
}

// F is the steps made plus the estimate left. In TiesOnOpenSquare both first steps, {1, 0} and {0,
// 1}, have F 1 + 3 = 4, so only the tie order picks between them. The case name becomes part of
// the test name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, HandRoutes,
    ::testing::Values(
        // Ties: a new step goes ahead of equal F and right is tried after down, so the route
        // runs right along the top row first, then down the far column.
        RouteCase{"TiesOnOpenSquare",
                  parse({"...", "...", "..."}),
                  {0, 0},
                  {2, 2},
                  {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}},
                  {{0, 0}, {1, 0.5f}, {2, 0.5f}, {1.5f, 1}, {1.5f, 2}}},
        RouteCase{"TwoByTwo",
                  parse({"..", ".."}),
                  {0, 0},
                  {1, 1},
                  {{0, 0}, {1, 0}, {1, 1}},
                  {{0, 0}, {1, 0.5f}, {0.5f, 1}}},
        RouteCase{"StraightCorridorOfFive",
                  parse({"....."}),
                  {0, 0},
                  {4, 0},
                  {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                  {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        RouteCase{"SameCell", parse({"..."}), {1, 0}, {1, 0}, {}, {}},
        RouteCase{"BlockedTargetNextToTheStart", parse({"..#"}), {1, 0}, {2, 0}, {}, {}},
        RouteCase{"TargetOutsideTheMap", parse({"..."}), {0, 0}, {3, 0}, {}, {}},
        RouteCase{"BlockedStartIsLeft",
                  parse({"#.."}),
                  {0, 0},
                  {2, 0},
                  {{0, 0}, {1, 0}, {2, 0}},
                  {{0, 0}, {1, 0}, {2, 0}}},
        RouteCase{"WalledOff", parse({".#."}), {0, 0}, {2, 0}, {}, {}},
        // Up and down tie at F 4; down, pushed later, is expanded first.
        RouteCase{"DetourAroundAWall",
                  parse({"...", ".#.", "..."}),
                  {0, 1},
                  {2, 1},
                  {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}},
                  {{0, 1}, {0.5f, 2}, {1, 2}, {2, 1.5f}, {2, 1}}},
        // Vertical corridor two cells wide, walked down its left column: shifted right.
        RouteCase{"WideVerticalCorridor",
                  parse({"#..#", "#..#", "#..#", "#..#"}),
                  {1, 0},
                  {1, 3},
                  {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
                  {{1, 0}, {1.5f, 1}, {1.5f, 2}, {1.5f, 3}}},
        // Horizontal corridor two wide, walked along its upper row: shifted to larger y.
        RouteCase{"WideHorizontalCorridor",
                  parse({"####", "....", "....", "####"}),
                  {0, 1},
                  {3, 1},
                  {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
                  {{0, 1}, {1, 1.5f}, {2, 1.5f}, {3, 1.5f}}},
        RouteCase{"ThreeWideCorridorMiddle",
                  parse({"#...#", "#...#", "#...#"}),
                  {2, 0},
                  {2, 2},
                  {{2, 0}, {2, 1}, {2, 2}},
                  {{2, 0}, {2, 1}, {2, 2}}},
        RouteCase{"NarrowCorridor",
                  parse({"#.#", "#.#", "#.#"}),
                  {1, 0},
                  {1, 2},
                  {{1, 0}, {1, 1}, {1, 2}},
                  {{1, 0}, {1, 1}, {1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathFindingMap, SizeAndCellTestsFollowTheRows) {
    eng::RefPtr<PathFinding> finder = PathFinding::create();
    EXPECT_EQ(finder->getMapSize(), eng::Size(0, 0));
    // A finder without a map has no row to index, and a query must still return an empty route.
    EXPECT_TRUE(finder->getShortestPath({0, 0}, {0, 0}).empty());

    finder->setupMap(parse({"..#", "#..", "..."}));
    EXPECT_EQ(finder->getMapSize(), eng::Size(3, 3));
    // Valid coordinates run from 0 to size - 1 on each axis: {2, 2} is the last cell of a 3 x 3
    // map and {3, 0} is one past the end.
    EXPECT_TRUE(finder->isValidCoord({2, 2}));
    EXPECT_FALSE(finder->isValidCoord({3, 0}));
    EXPECT_FALSE(finder->isValidCoord({0, -1}));
    // False covers two cases, a blocked cell inside the map here and a cell outside it on the next
    // line, so callers need no bounds check of their own first.
    EXPECT_FALSE(finder->canMoveAtCoord({2, 0}));
    EXPECT_FALSE(finder->canMoveAtCoord({-1, 1}));
    EXPECT_TRUE(finder->canMoveAtCoord({1, 1}));
    // Up, down, left, right; blocked and outside cells left out.
    EXPECT_EQ(finder->getNearbyTileCoord({1, 1}), (Route{{1, 0}, {1, 2}, {2, 1}}));

    // A new map replaces the old one, including what is reachable.
    finder->setupMap(parse({".#.", ".#."}));
    // Column 1 is blocked in both rows, which cuts the map in two. Freeing its top cell in the
    // next map joins the halves, so anything kept about reachability has to be renewed by
    // setupMap.
    EXPECT_TRUE(finder->getShortestPath({0, 0}, {2, 0}).empty());
    finder->setupMap(parse({"...", ".#."}));
    EXPECT_EQ(finder->getShortestPath({0, 1}, {2, 1}),
              (Route{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}));
}

TEST(PathFindingMap, ShortRowsCountAsBlockedBeyondTheirEnd) {
    eng::RefPtr<PathFinding> finder = PathFinding::create();
    // Row 1 has a cell at x 0 only, so an index of 2 checked against the map width alone would
    // read past the end of that row. The route has to go round through {0, 1}: two steps left, two
    // down, two right, seven points in all.
    finder->setupMap({{0, 0, 0}, {0}, {0, 0, 0}});
    EXPECT_FALSE(finder->canMoveAtCoord({2, 1}));
    EXPECT_EQ(finder->getShortestPath({2, 0}, {2, 2}),
              (Route{{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// Converting a float to int is undefined when the value does not fit, and comparisons with NaN are
// false, so such coordinates have to be turned away before they are used as an index.
TEST(PathFindingMap, EndpointsThatAreNoCellAnswerNoPath) {
    eng::RefPtr<PathFinding> finder = PathFinding::create();
    finder->setupMap(parse({"....", "....", "...."}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last two entries sit right at the limits of a 32-bit int: 2147483648 is one above the
    // largest value, and -2147483904 is the next float below the smallest.
    const Vec2 bad[] = {{nan, 0},       {0, nan},           {inf, 1},
                        {1, -inf},      {3e9f, 0},          {0, -3e9f},
                        {1e30f, 1e30f}, {2147483648.0f, 1}, {1, -2147483904.0f}};
    for (const Vec2 cell : bad) {
        SCOPED_TRACE(testing::Message() << cell.x << ", " << cell.y);
        EXPECT_TRUE(finder->getShortestPath(cell, {3, 2}).empty());
        EXPECT_TRUE(finder->getShortestPath_DoubleSize(cell, {3, 2}).empty());
        EXPECT_TRUE(finder->getShortestPath({0, 0}, cell).empty());
        EXPECT_FALSE(finder->canMoveAtCoord(cell));
    }
    // An ordinary query on the same finder still works after all the rejected ones, so they leave
    // no half-finished search state.
    EXPECT_EQ(finder->getShortestPath({0, 0}, {0, 2}), (Route{{0, 0}, {0, 1}, {0, 2}}));
}

}  // namespace

// The estimate is the sum of the absolute x and y differences, so {0, 3} to {2, 0} gives 2 + 3 =
// 5. It is static and needs no map, which lets it be called with points far outside any grid.
TEST(PathFindingEstimate, TruncatesEachDifferenceAndSaturatesWhatIsNoWholeNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int largest = std::numeric_limits<int>::max();
    struct Case {
        Vec2 from, to;
        int expected;
    };
    // In the second case 1.7 and 2.9 become 1 + 2 = 3, where adding first would give 4. A distance
    // of 2000000000 still fits an int and is returned exactly, while 4000000000 does not and
    // becomes the largest int instead of wrapping to a small or negative score.
    const Case cases[] = {
        {{0, 3}, {2, 0}, 5},
        {{0, 0}, {1.7f, -2.9f}, 3},  // each difference truncated towards zero
        {{-1e9f, 0}, {1e9f, 0}, 2000000000},
        {{-2e9f, 0}, {2e9f, 0}, largest},
        {{0, 0}, {3e9f, 0}, largest},
        {{0, -3e9f}, {0, 0}, largest},
        {{1e30f, 0}, {-1e30f, 0}, largest},
        {{nan, 0}, {0, 0}, largest},
        {{0, 0}, {0, nan}, largest},
        {{inf, 0}, {0, 0}, largest},
        {{0, 0}, {0, -inf}, largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        EXPECT_EQ(PathFinding::computeHScore(c.from, c.to), c.expected);
    }
}
