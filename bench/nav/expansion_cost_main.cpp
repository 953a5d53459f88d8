// Runs the benchmark queries of one map with one finder, for counting instructions under
// callgrind (run with --collect-atstart=no: only the searches are counted), or prints how
// many steps the reference expands for them, which the game's finder expands too.
//
//   nav_expansion_cost expansions MAP COUNT
//   nav_expansion_cost run fast|reference|boost MAP COUNT

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/nav/NavScenarios.h"
#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

#if MW_BENCH_BOOST_GRAPH
#include "bench/nav/BoostGridAStar.h"
#endif

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MW_HAVE_CALLGRIND 1
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

using nav_bench::Scenario;

int mapByName(const char* name) {
    for (int kind = 0; kind < nav_bench::MapKindCount; ++kind)
        if (std::strcmp(nav_bench::scenario(static_cast<nav_bench::MapKind>(kind)).name, name) == 0)
            return kind;
    return -1;
}

// Collection is toggled by client requests rather than by function name: Boost leaves its
// search by an exception, which callgrind's call tracking does not follow.
template <typename Search>
std::size_t measuredSearches(const Scenario& s, std::size_t count, Search&& search) {
    std::size_t cells = 0;
    CALLGRIND_TOGGLE_COLLECT;
    for (std::size_t i = 0; i < count; ++i)
        cells += search(s.queries[i].first, s.queries[i].second).size();
    CALLGRIND_TOGGLE_COLLECT;
    return cells;
}

int usage() {
    std::fprintf(stderr,
                 "usage: nav_expansion_cost expansions MAP COUNT\n"
                 "       nav_expansion_cost run fast|reference|boost MAP COUNT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return usage();
    const std::string mode = argv[1];
    const bool run = mode == "run";
    if ((run && argc != 5) || (!run && (mode != "expansions" || argc != 4)))
        return usage();
    const int kind = mapByName(argv[run ? 3 : 2]);
    if (kind < 0)
        return usage();
    const Scenario& s = nav_bench::scenario(static_cast<nav_bench::MapKind>(kind));
    const std::size_t count =
        std::min(s.queries.size(), static_cast<std::size_t>(std::atoi(argv[run ? 4 : 3])));

    if (!run) {
        std::size_t sum = 0;
        const auto& counts = nav_bench::expansions(static_cast<nav_bench::MapKind>(kind));
        for (std::size_t i = 0; i < count; ++i) sum += counts[i];
        std::printf("%zu\n", sum);
        return 0;
    }
    const std::string finderName = argv[2];
    std::size_t cells = 0;
    if (finderName == "fast") {
        eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
        finder->setupMap(s.grid);
        // The first searches label the grid (regions, then dead ends); that is the grid's
        // cost, not the searches'.
        for (const auto& q : s.queries) finder->getShortestPath(q.first, q.second);
        cells = measuredSearches(
            s, count, [&](eng::Vec2 a, eng::Vec2 b) { return finder->getShortestPath(a, b); });
    } else if (finderName == "reference") {
        pathfinding::oracle::SortedListPathFinding finder;
        finder.setupMap(s.grid);
        cells = measuredSearches(
            s, count, [&](eng::Vec2 a, eng::Vec2 b) { return finder.getShortestPath(a, b); });
#if MW_BENCH_BOOST_GRAPH
    } else if (finderName == "boost") {
        nav_bench::BoostGridAStar finder(s.grid);
        cells = measuredSearches(s, count,
                                 [&](eng::Vec2 a, eng::Vec2 b) { return finder.route(a, b); });
#endif
    } else {
        return usage();
    }
    std::printf("%zu cells\n", cells);
    return 0;
}
