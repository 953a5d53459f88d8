/*
 * Builds, combines and inverts 2-D transforms, and maps rectangles through them by way of their
 * corners.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

AffineTransform AffineTransform::rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Turning can make any corner the outermost one, so all four are mapped: {0, 0, 2, 1} turned
    // by 90 degrees becomes {-1, 0, 1, 2}, up to rounding.
    const Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                       apply(Vec2{r.getMinX(), r.getMaxY()}),
                       apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// translation(10, 0) * scale(2, 2) takes x = 1 to 12: doubled first, then moved.
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens the plane cannot be undone; the caller gets the identity.
    if (det == 0.0f)
        return {};
    const float inv = 1.0f / det;
    // The offset is undone in the inverted axes: scale 2 with tx = 10 becomes scale 0.5 with tx =
    // -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace eng
