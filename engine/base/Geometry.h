/*
 * Supplies the small value types that the transforms and matrices build on, with their arithmetic
 * done in float. Rect is an origin plus a Size, and its tests and unions work on the edges
 * computed from those two, so they expect width and height not to be negative. Equality is exact
 * on every type, with no tolerance for rounding.
 */
#pragma once

// Points, sizes and rectangles in points, origin lower left, y up.

#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
// Multiplies before dividing: 180 degrees gives 180 * kPi / 180, about 3.1416.
inline float degreesToRadians(float deg) {
    return deg * kPi / 180.0f;
}
inline float radiansToDegrees(float rad) {
    return rad * 180.0f / kPi;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked; zero yields infinities or NaN under IEEE floats.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // The compound forms reuse the binary operators, so both give the same result.
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Enough for comparing distances, and it spares the square root; compare it with a squared
    // limit, such as 25 for a distance of 5.
    constexpr float distanceSquared(Vec2 o) const { return (*this - o).lengthSquared(); }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // z of the 3-D cross product: positive when o is counter-clockwise of this.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Counter-clockwise perpendicular (-y, x); rperp is the clockwise one.
    constexpr Vec2 perp() const { return {-y, x}; }
    // (1, 0) becomes (0, -1), where perp() gives (0, 1).
    constexpr Vec2 rperp() const { return {y, -x}; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        const float len = length();
        // The test keeps a zero length out of the division: (3, 4) has length 5 and becomes (0.6,
        // 0.8), while (0, 0) returns as it is.
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    void normalize() { *this = getNormalized(); }
    // Rotated counter-clockwise by `radians`.
    Vec2 rotateByAngle(float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        // Both results need the old x and y, so they are built together: (1, 0) turned by kPi / 2
        // gives about (0, 1).
        return {x * c - y * s, x * s + y * c};
    }
    // Angle of the vector in radians, (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this to o in radians.
    float getAngle(Vec2 o) const { return std::atan2(cross(o), dot(o)); }
    // Exact test: a tiny remainder left by rounding does not count as zero.
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};

// Lets the factor stand on the left as well, as in 2.0f * v.
inline constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(Size o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(Size o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size&) const = default;

    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.0f, 0.0f};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Points on the edges are inside.
    bool containsPoint(Vec2 p) const {
        // With a negative width or height the lower bound lies above the upper one, and no point
        // is inside.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge intersect.
    bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart when one ends before the other begins on either axis; the
        // strict < is what lets touching edges count.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle covering both. An empty one still counts through its origin: ZERO joined
    // with {10, 10, 5, 5} gives {0, 0, 15, 15}.
    Rect unionWithRect(const Rect& r) const {
        const float minX = std::min(getMinX(), r.getMinX());
        const float minY = std::min(getMinY(), r.getMinY());
        const float maxX = std::max(getMaxX(), r.getMaxX());
        const float maxY = std::max(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }

    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace eng
