/*
 * Copies the rectangles of the props and trap doors once, then answers hit tests from the copies.
 * The constructor sorts the props into a grid of square buckets laid out as two flat lists,
 * starts_ and members_. hitsProp finds the point's bucket through bucketOf and tests the props
 * listed there, after those that could not be bucketed. Nothing is updated later, so a world that
 * has moved needs a new snapshot.
 */
#include "game/autopilot/ObstacleSnapshot.h"

#include <algorithm>
#include <cmath>

#include "game/actors/CollisableSprite.h"
#include "game/actors/GoalSprite.h"
#include "game/world/GameWorldNode.h"

namespace autopilot {

namespace {

// A power of two, so that a coordinate's bucket is its exact quotient rounded down: a point
// inside a rectangle then always falls in one of the buckets the rectangle spans.
constexpr float kBucket = 32.0f;
// Buckets a side of the area at most; props beyond it are tested everywhere.
constexpr float kMaxBuckets = 4096.0f;

// A range of bucket numbers with both ends included; the defaults make it empty.
struct Span {
    int first = 0;
    int last = -1;
};

// Finds the buckets from min to max: 40 to 100 gives 1 to 3. The bounds are checked before the
// casts, because converting a float that is not finite or does not fit an int is undefined.
bool spanOf(float min, float max, Span& span) {
    const float first = std::floor(min / kBucket);
    const float last = std::floor(max / kBucket);
    if (!std::isfinite(first) || !std::isfinite(last) || std::fabs(first) > kMaxBuckets ||
        std::fabs(last) > kMaxBuckets)
        return false;
    span = {static_cast<int>(first), static_cast<int>(last)};
    return true;
}

}  // namespace

ObstacleSnapshot::ObstacleSnapshot(const GameWorldNode& world) {
    for (const CollisableSprite* prop : world.getCollisionObject())
        props_.push_back(prop->getCollisionRect());
    for (const GoalSprite* goal : world.getGoalObjects())
        if (goal->getType() == TerrainSprite::TypeTrapDoor)
            trapDoors_.push_back(goal->getCollisionRect());

    std::vector<Span> columnSpans(props_.size()), rowSpans(props_.size());
    std::vector<int> bucketed;
    for (std::size_t i = 0; i < props_.size(); ++i) {
        const eng::Rect& r = props_[i];
        if (!spanOf(r.getMinX(), r.getMaxX(), columnSpans[i]) ||
            !spanOf(r.getMinY(), r.getMaxY(), rowSpans[i])) {
            everywhere_.push_back(static_cast<int>(i));
            continue;
        }
        // A rectangle turned inside out contains no point.
        if (columnSpans[i].first > columnSpans[i].last || rowSpans[i].first > rowSpans[i].last)
            continue;
        bucketed.push_back(static_cast<int>(i));
    }
    // columns_ and rows_ stay 0 here, so bucketOf turns down any point and starts_ is not read
    // while empty.
    if (bucketed.empty())
        return;
    // Starts from a real prop and not from 0, so the grid covers just the area of the props, even
    // one far from the origin or at negative coordinates.
    int lastColumn = columnSpans[bucketed.front()].last;
    int lastRow = rowSpans[bucketed.front()].last;
    firstColumn_ = columnSpans[bucketed.front()].first;
    firstRow_ = rowSpans[bucketed.front()].first;
    for (int i : bucketed) {
        firstColumn_ = std::min(firstColumn_, columnSpans[i].first);
        firstRow_ = std::min(firstRow_, rowSpans[i].first);
        lastColumn = std::max(lastColumn, columnSpans[i].last);
        lastRow = std::max(lastRow, rowSpans[i].last);
    }
    columns_ = lastColumn - firstColumn_ + 1;
    rows_ = lastRow - firstRow_ + 1;
    const auto buckets = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    // Counted first, then filled: one list for all buckets.
    starts_.assign(buckets + 1, 0);
    // A prop is listed in each bucket it spans, so one over 2 columns and 3 rows appears 6 times.
    // hitsProp must work out the bucket number in the same way, row by row.
    auto eachBucket = [&](int prop, auto&& visit) {
        for (int row = rowSpans[prop].first; row <= rowSpans[prop].last; ++row)
            for (int column = columnSpans[prop].first; column <= columnSpans[prop].last; ++column)
                visit(static_cast<std::size_t>(row - firstRow_) * columns_ +
                      static_cast<std::size_t>(column - firstColumn_));
    };
    // Counts are stored one slot late, so that adding them up turns them into starting places:
    // buckets with 2, 0 and 1 props give 0, 2, 2, 3. The last value is the length of members_.
    for (int prop : bucketed) eachBucket(prop, [&](std::size_t b) { ++starts_[b + 1]; });
    for (std::size_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
    members_.resize(static_cast<std::size_t>(starts_[buckets]));
    // The next free place in each bucket; a copy, because starts_ must keep the beginnings while
    // the lists are filled.
    std::vector<int> filled(starts_.begin(), starts_.end() - 1);
    for (int prop : bucketed)
        eachBucket(prop,
                   [&](std::size_t b) { members_[static_cast<std::size_t>(filled[b]++)] = prop; });
}

// Gives the bucket relative to the grid's corner: with firstColumn_ at 1, an x of 70 lies in
// bucket 2 and so in column 1. The range is tested on the floats, so values too large for an int
// never reach the casts.
bool ObstacleSnapshot::bucketOf(eng::Vec2 point, int& column, int& row) const {
    const float x = std::floor(point.x / kBucket) - static_cast<float>(firstColumn_);
    const float y = std::floor(point.y / kBucket) - static_cast<float>(firstRow_);
    // Also false for a point that is not a number.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(columns_) &&
          y < static_cast<float>(rows_)))
        return false;
    column = static_cast<int>(x);
    row = static_cast<int>(y);
    return true;
}

// The props without a bucket come first, since a point outside the grid can still lie in one of
// them.
bool ObstacleSnapshot::hitsProp(eng::Vec2 point) const {
    for (int prop : everywhere_)
        if (props_[static_cast<std::size_t>(prop)].containsPoint(point))
            return true;
    int column = 0;
    int row = 0;
    if (!bucketOf(point, column, row))
        return false;
    const std::size_t bucket = static_cast<std::size_t>(row) * columns_ + column;
    for (int i = starts_[bucket]; i < starts_[bucket + 1]; ++i)
        if (props_[static_cast<std::size_t>(members_[static_cast<std::size_t>(i)])].containsPoint(
                point))
            return true;
    return false;
}

// Doors are kept out of the buckets: this test takes a whole rectangle, which can span several of
// them.
bool ObstacleSnapshot::touchesTrapDoor(const eng::Rect& body) const {
    return std::any_of(trapDoors_.begin(), trapDoors_.end(),
                       [&body](const eng::Rect& door) { return door.intersectsRect(body); });
}

}  // namespace autopilot
