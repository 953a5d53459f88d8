/*
 * Samples a fits-or-not test at the cell centres and searches the resulting grid for the cheapest
 * walk. Until rebuild() has run, the whole grid counts as blocked and plan() finds nothing. plan()
 * settles on a start cell, spreads outwards by cost, follows the parents back from the first goal
 * cell taken, and passes the centres to straighten(), which asks clearLine() about each short cut.
 * The search arrays are shared members even though plan() is const, so two plans on one planner
 * must not overlap.
 */
#include "game/autopilot/WalkPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {

// Sizes round up, so a partial strip at the far edge still gets a cell: 100 points at 8 a cell
// give 13 columns. An empty area keeps one cell, which leaves plan() a valid range to clamp to.
WalkPlanner::WalkPlanner(eng::Size area, float cell)
    : cell_(cell),
      columns_(std::max(1, static_cast<int>(std::ceil(area.width / cell)))),
      rows_(std::max(1, static_cast<int>(std::ceil(area.height / cell)))),
      free_(static_cast<std::size_t>(columns_ * rows_), 0) {}

eng::Vec2 WalkPlanner::centre(int column, int row) const {
    return {(static_cast<float>(column) + 0.5f) * cell_, (static_cast<float>(row) + 0.5f) * cell_};
}

// Column and row are written even when the answer is false; plan() relies on that to clamp a start
// outside the grid.
bool WalkPlanner::cellOf(eng::Vec2 p, int& column, int& row) const {
    // A plain cast would round -0.3 to 0 and take a point just outside the map for one inside.
    column = static_cast<int>(std::floor(p.x / cell_));
    row = static_cast<int>(std::floor(p.y / cell_));
    return column >= 0 && row >= 0 && column < columns_ && row < rows_;
}

bool WalkPlanner::freeCell(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return false;
    return free_[static_cast<std::size_t>(index(column, row))] != 0;
}

void WalkPlanner::rebuild(const PointTest& fits) {
    // Empty is the signal for plan() to copy free_ again; without this it would keep walking the
    // old grid.
    padded_.clear();
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            free_[static_cast<std::size_t>(index(column, row))] = fits(centre(column, row)) ? 1 : 0;
}

bool WalkPlanner::isFree(eng::Vec2 point) const {
    int column = 0;
    int row = 0;
    return cellOf(point, column, row) && freeCell(column, row);
}

bool WalkPlanner::clearLine(eng::Vec2 a, eng::Vec2 b, const PointCost& cost, float allowed) const {
    const float length = a.distance(b);
    // Samples lie at most half a cell apart: 20 points with cells of 8 take 5 steps of 4. At least
    // one step keeps the division below valid when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const eng::Vec2 p = a + (b - a) * t;
        if (!isFree(p) || (cost && cost(p) > allowed))
            return false;
    }
    return true;
}

std::vector<eng::Vec2> WalkPlanner::straighten(const std::vector<eng::Vec2>& points,
                                               const PointCost& cost) const {
    // A short cut may not lead through worse danger than the cells it skips.
    std::vector<float> costs(points.size(), 0.0f);
    if (cost)
        for (std::size_t i = 0; i < points.size(); ++i) costs[i] = cost(points[i]);
    std::vector<eng::Vec2> out;
    std::size_t at = 0;
    while (at + 1 < points.size()) {
        std::size_t next = at + 1;
        // Farthest first, so the first clear line skips the most cells. If none is clear, the walk
        // goes on to the adjacent cell untested, as the search has already accepted that step.
        for (std::size_t far = points.size() - 1; far > at + 1; --far) {
            const float allowed =
                *std::max_element(costs.begin() + static_cast<std::ptrdiff_t>(at),
                                  costs.begin() + static_cast<std::ptrdiff_t>(far) + 1);
            if (clearLine(points[at], points[far], cost, allowed)) {
                next = far;
                break;
            }
        }
        out.push_back(points[next]);
        at = next;
    }
    return out;
}

