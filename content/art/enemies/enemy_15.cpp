// Type 15: the floor dweller that pops in and out of a hole. 64 x 50 points; the hole lies on
// the leg rectangle 10,2,44,14 and the grab reaches 15,15,34,34. Frames: 1 and 2 rising
// ("enemy_15_go_in"), 3 standing out of the hole, 4 grabbing.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    const double cx = 32, hole = 41;
    double out = 1.0;  // how far it stands out of the hole
    if (ph.role == Role::Rise) {
        out = ph.i == 0 ? 0.15 : 0.55;
    }
    const bool grab = ph.role == Role::Attack;
    ellipsePath(cr, cx, hole, 22, 7);
    fillColor(cr, 0x050403);
    ellipsePath(cr, cx, hole, 22, 7);
    strokeColor(cr, 0x3a2a1a, 1.5);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 64, hole + 1);
    cairo_clip(cr);
    const double top = hole - out * 36;
    // Torso and head, grey-blue, a wet sheen.
    roundRectPath(cr, cx - 9, top + 10, 18, 30, 6);
    fillColor(cr, 0x4a5a66);
    fillEllipse(cr, cx, top + 6, 7, 7.5, 0x6a7a86);
    fillEllipse(cr, cx - 2.6, top + 6, 1.8, 2.4, 0xffffff);
    fillEllipse(cr, cx + 2.6, top + 6, 1.8, 2.4, 0xffffff);
    fillEllipse(cr, cx - 2.6, top + 6.3, 0.8, 1.0, 0x000000);
    fillEllipse(cr, cx + 2.6, top + 6.3, 0.8, 1.0, 0x000000);
    cairo_restore(cr);
    // Arms over the rim.
    for (int side = -1; side <= 1; side += 2) {
        const double reach = grab ? 12 : 4;
        const double hx = cx + side * (10 + reach * 0.6) + (grab ? 6 : 0);
        const double hy = grab ? hole - 24 : hole - 2 - out * 6;
        cairo_move_to(cr, cx + side * 8, hole - out * 20);
        cairo_line_to(cr, hx, hy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, 0x6a7a86, 3.0);
        for (int f = -1; f <= 1; ++f) {
            cairo_move_to(cr, hx, hy);
            cairo_line_to(cr, hx + side * 2 + f * 1.5, hy - 2.5);
            strokeColor(cr, 0x8a9aa6, 1.0);
        }
    }
}

}  // namespace

void addEnemy15(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 15, 64, 50, {Role::Rise, Role::Rise, Role::Down, Role::Attack},
                   draw);
}

}  // namespace art
