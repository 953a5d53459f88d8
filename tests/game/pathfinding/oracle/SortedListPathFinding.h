/*
 * Finds shortest routes on a grid where 0 is walkable, moving one cell up, down, left or right. A
 * map is set first; either route method then runs the same search, follows the parent pointers
 * back from the target and clears the lists. The open and closed lists hold plain pointers to
 * steps owned by one vector, so a route must be read out before that vector is cleared. Both route
 * methods return an empty route when the search finds none.
 */
#pragma once

// The reference A*: a sorted open list kept in order by linear insertion and linear
// membership scans, step for step as the game's route finder is defined. Test and benchmark
// code compare the fast finder against it; it is not meant for the game.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace pathfinding::oracle {

// One visited cell with its cost so far, its estimate to the target and the step it was reached
// from. The total is computed on demand, so changing either score of a step in the open list
// breaks that list's order until the step is inserted again.
class ShortestPathStep {
  public:
    ShortestPathStep() = default;
    explicit ShortestPathStep(eng::Vec2 position) { init(position); }

    bool init(eng::Vec2 position) {
        position_ = position;
        return true;
    }
    eng::Vec2 getPosition() const { return position_; }
    void setPosition(eng::Vec2 p) { position_ = p; }
    int getGScore() const { return gScore_; }
    void setGScore(int g) { gScore_ = g; }
    int getHScore() const { return hScore_; }
    void setHScore(int h) { hScore_ = h; }
    int getFScore() const { return gScore_ + hScore_; }
    ShortestPathStep* getParent() const { return parent_; }
    void setParent(ShortestPathStep* p) { parent_ = p; }

  private:
    eng::Vec2 position_;
    int gScore_ = 0;
    int hScore_ = 0;
    // Not owned, and null for the start step, which is what ends the walk back along a route.
    ShortestPathStep* parent_ = nullptr;
};

class SortedListPathFinding {
  public:
    using Map = std::vector<std::vector<int>>;
    using StepList = std::vector<ShortestPathStep*>;

    // Copies the rows, indexed by y and then x. The width comes from the first row alone, and an
    // empty map gets size 0, so no coordinate is valid in it.
    void setupMap(const Map& rows) {
        map_ = rows;
        height_ = static_cast<float>(map_.size());
        width_ = map_.empty() ? 0.0f : static_cast<float>(map_[0].size());
    }

    bool isValidCoord(eng::Vec2 c) const {
        return c.x >= 0 && c.x < width_ && c.y >= 0 && c.y < height_;
    }
    bool canMoveAtCoord(eng::Vec2 c) const {
        // The range check comes first because the casts below need values that are not negative.
        // Fractions are cut off, so x 1.5 reads column 1. A row shorter than the first counts as
        // blocked beyond its end.
        if (!isValidCoord(c))
            return false;
        const auto& row = map_[static_cast<std::size_t>(c.y)];
        const auto x = static_cast<std::size_t>(c.x);
        return x < row.size() && row[x] == 0;
    }
    // Distance along the axes: from (1, 1) to (4, 3) gives 3 + 2 = 5. With four directions and a
    // cost of 1 per move it never exceeds the true distance, which keeps the routes shortest.
    static int computeHScore(eng::Vec2 from, eng::Vec2 to) {
        return std::abs(static_cast<int>(to.x - from.x)) +
               std::abs(static_cast<int>(to.y - from.y));
    }
    static int computeCostToMove(eng::Vec2, eng::Vec2) { return 1; }

    void insertToOpenStep(ShortestPathStep* step) {
        const int f = step->getFScore();
        // Stops at the first step whose total is not smaller, so a new step goes in front of its
        // equals: 7 put into 5, 7, 9 lands before the old 7. The newest of equal steps is
        // therefore expanded first.
        auto it = openSteps_.begin();
        while (it != openSteps_.end() && (*it)->getFScore() < f) ++it;
        openSteps_.insert(it, step);
    }

