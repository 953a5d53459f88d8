/*
 * Builds 4x4 transforms, multiplies and inverts them, and applies them to vectors. The builders
 * start from the identity that a default Mat4 holds and change only the cells they need. Points
 * and directions both go through transform() and differ only in the w they pass.
 */
#include "engine/base/Mat4.h"

#include <cmath>

namespace eng {

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    // The offset sits in the last column, which transform() multiplies by w.
    r.at(0, 3) = x;
    r.at(1, 3) = y;
    r.at(2, 3) = z;
    return r;
}

Mat4 Mat4::scale(float x, float y, float z) {
    Mat4 r;
    r.at(0, 0) = x;
    r.at(1, 1) = y;
    r.at(2, 2) = z;
    return r;
}

Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    const float c = std::cos(radians), s = std::sin(radians);
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

Vec4 Mat4::getColumn(int column) const {
    // Columns are contiguous: column 3 is m[12] to m[15].
    return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
}

void Mat4::setColumn(int column, Vec4 v) {
    m[column * 4] = v.x;
    m[column * 4 + 1] = v.y;
    m[column * 4 + 2] = v.z;
    m[column * 4 + 3] = v.w;
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Vec4 Mat4::transform(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec2 Mat4::transformPoint(Vec2 p) const {
    // The resulting w is dropped without dividing by it, so this suits matrices that keep w at 1.
    const Vec4 r = transform({p.x, p.y, 0.0f, 1.0f});
    return {r.x, r.y};
}

Vec2 Mat4::transformVector(Vec2 v) const {
    const Vec4 r = transform({v.x, v.y, 0.0f, 0.0f});
    return {r.x, r.y};
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    float a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            // The right half starts as the identity and records each row operation done on the
            // left.
            a[r][c + 4] = (r == c) ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; ++col) {
        // Taking the largest remaining entry avoids dividing by zero or by a needlessly small
        // number.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        }
        // No usable pivot is left, so the matrix counts as singular; a scale below 1e-12 ends here
        // too.
        if (std::fabs(a[pivot][col]) < 1e-12f)
            return {};
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        }
        const float inv = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Saved first, because the loop below overwrites a[r][col] when c reaches col.
            const float f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    // The left half is now the identity and the right half holds the inverse.
    Mat4 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) result.at(r, c) = a[r][c + 4];
    }
    return result;
}

}  // namespace eng
