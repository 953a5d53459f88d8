#pragma once

// Plans walks for a body on a grid of small cells laid over the map: each cell says whether
// the body may stand at the cell's centre (a test the caller gives, so the planner knows
// nothing of walls or props), A* over the eight neighbours finds the cheapest way to any cell
// a goal test accepts, and the cell path is straightened into few waypoints.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace autopilot {

class WalkPlanner {
  public:
    using PointTest = std::function<bool(eng::Vec2)>;
    // Extra cost of standing at a point (0: none); the real mode keeps away from danger.
    using PointCost = std::function<float(eng::Vec2)>;

    // Cells of `cell` points over an area of `area` points from the origin.
    WalkPlanner(eng::Size area, float cell);

    // Asks `fits` for every cell.
    void rebuild(const PointTest& fits);
    bool isFree(eng::Vec2 point) const;
    float getCellSize() const { return cell_; }

    struct Route {
        std::vector<eng::Vec2> waypoints;  // after the start; the last one meets the goal
        float length = 0.0f;               // points walked along the cells
        bool found = false;
    };
    // The cheapest route from `from` to a free cell whose centre `goal` accepts. A start on a
    // blocked cell leaves from the nearest free cell around it.
    Route plan(eng::Vec2 from, const PointTest& goal, const PointCost& cost = {}) const;

  private:
    int index(int column, int row) const { return row * columns_ + column; }
    eng::Vec2 centre(int column, int row) const;
    bool cellOf(eng::Vec2 p, int& column, int& row) const;
    bool freeCell(int column, int row) const;
    bool clearLine(eng::Vec2 a, eng::Vec2 b, const PointCost& cost, float allowed) const;
    std::vector<eng::Vec2> straighten(const std::vector<eng::Vec2>& points,
                                      const PointCost& cost) const;

    float cell_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<unsigned char> free_;
    // Scratch of plan(), kept between plans: free_ inside a blocked border (made on the first
    // plan after a rebuild), the costs so far, where each cell was reached from, the open heap.
    mutable std::vector<std::uint8_t> padded_;
    mutable std::vector<float> g_;
    mutable std::vector<int> parent_;
    mutable std::vector<std::pair<float, int>> open_;
};

}  // namespace autopilot
