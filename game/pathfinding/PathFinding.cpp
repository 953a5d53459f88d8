#include "game/pathfinding/PathFinding.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pathfinding {

namespace {

// Two rings of blocked cells: a start one cell outside the map (accepted, like any start)
// still has all four neighbours inside the padded arrays.
constexpr int kPad = 2;

}  // namespace

PathFinding* PathFinding::create() {
    auto* finder = new PathFinding();
    finder->init();
    finder->autorelease();
    return finder;
}

void PathFinding::setupMap(const Map& rows) {
    if (&rows != &map_) {
        if (copyChangedCells(rows))
            return;
        map_ = rows;
    }
    rebuild();
}

// Furniture moves every few frames and changes a handful of cells: a grid of the same shape
// only has its changed cells copied, and the regions are labelled again by the next search.
bool PathFinding::copyChangedCells(const Map& rows) {
    if (rows.size() != map_.size() || walkable_.empty())
        return false;
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (rows[y].size() != map_[y].size())
            return false;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::vector<int>& row = rows[y];
        std::vector<int>& mine = map_[y];
        if (row == mine)
            continue;
        // Entries past the width are kept in the copy but are no cells of the grid.
        const std::size_t cells = std::min(row.size(), static_cast<std::size_t>(width_));
        for (std::size_t x = 0; x < cells; ++x) {
            if ((row[x] == 0) != (mine[x] == 0))
                setWalkable(
                    (static_cast<int>(y) + kPad) * paddedWidth_ + static_cast<int>(x) + kPad,
                    row[x] == 0);
        }
        mine = row;
    }
    return true;
}

void PathFinding::setWalkable(int padded, bool walkable) {
    const auto i = static_cast<std::size_t>(padded);
    walkable_[i] = walkable ? 1 : 0;
    // 0 is older than every search's stamps: unvisited.
    if (!searchStateStale_)
        stamps_[i] = walkable ? Stamp{0} : kBlockedStamp;
    regionsStale_ = true;
}

void PathFinding::rebuild() {
    height_ = static_cast<int>(map_.size());
    width_ = map_.empty() ? 0 : static_cast<int>(map_[0].size());
    mapSize_ = eng::Size(static_cast<float>(width_), static_cast<float>(height_));

    paddedWidth_ = width_ + 2 * kPad;
    const int paddedHeight = height_ + 2 * kPad;
    const auto cellCount = static_cast<std::size_t>(paddedWidth_) * paddedHeight;
    walkable_.assign(cellCount, 0);
    for (int y = 0; y < height_; ++y) {
        const auto& row = map_[static_cast<std::size_t>(y)];
        const int entries = std::min(width_, static_cast<int>(row.size()));
        for (int x = 0; x < entries; ++x) {
            if (row[static_cast<std::size_t>(x)] == 0)
                walkable_[static_cast<std::size_t>((y + kPad) * paddedWidth_ + x + kPad)] = 1;
        }
    }
    regionsStale_ = true;
    searchStateStale_ = true;
}

void PathFinding::prepareSearchState() {
    const std::size_t cellCount = walkable_.size();
    stamps_.resize(cellCount);
    resetStamps();
    parents_.assign(cellCount, kNone);
    // A cell is on each stack at most once at a time.
    nearStack_.resize(cellCount + 1);
    farStack_.resize(cellCount + 1);
    searchStateStale_ = false;
}

void PathFinding::resetStamps() {
    for (std::size_t i = 0; i < stamps_.size(); ++i)
        stamps_[i] = walkable_[i] ? Stamp{0} : kBlockedStamp;
    // Older than every search, so a sentinel entry is never taken for a closed cell.
    stamps_[kSentinel] = 0;
    searchCount_ = 0;
}

void PathFinding::labelRegions() {
    region_.assign(walkable_.size(), kNone);
    std::vector<int> stack;
    int label = 0;
    const int offsets[4] = {-paddedWidth_, paddedWidth_, -1, 1};
    for (std::size_t seed = 0; seed < walkable_.size(); ++seed) {
        if (!walkable_[seed] || region_[seed] != kNone)
            continue;
        region_[seed] = label;
        stack.push_back(static_cast<int>(seed));
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            for (int offset : offsets) {
                const int n = cell + offset;
                if (walkableAt(n) && region_[static_cast<std::size_t>(n)] == kNone) {
                    region_[static_cast<std::size_t>(n)] = label;
                    stack.push_back(n);
                }
            }
        }
        ++label;
    }
    regionsStale_ = false;
}

