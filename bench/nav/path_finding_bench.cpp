// Grid A*: the game's finder against the reference sorted-list A* and Boost Graph's
// astar_search, on the same maps and the same queries; and the cost of handing the finder a
// grid in which furniture moved.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/nav/NavScenarios.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/pathfinding/GridFixtures.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

#if MW_BENCH_BOOST_GRAPH
#include "bench/nav/BoostGridAStar.h"
#endif

namespace {

using nav_bench::MapKind;
using nav_bench::Query;
using nav_bench::Scenario;

const Scenario& scenarioOf(const benchmark::State& state) {
    return nav_bench::scenario(static_cast<MapKind>(state.range(0)));
}

// Runs one query per iteration, cycling through the scenario's queries, and reports the
// reference's expansions per query so that times per expansion can be compared.
template <typename Search>
void runQueries(benchmark::State& state, const Scenario& s, Search search) {
    const double expansions = nav_bench::meanExpansions(static_cast<MapKind>(state.range(0)));
    std::size_t i = 0, cells = 0;
    for (auto _ : state) {
        const Query& q = s.queries[i++ % s.queries.size()];
        cells += search(q);
    }
    state.SetLabel(s.name);
    state.counters["cells/route"] =
        benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
    state.counters["expansions"] = benchmark::Counter(expansions);
}

void BM_Fast(benchmark::State& state) {
    const Scenario& s = scenarioOf(state);
    eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
    finder->setupMap(s.grid);
    // The first searches on a grid label it: regions, then dead ends.
    for (const Query& q : s.queries) finder->getShortestPath(q.first, q.second);
    runQueries(state, s, [&](const Query& q) {
        auto route = finder->getShortestPath(q.first, q.second);
        benchmark::DoNotOptimize(route.data());
        return route.size();
    });
}

void BM_Reference(benchmark::State& state) {
    const Scenario& s = scenarioOf(state);
    pathfinding::oracle::SortedListPathFinding finder;
    finder.setupMap(s.grid);
    runQueries(state, s, [&](const Query& q) {
        auto route = finder.getShortestPath(q.first, q.second);
        benchmark::DoNotOptimize(route.data());
        return route.size();
    });
}

#if MW_BENCH_BOOST_GRAPH
// The graph is built once, outside the timing.
void BM_Boost(benchmark::State& state) {
    const Scenario& s = scenarioOf(state);
    nav_bench::BoostGridAStar finder(s.grid);
    runQueries(state, s, [&](const Query& q) {
        auto route = finder.route(q.first, q.second);
        benchmark::DoNotOptimize(route.data());
        return route.size();
    });
}
#endif

void mapArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("map");
    for (int kind = 0; kind < nav_bench::MapKindCount; ++kind) b->Arg(kind);
    b->Unit(benchmark::kMicrosecond);
}

// A stretcher two cells long rolls one cell to the right and back: each call hands over a
// grid of the map's size in which four cells changed, as the world does on every frame in
// which furniture moved.
struct FurnitureFrames {
    pathfinding::fixtures::Grid before, after;
    explicit FurnitureFrames(int size) {
        std::mt19937 rng(99);
        before = pathfinding::fixtures::randomGrid(size, size, 0.25, rng);
        const auto row = static_cast<std::size_t>(size / 2), column = row;
        const auto last = static_cast<std::size_t>(size - 1);
        for (std::size_t x = column; x < column + 3; ++x) before[row][x] = 0;
        before[0][0] = 0;
        before[last][last] = 0;
        after = before;
        before[row][column] = before[row][column + 1] = 1;
        after[row][column + 1] = after[row][column + 2] = 1;
    }
};

void BM_SetupMapFurnitureMove(benchmark::State& state) {
    const FurnitureFrames frames(static_cast<int>(state.range(0)));
    eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
    finder->setupMap(frames.before);
    bool flip = false;
    for (auto _ : state) {
        finder->setupMap(flip ? frames.before : frames.after);
        flip = !flip;
    }
}

// The same, followed by one or more searches: whatever setupMap leaves for later is paid
// here, by the path worker (the regions on the first search, the dead ends on the third).
void BM_SetupMapThenSearch(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const auto searches = state.range(1);
    const FurnitureFrames frames(size);
    eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
    finder->setupMap(frames.before);
    const eng::Vec2 from(0, 0), to(static_cast<float>(size - 1), static_cast<float>(size - 1));
    bool flip = false;
    for (auto _ : state) {
        finder->setupMap(flip ? frames.before : frames.after);
        flip = !flip;
        for (std::int64_t i = 0; i < searches; ++i) {
            auto route = finder->getShortestPath(from, to);
            benchmark::DoNotOptimize(route.data());
        }
    }
}

}  // namespace

BENCHMARK(BM_Fast)->Apply(mapArgs);
BENCHMARK(BM_Reference)->Apply(mapArgs);
#if MW_BENCH_BOOST_GRAPH
BENCHMARK(BM_Boost)->Apply(mapArgs);
#endif
BENCHMARK(BM_SetupMapFurnitureMove)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetupMapThenSearch)->ArgsProduct({{100, 1000}, {1, 3}})->Unit(benchmark::kMicrosecond);
