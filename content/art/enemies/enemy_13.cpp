// Type 13: the face in the floor, a giant grey face that opens its mouth. 96 x 96 points; it
// fills 0,0,96,96 and its bite is the mouth area 10,30,65,60.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    const bool open = ph.role == Role::Attack;
    Rng rng(1300);
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        cairo_move_to(cr, 48 + std::cos(a) * 38, 48 + std::sin(a) * 40);
        cairo_line_to(cr, 48 + std::cos(a) * 47, 48 + std::sin(a) * 47);
        strokeColor(cr, 0x05070a, 1.5);
    }
    fillEllipse(cr, 48, 48, 40, 44, 0x8a8a80);
    glow(cr, 40, 36, 36, 0xc0c0b0, 0.35);
    // Sunken eyes with tiny pupils.
    fillEllipse(cr, 32, 38, 9, 6, 0x1a1a18);
    fillEllipse(cr, 60, 38, 9, 6, 0x1a1a18);
    fillEllipse(cr, 32, 38, 1.6, 1.6, 0xe8e0c8);
    fillEllipse(cr, 60, 38, 1.6, 1.6, 0xe8e0c8);
    cairo_move_to(cr, 46, 44);
    cairo_line_to(cr, 43, 56);
    cairo_line_to(cr, 49, 56);
    strokeColor(cr, 0x4a4a44, 1.2);
    if (open) {
        fillEllipse(cr, 44, 70, 20, 14, 0x140202);
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, 44 + i * 5 - 2, 57);
            cairo_line_to(cr, 44 + i * 5, 62);
            cairo_line_to(cr, 44 + i * 5 + 2, 57);
            fillColor(cr, 0xd8d0b8);
        }
    } else {
        cairo_move_to(cr, 30, 70);
        cairo_curve_to(cr, 40, 74, 52, 74, 60, 70);
        strokeColor(cr, 0x3a1010, 2.0);
    }
    bloodSplat(cr, rng, 62, 80, 4, true, 0.9);
}

}  // namespace

void addEnemy13(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 13, 96, 96, {Role::Down, Role::Attack}, draw);
}

}  // namespace art
