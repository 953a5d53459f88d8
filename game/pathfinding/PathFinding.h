#pragma once

// Shortest 4-connected routes on a grid of walkable (0) and blocked (non-zero) cells.
//
// The routes are those of a textbook A* whose open list is kept sorted by F with a new step
// placed ahead of the steps of equal F, with neighbours tried up, down, left, right (in row
// terms). That order decides which of several equally short routes comes out, and enemies'
// chase routes depend on it, so the fast structures below reproduce it exactly:
//  - per-cell nodes live in flat arrays reused between searches, a generation stamp telling
//    stale entries from live ones;
//  - with unit costs and the Manhattan estimate, F only takes whole values, and "ahead of
//    equal F" makes each F group a last-in-first-out stack, so the open list is a bucket
//    queue of one stack per F;
//  - setupMap labels the 4-connected components, so a target that cannot be reached is
//    answered without searching.
//
// Cell coordinates are whole numbers held in floats: x is the column, y the row of the map.
// Not thread-safe: the caller serialises setupMap and the searches.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace pathfinding {

class PathFinding : public eng::Ref {
  public:
    using Map = std::vector<std::vector<int>>;

    // Autoreleased; never null.
    static PathFinding* create();
    bool init() { return true; }

    // Copies the rows (row y, entry x). Width is the length of row 0; entries missing from a
    // shorter row count as blocked.
    void setupMap(const Map& rows);
    const Map& getMap() const { return map_; }
    // Width and height in cells.
    eng::Size getMapSize() const { return mapSize_; }

    bool isValidCoord(eng::Vec2 cell) const;
    // Cells outside the map are blocked.
    bool canMoveAtCoord(eng::Vec2 cell) const;
    static int computeHScore(eng::Vec2 from, eng::Vec2 to);
    static int computeCostToMove(eng::Vec2, eng::Vec2) { return 1; }
    // Valid walkable neighbours in search order: up, down, left, right.
    std::vector<eng::Vec2> getNearbyTileCoord(eng::Vec2 cell) const;

    // Cells from `from` to `to`, both included; empty when from == to, when `to` is outside
    // the map or blocked, or when no route exists. `from` itself may be blocked.
    std::vector<eng::Vec2> getShortestPath(eng::Vec2 from, eng::Vec2 to);
    // The same route for an agent two cells wide: every point but the start is shifted half a
    // cell away from a blocked side of the corridor.
    std::vector<eng::Vec2> getShortestPath_DoubleSize(eng::Vec2 from, eng::Vec2 to);

  private:
    PathFinding() = default;

    static constexpr int kNone = -1;
    // Parent of the steps next to the start; the start itself need not be a cell of the grid.
    static constexpr int kStartParent = -2;
    // Stamp of a blocked cell: above every open or closed stamp, so one comparison skips
    // blocked and closed cells alike.
    static constexpr std::uint32_t kBlockedStamp = 0xFFFFFFFFu;

    struct Node {
        // 2 * search number while open, one more once closed; older values mean unvisited.
        std::uint32_t stamp = 0;
        int g = 0;
        int f = 0;  // the F of the node's live bucket entry
        int parent = kNone;
    };

    // Padded index of a cell: the grid carries rings of blocked cells so that neighbour
    // tests need no bounds checks. kNone when the cell lies outside the rings.
    int paddedIndex(eng::Vec2 cell) const;
    bool walkableAt(int padded) const { return walkable_[static_cast<std::size_t>(padded)] != 0; }
    void labelComponents();
    void resetNodes();
    bool mayReach(int fromPadded, int toPadded) const;
    // Runs the search; the padded index of the target when reached, else kNone.
    int search(eng::Vec2 from, eng::Vec2 to);
    eng::Vec2 cellOf(int padded) const;

    Map map_;
    eng::Size mapSize_;
    int width_ = 0;
    int height_ = 0;
    int paddedWidth_ = 2;
    std::vector<std::uint8_t> walkable_;  // padded, 1 = walkable
    std::vector<int> component_;          // padded, label of a walkable cell, kNone otherwise

    std::vector<Node> nodes_;  // padded
    std::uint32_t searchCount_ = 0;
    // Per F, a stack of open cells, newest on top. An improved cell is pushed again on top
    // of its new F; its old entry stays behind and is skipped when met (an improvement
    // always lowers F, so an entry is live only while its cell is open with that F).
    std::vector<std::vector<int>> buckets_;
    int usedBucketsLow_ = 0;
    int usedBucketsHigh_ = -1;
    std::vector<int> routeScratch_;
};

}  // namespace pathfinding
