// Type 9: the floating girl, a white dress that fades into nothing and a cold blue glow. 40 x 48
// points; its rectangles are the whole picture, so the body fills it.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    const double bob = std::sin(2 * M_PI * ph.i / std::max(ph.n, 1)) * 1.5;
    const double reach = ph.role == Role::Attack ? std::sin(ph.t() * M_PI * 0.5 + 0.2) : 0;
    const bool back = ph.role == Role::Up;
    glow(cr, 20, 26, 22, 0x80b0ff, 0.35);
    // Dress: wide and ragged, fading at the hem.
    cairo_move_to(cr, 14, 16 + bob);
    cairo_line_to(cr, 26, 16 + bob);
    cairo_line_to(cr, 36, 46);
    for (int i = 0; i < 7; ++i) {
        cairo_line_to(cr, 36 - i * 5 - 2.5, 42 + (i % 2) * 4);
    }
    cairo_line_to(cr, 4, 46);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 16, 0, 47);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.92, 0.94, 0.98, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 0.8, 1.0, 0.25);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Arms.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 20 + side * 6, 18 + bob);
        const double hx = 20 + side * 9 + reach * (side > 0 ? 10 : 4);
        cairo_line_to(cr, std::min(hx, 39.0), 27 + bob - reach * 8);
        strokeColor(cr, 0xdcdce8, 1.6);
    }
    // Head and hair.
    roundRectPath(cr, 13, 4 + bob, 14, 20, 6);
    fillColor(cr, 0x0a0a10);
    fillEllipse(cr, 20, 10 + bob, 6, 6.5, 0xe0e4ec);
    if (back) {
        fillEllipse(cr, 20, 9.5 + bob, 6.2, 6.6, 0x0a0a10);
    } else {
        fillEllipse(cr, 17.8, 10 + bob, 1.3, 1.8, 0x000000);
        fillEllipse(cr, 22.2, 10 + bob, 1.3, 1.8, 0x000000);
        fillEllipse(cr, 20, 14 + bob, 1.2, 0.6 + reach * 1.8, 0x200010);
    }
}

}  // namespace

void addEnemy09(Registry& r) {
    // Frames 1-6 up, 7-12 down; the attack runs 12-21, sharing frame 12.
    addEnemyFrames(r, atlas::kMain3, 9, 40, 48, walkThenAttack(6, 6, 9), draw);
}

}  // namespace art
