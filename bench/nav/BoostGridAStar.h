/*
 * Numbers the free cells of a grid as graph vertices and answers route queries between them. The
 * constructor fills two tables that are each other's inverse, grid slot to vertex and vertex to
 * coordinate; a query enters through the first and its result is read from the second. A search
 * that reaches its goal is left by an exception from its visitor. Searches on one object share
 * their work arrays, so they must run one after another.
 */
#pragma once

// Boost Graph's astar_search on a grid, the outside yardstick of the route benchmarks: the
// walkable cells become an undirected graph with unit edges, built once per map, searched
// with the Manhattan estimate and stopped at the goal.

#include <cmath>
#include <cstddef>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include "engine/base/Geometry.h"
#include "tests/game/pathfinding/GridFixtures.h"

namespace nav_bench {

class BoostGridAStar {
  public:
    explicit BoostGridAStar(const pathfinding::fixtures::Grid& grid) {
        // The grid needs at least one row, and no row may be shorter than the first.
        height_ = static_cast<int>(grid.size());
        width_ = static_cast<int>(grid[0].size());
        id_.assign(static_cast<std::size_t>(width_ * height_), -1);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0) {
                    id_[index(x, y)] = static_cast<int>(cells_.size());
                    cells_.emplace_back(static_cast<float>(x), static_cast<float>(y));
                }
        graph_ = Graph(cells_.size());
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const int a = id_[index(x, y)];
                if (a < 0)
                    continue;
                // Only the right and lower neighbours are linked: the edges are undirected, so
                // looking left and up as well would add each pair twice.
                if (x + 1 < width_ && id_[index(x + 1, y)] >= 0)
                    boost::add_edge(a, id_[index(x + 1, y)], 1, graph_);
                if (y + 1 < height_ && id_[index(x, y + 1)] >= 0)
                    boost::add_edge(a, id_[index(x, y + 1)], 1, graph_);
            }
        predecessor_.resize(cells_.size());
        distance_.resize(cells_.size());
        cost_.resize(cells_.size());
    }

    // Cells from `to` back to `from`; empty when there is no route. Both must be walkable.
    std::vector<eng::Vec2> route(eng::Vec2 from, eng::Vec2 to) {
        const Vertex start = at(from), goal = at(to);
        std::vector<eng::Vec2> cells;
        try {
            // Boost resets these arrays when a search starts, so nothing carries over from the
            // last query. Without a route the search runs dry and returns normally, leaving the
            // result empty.
            boost::astar_search(graph_, start, ManhattanTo(&cells_, to),
                                boost::predecessor_map(predecessor_.data())
                                    .distance_map(distance_.data())
                                    .rank_map(cost_.data())
                                    .visitor(StopAtGoal(goal)));
        } catch (const FoundGoal&) {
            // With start equal to goal the loop adds nothing and the route is that single cell.
            for (Vertex v = goal; v != start; v = predecessor_[v]) cells.push_back(cells_[v]);
            cells.push_back(cells_[start]);
        }
        return cells;
    }

  private:
    using Graph =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                              boost::property<boost::edge_weight_t, int>>;
    using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

    struct FoundGoal {};

    class StopAtGoal : public boost::default_astar_visitor {
      public:
        explicit StopAtGoal(Vertex goal) : goal_(goal) {}
        template <class G>
        void examine_vertex(Vertex v, const G&) {
            // Tested when a vertex leaves the queue, not when it is first seen: only then is its
            // distance sure to be the shortest.
            if (v == goal_)
                throw FoundGoal{};
        }

      private:
        Vertex goal_;
    };

    class ManhattanTo : public boost::astar_heuristic<Graph, int> {
      public:
        // Boost takes the estimate object by value, so it holds a pointer to the cell table and
        // copies stay cheap.
        ManhattanTo(const std::vector<eng::Vec2>* cells, eng::Vec2 goal)
            : cells_(cells), goal_(goal) {}
        int operator()(Vertex v) const {
            const eng::Vec2 c = (*cells_)[v];
            // From (1, 1) to (3, 4) this gives 2 + 3 = 5, never more than the real number of unit
            // steps.
            return static_cast<int>(std::abs(goal_.x - c.x) + std::abs(goal_.y - c.y));
        }

      private:
        const std::vector<eng::Vec2>* cells_;
        eng::Vec2 goal_;
    };

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
    Vertex at(eng::Vec2 c) const {
        return static_cast<Vertex>(id_[index(static_cast<int>(c.x), static_cast<int>(c.y))]);
    }

    int width_ = 0;
    int height_ = 0;
    // Holds -1 for a blocked cell, which is no valid vertex; hence route() needs walkable ends.
    std::vector<int> id_;
    std::vector<eng::Vec2> cells_;
    Graph graph_;
    std::vector<Vertex> predecessor_;
    std::vector<int> distance_;
    std::vector<int> cost_;
};

}  // namespace nav_bench
