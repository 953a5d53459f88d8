// Grid A*: the game's finder against the reference sorted-list A* and Boost Graph's
// astar_search, on the same maps and the same queries.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/pathfinding/PathFinding.h"
#include "tests/game/pathfinding/GridFixtures.h"
#include "tests/game/pathfinding/oracle/SortedListPathFinding.h"

#if MW_BENCH_BOOST_GRAPH
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#endif

namespace {

using eng::Vec2;
using pathfinding::fixtures::Grid;
using Query = std::pair<Vec2, Vec2>;

enum MapKind { Obstacles30x20, Obstacles100x100, Open100x100, Unreachable100x100 };

struct Scenario {
    Grid grid;
    std::vector<Query> queries;
};

// A cell of the largest 4-connected walkable region.
Vec2 cellOfLargestComponent(const Grid& grid) {
    const int h = static_cast<int>(grid.size()), w = static_cast<int>(grid[0].size());
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    std::size_t best = 0;
    Vec2 bestCell;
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
        if (size > best) {
            best = size;
            bestCell = Vec2(static_cast<float>(start % w), static_cast<float>(start / w));
        }
    }
    return bestCell;
}

// Queries whose target can be reached (or, for the unreachable map, whose target is walled
// in), with start and target at least a quarter of the map apart.
Scenario makeScenario(MapKind kind) {
    std::mt19937 rng(4242 + static_cast<unsigned>(kind));
    Scenario s;
    int w = 100, h = 100;
    if (kind == Obstacles30x20) {
        w = 30;
        h = 20;
    }
    s.grid = pathfinding::fixtures::randomGrid(w, h, kind == Open100x100 ? 0.0 : 0.25, rng);
    const Vec2 walledIn(50, 50);
    Vec2 anchor;
    if (kind == Unreachable100x100) {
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
    while (s.queries.size() < 32) {
        const Vec2 from(static_cast<float>(rx(rng)), static_cast<float>(ry(rng)));
        const Vec2 to = kind == Unreachable100x100
                            ? walledIn
                            : Vec2(static_cast<float>(rx(rng)), static_cast<float>(ry(rng)));
        if (!finder->canMoveAtCoord(from) || from.distance(to) < (w + h) / 8.0f)
            continue;
        // For the flood, a start in the corner's (large) component, so the reference and
        // Boost visit most of the map before giving up.
        const Vec2 mustReach = kind == Unreachable100x100 ? anchor : to;
        if (finder->getShortestPath(from, mustReach).empty())
            continue;
        s.queries.emplace_back(from, to);
    }
    eng::AutoreleasePool::current().drain();
    return s;
}

const Scenario& scenario(MapKind kind) {
    static Scenario scenarios[] = {makeScenario(Obstacles30x20), makeScenario(Obstacles100x100),
                                   makeScenario(Open100x100), makeScenario(Unreachable100x100)};
    return scenarios[kind];
}

void BM_Fast(benchmark::State& state) {
    const Scenario& s = scenario(static_cast<MapKind>(state.range(0)));
    eng::RefPtr<pathfinding::PathFinding> finder = pathfinding::PathFinding::create();
    finder->setupMap(s.grid);
    std::size_t i = 0, cells = 0;
    for (auto _ : state) {
        const Query& q = s.queries[i++ % s.queries.size()];
        auto route = finder->getShortestPath(q.first, q.second);
        cells += route.size();
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["cells/route"] =
        benchmark::Counter(static_cast<double>(cells) / static_cast<double>(state.iterations()));
}

void BM_Reference(benchmark::State& state) {
    const Scenario& s = scenario(static_cast<MapKind>(state.range(0)));
    pathfinding::oracle::SortedListPathFinding finder;
    finder.setupMap(s.grid);
    std::size_t i = 0;
    for (auto _ : state) {
        const Query& q = s.queries[i++ % s.queries.size()];
        auto route = finder.getShortestPath(q.first, q.second);
        benchmark::DoNotOptimize(route.data());
    }
}

#if MW_BENCH_BOOST_GRAPH

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                          boost::property<boost::edge_weight_t, int>>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct FoundGoal {};

class StopAtGoal : public boost::default_astar_visitor {
  public:
    explicit StopAtGoal(BoostVertex goal) : goal_(goal) {}
    template <class Graph>
    void examine_vertex(BoostVertex v, const Graph&) {
        if (v == goal_)
            throw FoundGoal{};
    }

  private:
    BoostVertex goal_;
};

class ManhattanTo : public boost::astar_heuristic<BoostGraph, int> {
  public:
    ManhattanTo(const std::vector<Vec2>* cells, Vec2 goal) : cells_(cells), goal_(goal) {}
    int operator()(BoostVertex v) const {
        const Vec2 c = (*cells_)[v];
        return static_cast<int>(std::abs(goal_.x - c.x) + std::abs(goal_.y - c.y));
    }

  private:
    const std::vector<Vec2>* cells_;
    Vec2 goal_;
};

// Same maps, as a graph of the walkable cells built once, outside the timing.
void BM_Boost(benchmark::State& state) {
    const Scenario& s = scenario(static_cast<MapKind>(state.range(0)));
    const int h = static_cast<int>(s.grid.size()), w = static_cast<int>(s.grid[0].size());
    std::vector<int> id(static_cast<std::size_t>(w * h), -1);
    std::vector<Vec2> cells;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (s.grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0) {
                id[static_cast<std::size_t>(y * w + x)] = static_cast<int>(cells.size());
                cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
            }
    BoostGraph graph(cells.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = id[static_cast<std::size_t>(y * w + x)];
            if (a < 0)
                continue;
            if (x + 1 < w && id[static_cast<std::size_t>(y * w + x + 1)] >= 0)
                boost::add_edge(a, id[static_cast<std::size_t>(y * w + x + 1)], 1, graph);
            if (y + 1 < h && id[static_cast<std::size_t>((y + 1) * w + x)] >= 0)
                boost::add_edge(a, id[static_cast<std::size_t>((y + 1) * w + x)], 1, graph);
        }
    std::vector<BoostVertex> predecessor(cells.size());
    std::vector<int> distance(cells.size()), cost(cells.size());
    std::size_t i = 0;
    for (auto _ : state) {
        const Query& q = s.queries[i++ % s.queries.size()];
        const auto at = [&](Vec2 c) {
            return static_cast<BoostVertex>(
                id[static_cast<std::size_t>(static_cast<int>(c.y) * w + static_cast<int>(c.x))]);
        };
        const BoostVertex start = at(q.first), goal = at(q.second);
        std::vector<Vec2> route;
        try {
            boost::astar_search(graph, start, ManhattanTo(&cells, q.second),
                                boost::predecessor_map(predecessor.data())
                                    .distance_map(distance.data())
                                    .rank_map(cost.data())
                                    .visitor(StopAtGoal(goal)));
        } catch (const FoundGoal&) {
            for (BoostVertex v = goal; v != start; v = predecessor[v]) route.push_back(cells[v]);
            route.push_back(cells[start]);
        }
        benchmark::DoNotOptimize(route.data());
    }
}

#endif

void mapArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("map");
    for (int kind : {Obstacles30x20, Obstacles100x100, Open100x100, Unreachable100x100})
        b->Arg(kind);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_Fast)->Apply(mapArgs);
BENCHMARK(BM_Reference)->Apply(mapArgs);
#if MW_BENCH_BOOST_GRAPH
BENCHMARK(BM_Boost)->Apply(mapArgs);
#endif
