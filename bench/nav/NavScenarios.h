#pragma once

// The maps and queries every path-finding benchmark runs: the same grids and the same 32
// start-target pairs for the game's finder, the reference sorted-list A* and Boost Graph.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "tests/game/pathfinding/GridFixtures.h"

namespace nav_bench {

enum MapKind {
    Obstacles30x20,
    Obstacles100x100,
    Open100x100,
    Unreachable100x100,  // every target walled in: answered without a search
    Maze99x99,           // a perfect maze: long winding routes, every dead end explored
    FarGap100x100,       // a wall across the map with one gap at its far end
    MapKindCount
};

using Query = std::pair<eng::Vec2, eng::Vec2>;

struct Scenario {
    const char* name = "";
    pathfinding::fixtures::Grid grid;
    std::vector<Query> queries;
};

// Built once per program, on first use.
const Scenario& scenario(MapKind kind);
// Steps the reference takes off its open list for each query of the map (the game's finder
// takes the same ones); counted on first use, which takes a few seconds on the large maps.
const std::vector<std::size_t>& expansions(MapKind kind);
double meanExpansions(MapKind kind);

}  // namespace nav_bench
