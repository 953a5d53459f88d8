#pragma once

// Shortest 4-connected routes on a grid of walkable (0) and blocked (non-zero) cells.
//
// The routes are those of a textbook A* whose open list is kept sorted by F with a new step
// placed ahead of the steps of equal F, with neighbours tried up, down, left, right (in row
// terms). That order decides which of several equally short routes comes out, and enemies'
// chase routes depend on it, so the fast structures below reproduce it exactly:
//  - per-cell state lives in flat arrays reused between searches, a generation stamp telling
//    stale entries from live ones;
//  - with unit costs and the Manhattan estimate, a step towards the target keeps F and a
//    step away from it adds 2, so the open cells only ever have the lowest F or that plus 2,
//    and "ahead of equal F" makes each a last-in-first-out stack: two stacks are the whole
//    open list;
//  - the 4-connected regions of the grid are labelled, so a target that cannot be reached
//    is answered without searching. Labelling waits for the first search after the grid
//    changed: setupMap, called on the main thread whenever furniture moves, only copies the
//    cells that differ;
//  - the dead ends of the grid (DeadEnds.h) are found on its third search, and from then on
//    a search does not step into a dead end that does not hold its target: in a maze that
//    is most of the work, and no route or tie changes.
//
// Cell coordinates are whole numbers held in floats: x is the column, y the row of the map.
// Not thread-safe: the caller serialises setupMap and the searches.

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/pathfinding/DeadEnds.h"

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
    // |trunc(to.x - from.x)| + |trunc(to.y - from.y)|; the largest int when that does not
    // fit or a coordinate is no number.
    static int computeHScore(eng::Vec2 from, eng::Vec2 to);
    static int computeCostToMove(eng::Vec2, eng::Vec2) { return 1; }
    // Valid walkable neighbours in search order: up, down, left, right.
    std::vector<eng::Vec2> getNearbyTileCoord(eng::Vec2 cell) const;

    // Cells from `from` to `to`, both included; empty when from == to, when `to` is outside
    // the map or blocked, or when no route exists. `from` itself may be blocked or one cell
    // outside the map; a start that is no number, or farther out, has no route.
    std::vector<eng::Vec2> getShortestPath(eng::Vec2 from, eng::Vec2 to);
    // The same route for an agent two cells wide: every point but the start is shifted half a
    // cell away from a blocked side of the corridor.
    std::vector<eng::Vec2> getShortestPath_DoubleSize(eng::Vec2 from, eng::Vec2 to);

  private:
    PathFinding() = default;

    // 16 bits keep the stamps of a 100 x 100 map in the first-level cache; they are
    // renewed every 16,000 searches.
    using Stamp = std::uint16_t;

    static constexpr int kNone = -1;
    // The corner of the outer ring of blocked cells: no neighbour of any cell searched, so
    // it can mark the bottom of the open stacks.
    static constexpr int kSentinel = 0;
    // Stamp of a blocked cell: above every open or closed stamp, so one comparison skips
    // blocked and closed cells alike.
    static constexpr Stamp kBlockedStamp = 0xFFFF;

    // An open cell waiting on one of the two stacks, with its column: whether a move gets
    // nearer the target is a comparison of columns or of row starts, never a division.
    struct OpenEntry {
        int cell;
        int column;
    };

    // Padded index of a cell: the grid carries rings of blocked cells so that neighbour
    // tests need no bounds checks. kNone when the cell lies outside the rings.
    int paddedIndex(eng::Vec2 cell) const;
    bool walkableAt(int padded) const { return walkable_[static_cast<std::size_t>(padded)] != 0; }
    void rebuild();
    // Sizes and clears the per-cell search state for the current grid.
    void prepareSearchState();
    bool copyChangedCells(const Map& rows);
    void setWalkable(int padded, bool walkable);
    void labelRegions();
    void resetStamps();
    bool mayReach(int fromPadded, int toPadded);
    // Runs the search between padded cells; the target when reached, else kNone.
    int search(int start, int target);

    Map map_;
    eng::Size mapSize_;
    int width_ = 0;
    int height_ = 0;
    int paddedWidth_ = 2;
    std::vector<std::uint8_t> walkable_;  // padded, 1 = walkable
    std::vector<int> region_;             // padded, label of a walkable cell, kNone otherwise
    bool regionsStale_ = true;
    // Found on the grid's third search; the first two search without skipping dead ends.
    static constexpr int kSearchesBeforeDeadEnds = 3;
    DeadEnds deadEnds_;
    int searchesOnGrid_ = 0;

    // Per padded cell. The stamps are read for every neighbour tried, so they are kept apart
    // from the parents, which only the steps actually taken write.
    // Below 4 * search number: unvisited; then open near (F lowest or lowest + 2, which of
    // the two flips as the stacks swap), open far, closed.
    // Made by the first search after the grid was rebuilt: a finder that only holds a grid
    // (the world's own, beside the path worker's) never pays for them.
    bool searchStateStale_ = true;
    std::vector<Stamp> stamps_;
    std::vector<int> parents_;
    std::uint32_t searchCount_ = 0;
    // How often the lowest F rose by 2 in the last search that reached its target.
    int lastRaises_ = 0;
    // The two stacks of open cells, newest on top. A cell improved from the far stack to the
    // near one leaves its far entry behind; it is closed by the time that entry comes up,
    // which is how it is skipped.
    std::vector<OpenEntry> nearStack_;
    std::vector<OpenEntry> farStack_;
};

}  // namespace pathfinding