int PathFinding::paddedIndex(eng::Vec2 cell) const {
    // Also false for NaN: nothing is converted that does not fit.
    const bool inRings = cell.x >= -1.0f && cell.x < static_cast<float>(width_) + 1.0f &&
                         cell.y >= -1.0f && cell.y < static_cast<float>(height_) + 1.0f;
    if (!inRings)
        return kNone;
    const int x = static_cast<int>(std::floor(cell.x));
    const int y = static_cast<int>(std::floor(cell.y));
    return (y + kPad) * paddedWidth_ + x + kPad;
}

bool PathFinding::isValidCoord(eng::Vec2 cell) const {
    return cell.x >= 0.0f && cell.x < mapSize_.width && cell.y >= 0.0f && cell.y < mapSize_.height;
}

bool PathFinding::canMoveAtCoord(eng::Vec2 cell) const {
    if (!isValidCoord(cell))
        return false;
    return walkableAt(paddedIndex(cell));
}

int PathFinding::computeHScore(eng::Vec2 from, eng::Vec2 to) {
    // Summed in double, which holds any two truncated float differences; a sum beyond int,
    // or no number at all, is the largest estimate there is.
    const double sum = std::trunc(std::fabs(static_cast<double>(to.x - from.x))) +
                       std::trunc(std::fabs(static_cast<double>(to.y - from.y)));
    constexpr int kLargest = std::numeric_limits<int>::max();
    return sum < static_cast<double>(kLargest) ? static_cast<int>(sum) : kLargest;
}

std::vector<eng::Vec2> PathFinding::getNearbyTileCoord(eng::Vec2 cell) const {
    std::vector<eng::Vec2> result;
    const eng::Vec2 candidates[4] = {
        {cell.x, cell.y - 1}, {cell.x, cell.y + 1}, {cell.x - 1, cell.y}, {cell.x + 1, cell.y}};
    for (const auto& c : candidates) {
        if (canMoveAtCoord(c))
            result.push_back(c);
    }
    return result;
}

bool PathFinding::mayReach(int fromPadded, int toPadded) {
    if (regionsStale_) {
        labelRegions();
        deadEnds_.forget(walkable_.size());
        searchesOnGrid_ = 0;
    }
    // Finding the dead ends costs a good part of what labelling the regions costs; a grid that
    // changes again after a search or two would not repay it.
    if (searchesOnGrid_ < kSearchesBeforeDeadEnds && ++searchesOnGrid_ == kSearchesBeforeDeadEnds)
        deadEnds_.build(walkable_, paddedWidth_);
    const int target = region_[static_cast<std::size_t>(toPadded)];
    if (walkableAt(fromPadded))
        return region_[static_cast<std::size_t>(fromPadded)] == target;
    // A blocked start is left through its walkable neighbours.
    const int offsets[4] = {-paddedWidth_, paddedWidth_, -1, 1};
    for (int offset : offsets) {
        const int n = fromPadded + offset;
        if (walkableAt(n) && region_[static_cast<std::size_t>(n)] == target)
            return true;
    }
    return false;
}