    std::vector<eng::Vec2> getNearbyTileCoord(eng::Vec2 c) const {
        std::vector<eng::Vec2> result;
        // The order is part of the result: together with the tie rule of the open list it decides
        // which of several equally short routes is returned.
        const eng::Vec2 candidates[4] = {
            {c.x, c.y - 1}, {c.x, c.y + 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
        for (const auto& n : candidates) {
            if (canMoveAtCoord(n))
                result.push_back(n);
        }
        return result;
    }

    static StepList::iterator getIte(StepList& list, eng::Vec2 position) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->getPosition() == position)
                return it;
        }
        return list.end();
    }

    std::vector<eng::Vec2> getShortestPath(eng::Vec2 from, eng::Vec2 to) {
        // The result points into allSteps_, so the route is copied out before clearLists can free
        // the steps. It runs from start to target, both included.
        const ShortestPathStep* last = search(from, to);
        std::vector<eng::Vec2> route;
        for (const ShortestPathStep* s = last; s; s = s->getParent())
            route.insert(route.begin(), s->getPosition());
        clearLists(last != nullptr);
        return route;
    }

    std::vector<eng::Vec2> getShortestPath_DoubleSize(eng::Vec2 from, eng::Vec2 to) {
        const ShortestPathStep* last = search(from, to);
        std::vector<eng::Vec2> points;
        for (const ShortestPathStep* s = last; s; s = s->getParent()) {
            eng::Vec2 p = s->getPosition();
            if (const ShortestPathStep* parent = s->getParent()) {
                const eng::Vec2 cell = s->getPosition();
                const eng::Vec2 d = cell - parent->getPosition();
                // A vertical move shifts the point half a cell towards each walkable side, and two
                // open sides cancel out. For cell (3, 2) reached from (3, 1), with the left side
                // open and the right blocked, x becomes 2.5. Horizontal moves do the same with y
                // below. The start has no parent and keeps its place.
                if (d.x == 0) {
                    if (canMoveAtCoord({cell.x - 1, cell.y}))
                        p.x -= 0.5f;
                    if (canMoveAtCoord({cell.x + 1, cell.y}))
                        p.x += 0.5f;
                }
                if (d.y == 0) {
                    if (canMoveAtCoord({cell.x, cell.y + 1}))
                        p.y += 0.5f;
                    if (canMoveAtCoord({cell.x, cell.y - 1}))
                        p.y -= 0.5f;
                }
            }
            points.push_back(p);
        }
        // The points were gathered from the target backwards, so they are reversed here.
        std::vector<eng::Vec2> route(points.rbegin(), points.rend());
        clearLists(last != nullptr);
        return route;
    }

    // How often a step already in the open list got a shorter route: lets the tests prove they
    // reach that branch.
    long improvedSteps() const { return improvedSteps_; }
    // Steps the last search took off the open list: the benchmarks' measure of its work.
    std::size_t lastExpansions() const { return lastExpansions_; }

  private:
    // The target step, or null without a route. Steps stay owned by allSteps_.
    const ShortestPathStep* search(eng::Vec2 from, eng::Vec2 to) {
        // Reset before the early return, so a refused search reports no work.
        lastExpansions_ = 0;
        // A start equal to the target counts as no route. Only the target is tested for being
        // walkable; the start is taken as it is.
        if (from == to || !isValidCoord(to) || !canMoveAtCoord(to))
            return nullptr;
        // Drops the steps that a failed search has left behind, so its closed cells cannot block
        // this one.
        clearLists(true);
        insertToOpenStep(newStep(from));
        while (!openSteps_.empty()) {
            ShortestPathStep* current = openSteps_.front();
            closedSteps_.push_back(current);
            openSteps_.erase(openSteps_.begin());
            // Counts the target too, since it is closed before the test that ends the search.
            lastExpansions_ = closedSteps_.size();
            if (current->getPosition() == to)
                return current;
            for (eng::Vec2 cell : getNearbyTileCoord(current->getPosition())) {
                if (getIte(closedSteps_, cell) != closedSteps_.end())
                    continue;
                const int cost = computeCostToMove(current->getPosition(), cell);
                auto open = getIte(openSteps_, cell);
                if (open == openSteps_.end()) {
                    ShortestPathStep* step = newStep(cell);
                    step->setParent(current);
                    step->setGScore(current->getGScore() + cost);
                    step->setHScore(computeHScore(cell, to));
                    insertToOpenStep(step);
                } else if (current->getGScore() + cost < (*open)->getGScore()) {
                    // The pointer is saved first because erasing invalidates the iterator. The
                    // lower cost changes the total, say from 6 + 3 to 4 + 3, so the step must be
                    // taken out and inserted again to keep the list sorted.
                    ShortestPathStep* step = *open;
                    step->setGScore(current->getGScore() + cost);
                    step->setParent(current);
                    openSteps_.erase(open);
                    insertToOpenStep(step);
                    ++improvedSteps_;
                }
            }
        }
        return nullptr;
    }

    ShortestPathStep* newStep(eng::Vec2 position) {
        // Each step has its own allocation, so pointers in the lists and between steps stay valid
        // when this vector grows.
        allSteps_.push_back(std::make_unique<ShortestPathStep>(position));
        return allSteps_.back().get();
    }

    // A failed search keeps its closed list until the next search, as the original does.
    void clearLists(bool everything) {
        openSteps_.clear();
        if (everything) {
            // Closed list and steps go together, because freeing the steps alone would leave the
            // closed list with dangling pointers.
            closedSteps_.clear();
            allSteps_.clear();
        }
    }

    Map map_;
    float width_ = 0;
    float height_ = 0;
    StepList openSteps_;
    StepList closedSteps_;
    std::vector<std::unique_ptr<ShortestPathStep>> allSteps_;
    // Adds up over all searches of this object, unlike the expansion count, which starts again
    // with each one.
    long improvedSteps_ = 0;
    std::size_t lastExpansions_ = 0;
};

}  // namespace pathfinding::oracle
