/*
 * Checks the 2D maths types against values worked out by hand: vector products, rectangle edges,
 * and composed and inverted transforms. The tests share only expectNear, whose 1e-4 tolerance
 * absorbs the float error that rotation brings in. In both transform types a product applies its
 * rightmost factor first.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"

using namespace eng;

namespace {
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}
}  // namespace

TEST(Vec2, ArithmeticAndProducts) {
    const Vec2 a{3, 4}, b{-1, 2};
    EXPECT_EQ(a + b, Vec2(2, 6));
    EXPECT_FLOAT_EQ(a.length(), 5.0f);
    EXPECT_FLOAT_EQ(a.dot(b), 5.0f);
    EXPECT_FLOAT_EQ(a.cross(b), 10.0f);
    EXPECT_EQ(a.perp(), Vec2(-4, 3));
    expectNear(a.getNormalized(), {0.6f, 0.8f});
    // Normalizing a zero vector must give zero back, where dividing by its length would give NaN.
    EXPECT_EQ(Vec2().getNormalized(), Vec2());
    expectNear(Vec2(1, 0).rotateByAngle(kPi / 2), {0, 1});
    EXPECT_NEAR(Vec2(0, -1).getAngle(), -kPi / 2, 1e-6f);
}

TEST(Rect, EdgesCountAsInsideAndTouchingRectsIntersect) {
    const Rect r{0, 0, 10, 20};
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {{{0, 0}, true},
                 {{10, 20}, true},
                 {{5, 10}, true},
                 {{10.01f, 5}, false},
                 {{-0.01f, 5}, false}};
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(r.intersectsRect({10, 20, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({10.5f, 0, 5, 5}));
    // The second rect spans x -5 to -4 and y 5 to 35, so the union runs from (-5, 0) to (10, 35).
    EXPECT_EQ(r.unionWithRect({-5, 5, 1, 30}), Rect(-5, 0, 15, 35));
    EXPECT_FLOAT_EQ(r.getMidY(), 10.0f);
}

TEST(AffineTransform, ComposesInvertsAndBoundsRotatedRects) {
    const auto t = AffineTransform::translation(10, 5) * AffineTransform::rotation(kPi / 2) *
                   AffineTransform::scale(2, -1);
    // Scale takes (1, 0) to (2, 0), the quarter turn to (0, 2), and the translation to (10, 7).
    expectNear(t.apply(Vec2{1, 0}), {10, 7});
    expectNear(t.inverse().apply(t.apply(Vec2{3, -7})), {3, -7});
    const Rect box = AffineTransform::rotation(kPi / 4).apply(Rect{-1, -1, 2, 2});
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(box.getMidX(), 0, 1e-4f);
}

TEST(Mat4, ColumnsTranslationAndInverse) {
    Mat4 m = Mat4::translation(3, 4) * Mat4::rotationZ(kPi / 2);
    expectNear(m.transformPoint({1, 0}), {3, 5});
    // A vector is a direction, so the (3, 4) translation that moved the point is left out.
    expectNear(m.transformVector({1, 0}), {0, 1});
    EXPECT_FLOAT_EQ(m.getColumn(3).x, 3.0f);
    Mat4 inv = m.inverse();
    expectNear(inv.transformPoint(m.transformPoint({-2, 9})), {-2, 9});
    Mat4 cols;
    cols.setColumn(0, {0.6f, 0.8f, 0, 0});
    cols.setColumn(1, {-0.8f, 0.6f, 0, 0});
    expectNear(cols.transformVector({1, 0}), {0.6f, 0.8f});
}
