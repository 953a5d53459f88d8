// Type 17: the headless patient pushing a drip stand. 64 x 54 points; feet on 23,8,19,9, the
// swing of the stand inside 15,10,34,40.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0x9a9488;
    s.top = 0x8ca0a8;
    s.bottom = 0x6a7a80;
    s.shoes = 0x2a2a2a;
    s.gown = true;
    s.noHead = true;
    s.shoulderW = 13;
    s.bloodStains = true;
    const double cx = 32.5, foot = 46;
    figureFrame(cr, s, ph, cx, foot, 34);
    // The drip stand, swung when it attacks.
    const double angle = ph.role == Role::Attack ? 0.9 : 0.0;
    cairo_save(cr);
    cairo_translate(cr, cx + 9, foot - 2);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -34);
    strokeColor(cr, pal::kSteel, 1.4);
    fillRoundRect(cr, -3, -36, 6, 8, 1.5, 0xb8c8b0, 0.8);
    fillRoundRect(cr, -2.5, -32, 5, 4, 1, pal::kBlood);
    cairo_restore(cr);
    fillEllipse(cr, cx, foot - 34 + 1.5, 3, 1.5, pal::kBlood);
}

}  // namespace

void addEnemy17(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 17, 64, 54, {Role::Up, Role::Down, Role::Attack}, draw);
}

}  // namespace art