int PathFinding::search(int start, int target) {
    if (!mayReach(start, target))
        return kNone;
    if (searchStateStale_)
        prepareSearchState();

    if (searchCount_ >= (kBlockedStamp - 3) / 4)
        resetStamps();
    ++searchCount_;
    const auto unvisitedBelow = static_cast<Stamp>(4 * searchCount_);
    Stamp openNear = unvisitedBelow;
    auto openFar = static_cast<Stamp>(unvisitedBelow + 1);
    const auto closed = static_cast<Stamp>(unvisitedBelow + 2);

    // Indices as wide as pointers: no widening on every access.
    const std::ptrdiff_t pw = paddedWidth_;
    const std::ptrdiff_t goal = target;
    const std::ptrdiff_t goalColumn = goal % pw;
    Stamp* const stamps = stamps_.data();
    int* const parents = parents_.data();
    const DeadEnds::Side* const sides = deadEnds_.sides();
    // Each stack starts with the sentinel: reaching it means the stack is spent, which
    // spares comparing the top with the bottom on every step.
    nearStack_[0] = farStack_[0] = {kSentinel, 0};
    OpenEntry* nearTop = nearStack_.data() + 1;
    OpenEntry* farTop = farStack_.data() + 1;
    lastRaises_ = 0;

    // A move towards the target keeps F and goes on the near stack; one away from it adds 2
    // and goes on the far stack. Only a move towards can improve a cell already open, and
    // only one waiting on the far stack.
    auto visit = [&](std::ptrdiff_t n, int column, int parent, bool nearer,
                     DeadEnds::Side hangingOffParent) {
        const Stamp stamp = stamps[n];
        if (stamp >= closed)
            return;  // closed or blocked
        if (sides[n] == hangingOffParent && !deadEnds_.treeHolds(n, goal))
            return;
        if (nearer) {
            if (stamp == openNear)
                return;
            stamps[n] = openNear;
            parents[n] = parent;
            *nearTop++ = {static_cast<int>(n), column};
        } else {
            if (stamp >= unvisitedBelow)
                return;
            stamps[n] = openFar;
            parents[n] = parent;
            *farTop++ = {static_cast<int>(n), column};
        }
    };

    // The start is expanded first and never waits on a stack. A blocked start keeps its
    // blocked stamp: nothing can step onto it anyway.
    if (stamps[start] != kBlockedStamp)
        stamps[start] = closed;
    std::ptrdiff_t current = start;
    int column = static_cast<int>(current % pw);
    for (;;) {
        const std::ptrdiff_t rowStart = current - column;
        const int parent = static_cast<int>(current);
        visit(current - pw, column, parent, goal < rowStart, DeadEnds::kHangsBelow);
        visit(current + pw, column, parent, goal >= rowStart + pw, DeadEnds::kHangsAbove);
        visit(current - 1, column - 1, parent, goalColumn < column, DeadEnds::kHangsRight);
        visit(current + 1, column + 1, parent, goalColumn > column, DeadEnds::kHangsLeft);

        // Next: the newest live entry of the lowest F.
        OpenEntry next;
        for (;;) {
            next = *--nearTop;
            if (stamps[next.cell] == closed)
                continue;
            if (next.cell != kSentinel)
                break;
            // The near stack is spent: the far one becomes the near one, unless it holds
            // nothing but its sentinel.
            ++nearTop;
            if (farTop[-1].cell == kSentinel)
                return kNone;
            std::swap(nearTop, farTop);
            std::swap(openNear, openFar);
            ++lastRaises_;
        }
        stamps[next.cell] = closed;
        if (next.cell == target)
            return target;
        current = next.cell;
        column = next.column;
    }
}

std::vector<eng::Vec2> PathFinding::getShortestPath(eng::Vec2 from, eng::Vec2 to) {
    if (from == to || !canMoveAtCoord(to))
        return {};
    const int start = paddedIndex(from);
    // Farther out than one cell, the start has no cell of the map next to it.
    if (start == kNone)
        return {};
    const int target = paddedIndex(to);
    int step = search(start, target);
    if (step == kNone)
        return {};
    // F started at the estimate from the start and rose by 2 each time the stacks swapped;
    // at the target it is the number of moves. The cells follow from the target's by single
    // moves back towards the parents, written from the end of the route.
    const int pw = paddedWidth_;
    const int estimate = std::abs(target % pw - start % pw) + std::abs(target / pw - start / pw);
    const auto moves = static_cast<std::size_t>(estimate + 2 * lastRaises_);
    std::vector<eng::Vec2> route(moves + 1);
    route[0] = from;
    // Only the parents form a chain of dependent loads; the coordinates follow beside it.
    int x = step % pw - kPad, y = step / pw - kPad;
    const int* const parents = parents_.data();
    for (std::size_t i = moves; i > 0; --i) {
        route[i] = eng::Vec2(static_cast<float>(x), static_cast<float>(y));
        const int parent = parents[step];
        const int d = parent - step;  // -1 or 1 sideways, -pw or pw up or down
        x += (d == 1 || d == -1) ? d : 0;
        y += (d > 1) - (d < -1);
        step = parent;
    }
    assert(step == start);
    return route;
}

std::vector<eng::Vec2> PathFinding::getShortestPath_DoubleSize(eng::Vec2 from, eng::Vec2 to) {
    std::vector<eng::Vec2> route = getShortestPath(from, to);
    // Walked from the target back, as the shift of a point depends on the move into it.
    for (std::size_t i = route.size(); i-- > 1;) {
        const eng::Vec2 cell = route[i];
        const eng::Vec2 d = cell - route[i - 1];
        eng::Vec2 point = cell;
        if (d.x == 0.0f) {
            if (canMoveAtCoord({cell.x - 1, cell.y}))
                point.x -= 0.5f;
            if (canMoveAtCoord({cell.x + 1, cell.y}))
                point.x += 0.5f;
        }
        if (d.y == 0.0f) {
            if (canMoveAtCoord({cell.x, cell.y + 1}))
                point.y += 0.5f;
            if (canMoveAtCoord({cell.x, cell.y - 1}))
                point.y -= 0.5f;
        }
        route[i] = point;
    }
    return route;
}

}  // namespace pathfinding
