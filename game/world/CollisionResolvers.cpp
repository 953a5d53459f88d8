/*
 * Trims one step of a moving body by probing points of the rectangle where it would land. A
 * blocked axis is zeroed and the other kept, so the body slides along what it hits.
 * slideAgainstCells probes centre, edge middles and corners, stopAtProps just the middles of the
 * leading edges; the GameWorldNode methods supply the test for tiles or objects.
 */
#include "game/world/CollisionResolvers.h"

#include <cmath>
#include <limits>

#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;

namespace collision_resolvers {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

Rect moved(const Rect& rect, Vec2 by) {
    return {rect.origin + by, rect.size};
}

}  // namespace

Vec2 slideAgainstCells(Vec2 step, const Rect& rect, const BlockedAt& blocked) {
    if (step.isZero())
        return step;
    float vx = step.x;
    float vy = step.y;
    Rect r = moved(rect, step);
    // A blocked centre stops the body outright, without trying either axis alone.
    if (blocked({r.getMidX(), r.getMidY()}))
        return Vec2::ZERO;

    if (std::fabs(vy) >= kEpsilon) {
        const Vec2 edge{r.getMidX(), vy < 0 ? r.getMinY() : r.getMaxY()};
        if (blocked(edge)) {
            vy = 0;
            // Moved again from rect, so that later probes see the step without its vertical part.
            r = moved(rect, {vx, 0});
        }
    }

    if (std::fabs(vx) < kEpsilon) {
        if (std::fabs(vy) < kEpsilon)
            return {vx, vy};
        const bool down = vy < 0;
        // Without horizontal movement there is no front side, so both corners of the leading edge
        // are probed.
        const Vec2 first = down ? Vec2{r.getMinX(), r.getMinY()} : Vec2{r.getMaxX(), r.getMaxY()};
        const Vec2 second = down ? Vec2{r.getMaxX(), r.getMinY()} : Vec2{r.getMinX(), r.getMaxY()};
        if (blocked(first) || blocked(second))
            vy = 0;
        return {vx, vy};
    }

    // The side the body moves towards; its x stays that of the moved rectangle of the moment.
    const bool left = vx < 0;
    auto frontX = [&r, left] { return left ? r.getMinX() : r.getMaxX(); };
    auto backX = [&r, left] { return left ? r.getMaxX() : r.getMinX(); };
    if (blocked({frontX(), r.getMidY()})) {
        vx = 0;
        r = moved(rect, {0, vy});
    }
    // With the other probes clear, a blocked top front corner turns (3, 2) into (3, 0) when
    // rising, but (3, -2) into (0, -2) when falling.
    if (blocked({frontX(), r.getMaxY()})) {
        if (vy > 0)
            return {vx, 0};
        vx = 0;
        r = moved(rect, {0, vy});
    } else if (blocked({frontX(), r.getMinY()})) {
        if (vy < 0)
            return {vx, 0};
        vx = 0;
        r = moved(rect, {0, vy});
    }
    // The rear corner of the edge that leads vertically can still catch; it costs only the
    // vertical part.
    if (blocked({backX(), vy > 0 ? r.getMaxY() : r.getMinY()}))
        vy = 0;
    return {vx, vy};
}

Vec2 stopAtProps(Vec2 step, const Rect& rect, const BlockedAt& blocked) {
    if (step.isZero())
        return step;
    float vx = step.x;
    float vy = step.y;
    const Rect r = moved(rect, step);
    // Both axes are probed on the same fully moved rectangle, so neither result affects the other.
    if (vy != 0 && blocked({r.getMidX(), vy < 0 ? r.getMinY() : r.getMaxY()}))
        vy = 0;
    if (vx != 0 && blocked({vx < 0 ? r.getMinX() : r.getMaxX(), r.getMidY()}))
        vx = 0;
    return {vx, vy};
}

}  // namespace collision_resolvers

// Added to the rectangle unscaled, so velocity is the displacement of one step.
Vec2 GameWorldNode::processObjectMoveWithTiles(Vec2 velocity, const Rect& rect) const {
    return collision_resolvers::slideAgainstCells(velocity, rect,
                                                  [this](Vec2 p) { return hitTilesAtPos(p); });
}

Vec2 GameWorldNode::processObjectMoveWithColiObjects(Vec2 velocity, const Rect& rect) const {
    return collision_resolvers::stopAtProps(velocity, rect,
                                            [this](Vec2 p) { return hitColiObjAtPos(p); });
}
