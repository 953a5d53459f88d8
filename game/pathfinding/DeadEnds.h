#pragma once

// The dead ends of a 4-connected grid: the cells that peel away when cells with at most one
// walkable neighbour are removed again and again. Each such cell hangs off the one neighbour
// it still had when it was removed, so the dead ends form trees hanging off the rest of the
// grid (or a whole tree-shaped region, down to its last cell), and a tree is entered only
// through the cell it hangs off.
//
// A search that steps from a cell into a tree hanging off it and does not hold the target
// can skip the tree: nothing in it leads anywhere else, so neither the routes nor the order
// in which the other cells are taken change. In a maze this is most of the maze.

#include <cstdint>
#include <vector>

namespace pathfinding {

class DeadEnds {
  public:
    // Where the cell a dead end hangs off lies; kNotHanging for every other cell.
    enum Side : std::uint8_t { kNotHanging, kHangsAbove, kHangsBelow, kHangsLeft, kHangsRight };

    // `walkable` is a padded grid, `width` cells a row, whose outer ring is blocked.
    void build(const std::vector<std::uint8_t>& walkable, int width);
    // No dead ends known: every cell of a grid of `count` cells is taken as not hanging.
    void forget(std::size_t count) { sides_.assign(count, kNotHanging); }

    const Side* sides() const { return sides_.data(); }
    // Whether `cell`, hanging off a neighbour, has `target` in its tree (itself included).
    bool treeHolds(std::ptrdiff_t cell, std::ptrdiff_t target) const {
        const Span span = spans_[static_cast<std::size_t>(cell)];
        const int at = spans_[static_cast<std::size_t>(target)].begin;
        return at >= span.begin && at < span.end;
    }

  private:
    // A cell's tree holds the numbers from the cell's own up to `end`.
    struct Span {
        int begin;
        int end;
    };
    static constexpr std::uint8_t kPeeled = 0xFF;

    void peel(const std::vector<std::uint8_t>& walkable, int width);
    void number(int width);

    std::vector<Side> sides_;
    std::vector<Span> spans_;
    // Kept between builds to spare the allocations.
    std::vector<std::uint8_t> degree_;  // walkable neighbours not yet peeled, or kPeeled
    std::vector<int> order_;            // the peeled cells, in peeling order
    std::vector<int> nextFree_;
};

}  // namespace pathfinding
