/*
 * Builds the benchmark maps with their query pairs and counts the reference finder's steps on
 * them, each on first request and then kept in static tables. A scenario starts from a seeded
 * generator that makes the grid and then proposes random pairs, which the game's finder accepts or
 * rejects. The step counts come from running the reference over the accepted pairs, so asking for
 * them builds the scenario too. The tables are filled without locking, so the first request for a
 * map must not come from two threads at once.
 */
#include <random>

#include "bench/nav/NavScenarios.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

namespace nav_bench {

namespace {

using eng::Vec2;
using pathfinding::fixtures::Grid;

// A cell of the largest 4-connected walkable region.
Vec2 cellOfLargestComponent(const Grid& grid) {
    const int h = static_cast<int>(grid.size()), w = static_cast<int>(grid[0].size());
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    std::size_t best = 0;
    Vec2 bestCell;
    // Each free cell not seen yet starts a flood fill of its whole region. Cells are marked when
    // pushed, not when popped, so none is stacked or counted twice.
    for (int start = 0; start < w * h; ++start) {
        const auto free = [&](int c) {
            return grid[static_cast<std::size_t>(c / w)][static_cast<std::size_t>(c % w)] == 0;
        };
        if (seen[static_cast<std::size_t>(start)] || !free(start))
            continue;
        std::vector<int> stack{start};
        seen[static_cast<std::size_t>(start)] = 1;
        std::size_t size = 0;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            ++size;
            const int x = c % w, y = c / w;
            const int next[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int id = n[1] * w + n[0];
                if (!seen[static_cast<std::size_t>(id)] && free(id)) {
                    seen[static_cast<std::size_t>(id)] = 1;
                    stack.push_back(id);
                }
            }
        }
        // The strict comparison keeps the first of equally large regions. The cell returned is
        // where its fill began: with a width of 100, start 250 is (50, 2).
        if (size > best) {
            best = size;
            bestCell = Vec2(static_cast<float>(start % w), static_cast<float>(start / w));
        }
    }
    return bestCell;
}

// Indexed by MapKind, so the order must follow the enum.
const char* const kNames[MapKindCount] = {"obstacles_30x20", "obstacles_100x100",
                                          "open_100x100",    "unreachable_100x100",
                                          "maze_99x99",      "far_gap_100x100"};

// Column 50 is blocked in rows 0 to 98, which leaves (50, 99) as the only way across.
Grid farGapGrid() {
    Grid grid(100, std::vector<int>(100, 0));
    for (int y = 0; y < 99; ++y) grid[static_cast<std::size_t>(y)][50] = 1;
    return grid;
}

// Queries whose target can be reached (or, for the unreachable map, whose target is walled
// in), with start and target at least a quarter of the map apart.
Scenario makeScenario(MapKind kind) {
    // Each map has its own fixed seed, so its content does not depend on which maps were built
    // before it. Reordering the enum would change the seeds and with them the maps.
    std::mt19937 rng(4242 + static_cast<unsigned>(kind));
    Scenario s;
    s.name = kNames[kind];
    int w = 100, h = 100;
    switch (kind) {
        case Obstacles30x20:
            w = 30;
            h = 20;
            s.grid = pathfinding::fixtures::randomGrid(w, h, 0.25, rng);
            break;
        case Open100x100:
            s.grid = pathfinding::fixtures::randomGrid(w, h, 0.0, rng);
            break;
        case Maze99x99:
            w = h = 99;
            s.grid = pathfinding::fixtures::mazeGrid(w, h, 0, rng);
            break;
        case FarGap100x100:
            s.grid = farGapGrid();
            break;
        // Obstacles100x100 and Unreachable100x100 both come here and differ by their seeds.
        default:
            s.grid = pathfinding::fixtures::randomGrid(w, h, 0.25, rng);
            break;
    }
    const Vec2 walledIn(50, 50);
    Vec2 anchor;
    if (kind == Unreachable100x100) {
        // Blocks the four neighbours (49, 50), (51, 50), (50, 49) and (50, 51). The target itself
        // is then freed, so it is a walkable cell that nothing leads to. This has to precede the
        // region search and setupMap, which must see the final grid.
        for (int d : {-1, 1}) {
            s.grid[50][static_cast<std::size_t>(50 + d)] = 1;
            s.grid[static_cast<std::size_t>(50 + d)][50] = 1;
        }
        s.grid[50][50] = 0;
        anchor = cellOfLargestComponent(s.grid);
    }
    eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
    finder->setupMap(s.grid);
    std::uniform_int_distribution<int> rx(0, w - 1), ry(0, h - 1);
    // Far gap: starts left of the wall, targets right of it, both well away from the gap.
    std::uniform_int_distribution<int> leftX(0, 45), rightX(55, 99), upperY(0, 45);
    // Draws until 32 pairs pass the tests below, so a new map must offer enough reachable pairs
    // far enough apart or this never ends.
    while (s.queries.size() < 32) {
        Vec2 from(static_cast<float>(rx(rng)), static_cast<float>(ry(rng)));
        Vec2 to = kind == Unreachable100x100
                      ? walledIn
                      : Vec2(static_cast<float>(rx(rng)), static_cast<float>(ry(rng)));
        // Both ends lie in rows 0 to 45, at least 54 rows above the gap, so every route runs down
        // to row 99 and back up. The pair drawn above is dropped, but its draws still advance the
        // generator.
        if (kind == FarGap100x100) {
            from = Vec2(static_cast<float>(leftX(rng)), static_cast<float>(upperY(rng)));
            to = Vec2(static_cast<float>(rightX(rng)), static_cast<float>(upperY(rng)));
        }
        // The least distance is 25 on a 100 x 100 map and 6.25 on the 30 x 20 one.
        if (!finder->canMoveAtCoord(from) || from.distance(to) < (w + h) / 8.0f)
            continue;
        // For the flood, a start in the largest region, so the reference and Boost visit
        // most of the map before giving up.
        const Vec2 mustReach = kind == Unreachable100x100 ? anchor : to;
        // A walled-in target would fail this test for every start and the loop would not finish,
        // so the anchor stands in for it; the stored query still has the real target.
        if (finder->getShortestPath(from, mustReach).empty())
            continue;
        s.queries.emplace_back(from, to);
    }
    eng::AutoreleasePool::current().drain();
    return s;
}

std::vector<std::size_t> countExpansions(const Scenario& s) {
    pathfinding::oracle::SortedListPathFinding reference;
    reference.setupMap(s.grid);
    std::vector<std::size_t> counts;
    for (const Query& q : s.queries) {
        // lastExpansions() is read straight after each search, so counts[i] belongs to queries[i].
        reference.getShortestPath(q.first, q.second);
        counts.push_back(reference.lastExpansions());
    }
    return counts;
}

}  // namespace

const Scenario& scenario(MapKind kind) {
    static Scenario scenarios[MapKindCount];
    static bool built[MapKindCount] = {};
    if (!built[kind]) {
        scenarios[kind] = makeScenario(kind);
        built[kind] = true;
    }
    // The static array is never resized, so the reference stays valid while other maps are built.
    return scenarios[kind];
}

const std::vector<std::size_t>& expansions(MapKind kind) {
    static std::vector<std::size_t> counts[MapKindCount];
    static bool counted[MapKindCount] = {};
    if (!counted[kind]) {
        counts[kind] = countExpansions(scenario(kind));
        counted[kind] = true;
    }
    return counts[kind];
}

double meanExpansions(MapKind kind) {
    const std::vector<std::size_t>& counts = expansions(kind);
    double sum = 0;
    for (std::size_t e : counts) sum += static_cast<double>(e);
    return counts.empty() ? 0.0 : sum / static_cast<double>(counts.size());
}

}  // namespace nav_bench
