// Type 14: the spider woman, a torso on six long limbs, two tiles across and planned as a
// two-tile agent. 64 x 64 points; legs spread over 1,2,62,36, the strike fills the picture.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    const double a = 2 * M_PI * ph.i / std::max(ph.n, 1);
    const bool back = ph.role == Role::Up;
    const double rise = ph.role == Role::Attack ? 0.5 + 0.5 * ph.t() : 0;
    const double cx = 32, cy = 40;
    floorShadow(cr, cx, 58, 28, 4);
    for (int i = 0; i < 6; ++i) {
        const int side = i < 3 ? -1 : 1;
        const int k = i % 3;
        const double step = std::sin(a + i * 1.7) * 3;
        const double kx = cx + side * (14 + k * 3);
        const double ky = cy - 12 + k * 10 + step;
        const double fx = cx + side * (28 + k * 1.5);
        const double fy = cy - 4 + k * 10 - step;
        cairo_move_to(cr, cx + side * 4, cy - 4 + k * 5);
        cairo_line_to(cr, kx, ky - 6);
        cairo_line_to(cr, fx, std::min(fy, 61.0));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeColor(cr, 0xb0a898, 2.2);
    }
    ellipsePath(cr, cx, cy, 8, 12);
    fillColor(cr, 0xd0c8b8);
    const double hy = cy - 16 - rise * 14;
    roundRectPath(cr, cx - 7, hy - 5, 14, 22, 6);
    fillColor(cr, 0x0c0c0c);
    fillEllipse(cr, cx, hy, 6, 6.5, 0xd8d0c4);
    if (back) {
        fillEllipse(cr, cx, hy - 0.5, 6.2, 6.6, 0x0c0c0c);
    } else {
        fillEllipse(cr, cx - 2.3, hy, 1.4, 1.8, 0x000000);
        fillEllipse(cr, cx + 2.3, hy, 1.4, 1.8, 0x000000);
        fillEllipse(cr, cx, hy + 3.5, 1.5, 0.6 + rise * 2.5, 0x300000);
        glow(cr, cx, hy, 9, 0xa0ff90, 0.15);  // her colour: a sick green sheen
    }
}

}  // namespace

void addEnemy14(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 14, 64, 64, walkThenAttack(4, 4, 2), draw);
}

}  // namespace art
