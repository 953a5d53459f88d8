// Type 16: the sheet ghost, a tall figure under a stained hospital sheet. 65 x 60 points; the
// hem touches the leg rectangle 23,5,19,9, the sheet swoops into 17,24,31,34.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

// Builds the ghost from one closed sheet outline, then lays folds, head, stain and eyes over it.
// The role alone decides the picture: swoop is a plain 0 or 1 that pulls the right side outward,
// and the back view drops the eyes.
void draw(cairo_t* cr, const Phase& ph) {
    const double cx = 32.5, hem = 55;
    const bool back = ph.role == Role::Up;
    const double swoop = ph.role == Role::Attack ? 1 : 0;
    floorShadow(cr, cx, hem, 12, 2.5);
    cairo_move_to(cr, cx - 6 + swoop * 4, 6);
    // The outline runs down the left, along the hem and up the right; another order would make it
    // cross itself.
    cairo_curve_to(cr, cx - 14, 14, cx - 14 - swoop * 2, 40, cx - 10, hem);
    for (int i = 0; i < 5; ++i) {
        // Makes a ragged hem: x steps from cx - 8 to cx + 8 by 4 while y alternates between 52 and
        // 55.
        cairo_line_to(cr, cx - 10 + (i + 0.5) * 4, hem - 3 + (i % 2) * 3);
    }
    cairo_line_to(cr, cx + 10 + swoop * 10, hem - 4);
    // In the swoop the furthest control point is 32.5 + 30 = 62.5, so the curve stays inside the
    // 65-point width.
    cairo_curve_to(cr, cx + 14 + swoop * 16, 36, cx + 12 + swoop * 12, 12, cx + 6 + swoop * 4, 6);
    cairo_close_path(cr);
    fillColor(cr, pal::kSheet);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, cx - 6 + i * 4, 16);
        cairo_curve_to(cr, cx - 8 + i * 4, 30, cx - 4 + i * 4, 40, cx - 7 + i * 5, hem - 3);
        strokeColor(cr, pal::kSheetDark, 0.8);
    }
    fillEllipse(cr, cx + swoop * 4, 10, 7, 6, mix(pal::kSheet, 0xffffff, 0.2));
    Rng rng(1600);
    bloodSplat(cr, rng, cx + 3, 34, 4, false, 0.9);
    if (!back) {
        fillEllipse(cr, cx - 2.5 + swoop * 4, 10, 1.4, 1.8, 0x101010);
        fillEllipse(cr, cx + 2.5 + swoop * 4, 10, 1.4, 1.8, 0x101010);
    }
}

}  // namespace

void addEnemy16(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 16, 65, 60, {Role::Up, Role::Down, Role::Attack}, draw);
}

}  // namespace art
