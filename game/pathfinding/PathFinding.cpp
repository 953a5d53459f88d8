#include "game/pathfinding/PathFinding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    if (&rows != &map_)
        map_ = rows;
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
    labelComponents();

    nodes_.assign(cellCount, Node{});
    resetNodes();
    // F = g + h never exceeds the cell count (longest route) plus the largest estimate.
    buckets_.resize(cellCount + static_cast<std::size_t>(paddedWidth_ + paddedHeight));
    for (auto& bucket : buckets_) bucket.clear();
    usedBucketsLow_ = 0;
    usedBucketsHigh_ = -1;
}

void PathFinding::resetNodes() {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        nodes_[i].stamp = walkable_[i] ? 0u : kBlockedStamp;
    searchCount_ = 0;
}

void PathFinding::labelComponents() {
    component_.assign(walkable_.size(), kNone);
    std::vector<int> stack;
    int label = 0;
    const int offsets[4] = {-paddedWidth_, paddedWidth_, -1, 1};
    for (std::size_t seed = 0; seed < walkable_.size(); ++seed) {
        if (!walkable_[seed] || component_[seed] != kNone)
            continue;
        component_[seed] = label;
        stack.push_back(static_cast<int>(seed));
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            for (int offset : offsets) {
                const int n = cell + offset;
                if (walkableAt(n) && component_[static_cast<std::size_t>(n)] == kNone) {
                    component_[static_cast<std::size_t>(n)] = label;
                    stack.push_back(n);
                }
            }
        }
        ++label;
    }
}

int PathFinding::paddedIndex(eng::Vec2 cell) const {
    const int x = static_cast<int>(std::floor(cell.x));
    const int y = static_cast<int>(std::floor(cell.y));
    if (x < -1 || y < -1 || x > width_ || y > height_)
        return kNone;
    return (y + kPad) * paddedWidth_ + x + kPad;
}

eng::Vec2 PathFinding::cellOf(int padded) const {
    return eng::Vec2(static_cast<float>(padded % paddedWidth_ - kPad),
                     static_cast<float>(padded / paddedWidth_ - kPad));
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
    return std::abs(static_cast<int>(to.x - from.x)) + std::abs(static_cast<int>(to.y - from.y));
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

bool PathFinding::mayReach(int fromPadded, int toPadded) const {
    const int target = component_[static_cast<std::size_t>(toPadded)];
    if (walkableAt(fromPadded))
        return component_[static_cast<std::size_t>(fromPadded)] == target;
    // A blocked start is left through its walkable neighbours.
    const int offsets[4] = {-paddedWidth_, paddedWidth_, -1, 1};
    for (int offset : offsets) {
        const int n = fromPadded + offset;
        if (walkableAt(n) && component_[static_cast<std::size_t>(n)] == target)
            return true;
    }
    return false;
}

int PathFinding::search(eng::Vec2 from, eng::Vec2 to) {
    const int start = paddedIndex(from);
    // Farther out than one cell, the start has no cell of the map next to it.
    if (start == kNone)
        return kNone;
    const int target = paddedIndex(to);
    if (!mayReach(start, target))
        return kNone;

    if (searchCount_ >= (kBlockedStamp - 1) / 2)
        resetNodes();
    ++searchCount_;
    const std::uint32_t open = 2 * searchCount_;
    const std::uint32_t closed = open + 1;
    for (int f = usedBucketsLow_; f <= usedBucketsHigh_; ++f)
        buckets_[static_cast<std::size_t>(f)].clear();
    int lowest = static_cast<int>(buckets_.size());
    int highest = -1;
    int openCount = 0;

    const int pw = paddedWidth_;
    const int tx = target % pw;
    const int ty = target / pw;
    const int offsets[4] = {-pw, pw, -1, 1};
    const int dxs[4] = {0, 0, -1, 1};
    const int dys[4] = {-1, 1, 0, 0};

    // The start step has F 0 and is expanded first, so it never waits in a bucket. A blocked
    // start keeps its blocked stamp: nothing can step onto it anyway.
    Node* nodes = nodes_.data();
    if (nodes[start].stamp != kBlockedStamp)
        nodes[start].stamp = closed;
    int current = start;
    int currentG = 0;
    int currentParent = kStartParent;
    for (;;) {
        const int cx = current % pw;
        const int cy = current / pw;
        const int g = currentG + 1;
        for (int k = 0; k < 4; ++k) {
            const int n = current + offsets[k];
            Node& node = nodes[n];
            if (node.stamp > open)
                continue;  // blocked or closed
            if (node.stamp == open) {
                if (g >= node.g)
                    continue;
            } else {
                node.stamp = open;
                ++openCount;
            }
            const int f = g + std::abs(tx - (cx + dxs[k])) + std::abs(ty - (cy + dys[k]));
            node.g = g;
            node.f = f;
            node.parent = currentParent;
            buckets_[static_cast<std::size_t>(f)].push_back(n);
            lowest = std::min(lowest, f);
            highest = std::max(highest, f);
        }
        // Next: the newest live entry of the lowest F.
        int next = kNone;
        while (openCount > 0) {
            auto& bucket = buckets_[static_cast<std::size_t>(lowest)];
            if (bucket.empty()) {
                ++lowest;
                continue;
            }
            const int candidate = bucket.back();
            bucket.pop_back();
            const Node& node = nodes[candidate];
            if (node.stamp == open && node.f == lowest) {
                next = candidate;
                break;
            }
        }
        if (next == kNone) {
            usedBucketsLow_ = lowest;
            usedBucketsHigh_ = highest;
            return kNone;
        }
        --openCount;
        Node& node = nodes[next];
        node.stamp = closed;
        if (next == target) {
            usedBucketsLow_ = lowest;
            usedBucketsHigh_ = highest;
            return target;
        }
        current = next;
        currentG = node.g;
        currentParent = next;
    }
}

std::vector<eng::Vec2> PathFinding::getShortestPath(eng::Vec2 from, eng::Vec2 to) {
    if (from == to || !canMoveAtCoord(to))
        return {};
    int step = search(from, to);
    if (step == kNone)
        return {};
    routeScratch_.clear();
    for (; step != kStartParent; step = nodes_[static_cast<std::size_t>(step)].parent)
        routeScratch_.push_back(step);
    std::vector<eng::Vec2> route;
    route.reserve(routeScratch_.size() + 1);
    route.push_back(from);
    for (auto it = routeScratch_.rbegin(); it != routeScratch_.rend(); ++it)
        route.push_back(cellOf(*it));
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
