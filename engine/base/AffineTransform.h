#pragma once

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include "engine/base/Geometry.h"

namespace eng {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation counter-clockwise by `radians` (nodes rotate clockwise: pass the negated angle).
    static AffineTransform rotation(float radians);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions, sizes).
    Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this * other: applies `other` first, then this.
    AffineTransform operator*(const AffineTransform& other) const;
    AffineTransform inverse() const;
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace eng
