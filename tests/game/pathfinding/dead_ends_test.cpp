// The dead ends a search may skip: which cells hang off which, and which trees hold which
// cells.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/pathfinding/DeadEnds.h"
#include "tests/game/pathfinding/GridFixtures.h"

namespace {

using pathfinding::DeadEnds;
using pathfinding::fixtures::Grid;

// The grid with a ring of blocked cells around it, as the finder hands it over.
struct Padded {
    explicit Padded(const Grid& grid)
        : width(static_cast<int>(grid[0].size()) + 2),
          height(static_cast<int>(grid.size()) + 2),
          walkable(static_cast<std::size_t>(width * height), 0) {
        for (int y = 0; y < height - 2; ++y)
            for (int x = 0; x < width - 2; ++x)
                walkable[index(x, y)] =
                    grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0 ? 1 : 0;
    }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>((y + 1) * width + x + 1);
    }
    // The cell a hanging cell hangs off.
    std::size_t parentOf(std::size_t cell, DeadEnds::Side side) const {
        const std::ptrdiff_t offsets[] = {0, -width, width, -1, 1};
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(cell) + offsets[side]);
    }

    int width;
    int height;
    std::vector<std::uint8_t> walkable;
};

Grid parse(std::initializer_list<const char*> rows) {
    Grid grid;
    for (const char* row : rows) {
        grid.emplace_back();
        for (const char* c = row; *c; ++c) grid.back().push_back(*c == '#' ? 1 : 0);
    }
    return grid;
}

TEST(DeadEnds, ACorridorHangsOffALoopAndTheLoopHangsOffNothing) {
    const Padded p(parse({"...##",  //
                          ".#...",  //
                          "...##"}));
    DeadEnds deadEnds;
    deadEnds.build(p.walkable, p.width);
    const DeadEnds::Side* sides = deadEnds.sides();
    EXPECT_EQ(sides[p.index(3, 1)], DeadEnds::kHangsLeft);
    EXPECT_EQ(sides[p.index(4, 1)], DeadEnds::kHangsLeft);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        EXPECT_EQ(sides[p.index(x, y)], DeadEnds::kNotHanging) << x << "," << y;
    EXPECT_TRUE(deadEnds.treeHolds(p.index(3, 1), p.index(4, 1)));
    EXPECT_TRUE(deadEnds.treeHolds(p.index(4, 1), p.index(4, 1)));
    EXPECT_FALSE(deadEnds.treeHolds(p.index(4, 1), p.index(3, 1)));
    EXPECT_FALSE(deadEnds.treeHolds(p.index(3, 1), p.index(2, 1)));
    EXPECT_FALSE(deadEnds.treeHolds(p.index(3, 1), p.index(0, 0)));
}

TEST(DeadEnds, BuiltAgainForAnotherGridForgetsTheOldOne) {
    DeadEnds deadEnds;
    const Padded corridor(parse({"....."}));
    deadEnds.build(corridor.walkable, corridor.width);
    const Padded square(parse({"..", ".."}));
    deadEnds.build(square.walkable, square.width);
    for (std::size_t cell = 0; cell < square.walkable.size(); ++cell)
        EXPECT_EQ(deadEnds.sides()[cell], DeadEnds::kNotHanging) << cell;
    deadEnds.forget(corridor.walkable.size());
    for (std::size_t cell = 0; cell < corridor.walkable.size(); ++cell)
        EXPECT_EQ(deadEnds.sides()[cell], DeadEnds::kNotHanging) << cell;
}

// On random grids and mazes: every chain of hanging cells ends in a cell that hangs off
// nothing; a cell hangs only off a walkable neighbour; a tree-shaped region keeps exactly one
// cell hanging off nothing and every cycle stays; and a tree holds exactly the cells whose
// chain passes through its top.
TEST(DeadEnds, TreesHoldExactlyTheCellsBelowThemOnRandomGridsAndMazes) {
    std::mt19937 rng(5150);
    std::vector<Grid> grids;
    for (double density : {0.0, 0.2, 0.35, 0.5, 0.65})
        grids.push_back(pathfinding::fixtures::randomGrid(13, 11, density, rng));
    grids.push_back(pathfinding::fixtures::mazeGrid(15, 13, 0, rng));
    grids.push_back(pathfinding::fixtures::mazeGrid(15, 13, 6, rng));
    grids.push_back(pathfinding::fixtures::corridorGrid(9, 9, rng));
    for (const Grid& grid : grids) {
        const Padded p(grid);
        DeadEnds deadEnds;
        deadEnds.build(p.walkable, p.width);
        const DeadEnds::Side* sides = deadEnds.sides();
        const std::size_t count = p.walkable.size();
        // The cells on the chain from each cell up to where it hangs off nothing.
        std::vector<std::vector<std::size_t>> chains(count);
        for (std::size_t cell = 0; cell < count; ++cell) {
            if (!p.walkable[cell]) {
                EXPECT_EQ(sides[cell], DeadEnds::kNotHanging);
                continue;
            }
            std::size_t at = cell;
            while (sides[at] != DeadEnds::kNotHanging && chains[cell].size() <= count) {
                chains[cell].push_back(at);
                at = p.parentOf(at, sides[at]);
                ASSERT_TRUE(p.walkable[at]) << "cell " << cell << " hangs off a blocked cell";
            }
            ASSERT_LE(chains[cell].size(), count) << "cell " << cell << " hangs in a cycle";
        }
        for (std::size_t top = 0; top < count; ++top) {
            if (sides[top] == DeadEnds::kNotHanging)
                continue;
            for (std::size_t cell = 0; cell < count; ++cell) {
                if (!p.walkable[cell])
                    continue;
                bool below = false;
                for (std::size_t c : chains[cell]) below = below || c == top;
                EXPECT_EQ(deadEnds.treeHolds(top, cell), below) << top << " holds " << cell;
            }
        }
    }
}

TEST(DeadEnds, ATreeShapedRegionPeelsDownToOneCellAndACycleStays) {
    const Padded p(parse({"#.#.",  //
                          "....",  //
                          "#.##",  //
                          "##..",  //
                          "##.."}));
    DeadEnds deadEnds;
    deadEnds.build(p.walkable, p.width);
    int topsOfTheCross = 0;
    for (auto [x, y] : {std::pair{1, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}})
        topsOfTheCross += deadEnds.sides()[p.index(x, y)] == DeadEnds::kNotHanging;
    EXPECT_EQ(topsOfTheCross, 1);
    for (auto [x, y] : {std::pair{2, 3}, {3, 3}, {2, 4}, {3, 4}})
        EXPECT_EQ(deadEnds.sides()[p.index(x, y)], DeadEnds::kNotHanging);
}

}  // namespace
