#include "game/pathfinding/DeadEnds.h"

namespace pathfinding {

void DeadEnds::build(const std::vector<std::uint8_t>& walkable, int width) {
    peel(walkable, width);
    number(width);
}

// Cells whose walkable neighbours, not yet peeled, number at most one are peeled, in the
// order kept in order_: a cell comes after every cell that hangs off it. Blocked cells count
// as peeled from the start. Whether a cell is walkable or peelable follows no pattern, so the
// tests are written without branches where they can be.
void DeadEnds::peel(const std::vector<std::uint8_t>& walkable, int width) {
    const std::size_t count = walkable.size();
    sides_.assign(count, kNotHanging);
    degree_.assign(count, kPeeled);
    order_.resize(count);
    int* const order = order_.data();
    std::size_t ordered = 0;
    // The outer ring is blocked, so the neighbours of every walkable cell lie inside the grid.
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t cell = w; cell + w < count; ++cell) {
        const int degree =
            walkable[cell - w] + walkable[cell + w] + walkable[cell - 1] + walkable[cell + 1];
        if (walkable[cell])
            degree_[cell] = static_cast<std::uint8_t>(degree);
        order[ordered] = static_cast<int>(cell);
        ordered += walkable[cell] & (degree <= 1);
    }
    const std::ptrdiff_t offsets[] = {-width, width, -1, 1};
    const Side sideOf[] = {kHangsAbove, kHangsBelow, kHangsLeft, kHangsRight};
    for (std::size_t i = 0; i < ordered; ++i) {
        const auto cell = static_cast<std::size_t>(order[i]);
        degree_[cell] = kPeeled;
        // At most one neighbour is left: the cell hangs off it. With none left, the cell was
        // the last of a tree-shaped region and hangs off nothing.
        unsigned left = 0;
        for (unsigned k = 0; k < 4; ++k)
            left |= static_cast<unsigned>(degree_[cell + static_cast<std::size_t>(offsets[k])] !=
                                          kPeeled)
                    << k;
        if (left == 0)
            continue;
        const auto k = static_cast<unsigned>(__builtin_ctz(left));
        sides_[cell] = sideOf[k];
        const std::size_t next = cell + static_cast<std::size_t>(offsets[k]);
        order[ordered] = static_cast<int>(next);
        ordered += --degree_[next] == 1;
    }
    order_.resize(ordered);
}

// Numbers the cells of each tree so that a cell's tree is a run of numbers starting at its
// own: the sizes of the trees are summed in peeling order, children first, and the numbers
// handed out in the reverse order, parents first. Cells that hang off nothing peeled (the
// rest of the grid) get -1, which lies in no tree.
void DeadEnds::number(int width) {
    const std::size_t count = sides_.size();
    spans_.assign(count, Span{-1, -1});
    const int offsets[] = {0, -width, width, -1, 1};                         // by side
    for (int cell : order_) spans_[static_cast<std::size_t>(cell)].end = 1;  // sizes, for now
    for (int cell : order_) {
        const Side side = sides_[static_cast<std::size_t>(cell)];
        const auto parent = static_cast<std::size_t>(cell + offsets[side]);
        if (side != kNotHanging && degree_[parent] == kPeeled)
            spans_[parent].end += spans_[static_cast<std::size_t>(cell)].end;
    }
    // The next free number below each cell, for its children.
    nextFree_.resize(count);
    int numbered = 0;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const auto cell = static_cast<std::size_t>(*it);
        const Side side = sides_[cell];
        const auto parent = static_cast<std::size_t>(static_cast<int>(cell) + offsets[side]);
        Span& span = spans_[cell];
        const int size = span.end;
        if (side != kNotHanging && degree_[parent] == kPeeled) {
            span.begin = nextFree_[parent];
            nextFree_[parent] += size;
        } else {
            span.begin = numbered;
            numbered += size;
        }
        span.end = span.begin + size;
        nextFree_[cell] = span.begin + 1;
    }
}

}  // namespace pathfinding