WalkPlanner::Route WalkPlanner::plan(eng::Vec2 from, const PointTest& goal,
                                     const PointCost& cost) const {
    Route route;
    int startColumn = 0;
    int startRow = 0;
    cellOf(from, startColumn, startRow);
    startColumn = std::clamp(startColumn, 0, columns_ - 1);
    startRow = std::clamp(startRow, 0, rows_ - 1);
    if (!freeCell(startColumn, startRow)) {
        // Pushed into a wall's margin: leave from the nearest free cell.
        float best = std::numeric_limits<float>::max();
        int bestColumn = -1;
        int bestRow = -1;
        // Looks up to four cells each way and measures from the real position, not from the
        // blocked cell's centre. With nothing free in that square, the route comes back as not
        // found.
        for (int dr = -4; dr <= 4; ++dr)
            for (int dc = -4; dc <= 4; ++dc)
                if (freeCell(startColumn + dc, startRow + dr)) {
                    const float d = centre(startColumn + dc, startRow + dr).distanceSquared(from);
                    if (d < best) {
                        best = d;
                        bestColumn = startColumn + dc;
                        bestRow = startRow + dr;
                    }
                }
        if (bestColumn < 0)
            return route;
        startColumn = bestColumn;
        startRow = bestRow;
    }

    // The search's arrays stay from one plan to the next; the grid is walked with a border
    // of blocked cells round it, so that no neighbour needs a bounds check.
    const int stride = columns_ + 2;
    // The border shifts each cell by one row and one column: with 10 columns the stride is 12, and
    // cell (0, 0) lands at 13.
    if (padded_.empty()) {
        padded_.assign(static_cast<std::size_t>(stride * (rows_ + 2)), 0);
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column)
                padded_[static_cast<std::size_t>((row + 1) * stride + column + 1)] =
                    free_[static_cast<std::size_t>(index(column, row))];
    }
    const std::size_t cells = free_.size();
    g_.assign(cells, std::numeric_limits<float>::max());
    parent_.assign(cells, -1);
    using Entry = std::pair<float, int>;
    open_.clear();
    auto push = [this](Entry e) {
        open_.push_back(e);
        std::push_heap(open_.begin(), open_.end(), std::greater<>());
    };
    const int start = index(startColumn, startRow);
    g_[static_cast<std::size_t>(start)] = 0.0f;
    push({0.0f, start});
    int reached = -1;
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const std::uint8_t* walkable = padded_.data();
    // Every key is unique (a cell's cost only ever falls), so the order in which cells come
    // off the heap does not depend on how the heap is kept.
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<>());
        const auto [d, at] = open_.back();
        open_.pop_back();
        // A cell that gets cheaper is pushed again rather than updated in place, so its older,
        // dearer entries are dropped here.
        if (d > g_[static_cast<std::size_t>(at)])
            continue;
        const int column = at % columns_;
        const int row = at / columns_;
        // Tested on leaving the heap, not on entering it: only then is the cell's cost final,
        // which holds as long as `cost` is never negative.
        if (goal(centre(column, row))) {
            reached = at;
            break;
        }
        const int here = (row + 1) * stride + column + 1;
        for (const auto& step : kSteps) {
            if (!walkable[here + step[1] * stride + step[0]])
                continue;
            // No cutting corners: both sides of a diagonal step must be free.
            if (step[0] != 0 && step[1] != 0 &&
                (!walkable[here + step[1] * stride] || !walkable[here + step[0]]))
                continue;
            const int c = column + step[0];
            const int r = row + step[1];
            const float stepLength = (step[0] != 0 && step[1] != 0) ? 1.41421356f : 1.0f;
            float next = d + stepLength * cell_;
            // The surcharge is that of the cell being entered, scaled by the step: with cells of 8
            // and a cost of 2, a straight step adds 10 and a diagonal about 14.1.
            if (cost)
                next += cost(centre(c, r)) * stepLength;
            const int n = index(c, r);
            if (next < g_[static_cast<std::size_t>(n)]) {
                g_[static_cast<std::size_t>(n)] = next;
                parent_[static_cast<std::size_t>(n)] = at;
                push({next, n});
            }
        }
    }
    if (reached < 0)
        return route;
    std::vector<eng::Vec2> cellsOnTheWay;
    for (int at = reached; at >= 0; at = parent_[static_cast<std::size_t>(at)])
        cellsOnTheWay.push_back(centre(at % columns_, at / columns_));
    std::reverse(cellsOnTheWay.begin(), cellsOnTheWay.end());
    route.found = true;
    // Summed over the cell path before straightening; when a cost is given, its surcharges are
    // included.
    route.length = g_[static_cast<std::size_t>(reached)];
    // straighten() leaves out its first point, so a start that already meets the goal would
    // otherwise yield no waypoint.
    if (cellsOnTheWay.size() == 1) {
        route.waypoints = cellsOnTheWay;
        return route;
    }
    route.waypoints = straighten(cellsOnTheWay, cost);
    return route;
}

}  // namespace autopilot
