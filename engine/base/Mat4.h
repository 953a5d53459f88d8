#pragma once

// 4x4 matrix, column-major (m[column * 4 + row]), acting on column vectors.

#include <array>

#include "engine/base/Geometry.h"

namespace eng {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vec4&) const = default;
};

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z = 0.0f);
    static Mat4 scale(float x, float y, float z = 1.0f);
    // Counter-clockwise rotation about the z axis.
    static Mat4 rotationZ(float radians);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    Vec4 getColumn(int column) const;
    void setColumn(int column, Vec4 v);

    Mat4 operator*(const Mat4& o) const;
    // Transforms (x, y, 0, 1): translation applies.
    Vec2 transformPoint(Vec2 p) const;
    // Transforms (x, y, 0, 0): translation does not apply.
    Vec2 transformVector(Vec2 v) const;
    Vec4 transform(Vec4 v) const;
    // General inverse; the identity when the matrix is singular.
    Mat4 inverse() const;
    bool operator==(const Mat4&) const = default;
};

}  // namespace eng
