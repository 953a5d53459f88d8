// Type 10: the surgeon, green scrubs black with blood, a cleaver. 34 x 50 points; feet on
// 4,9,26,14, the chop inside 4,18,27,30.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void cleaver(cairo_t* cr, double x, double y, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_rectangle(cr, -0.6, 0, 1.2, 3);
    fillColor(cr, 0x3a2a1a);
    cairo_rectangle(cr, -2.5, -6, 5, 6);
    fillColor(cr, 0xb8c0c4);
    cairo_rectangle(cr, -2.5, -6, 5, 1.2);
    fillColor(cr, pal::kBlood);
    cairo_restore(cr);
}

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xc0b0a0;
    s.hair = 0x2a5a4a;  // the cap
    s.top = 0x3a6a5a;
    s.bottom = 0x2e5a4a;
    s.shoes = 0x1a1a1a;
    s.headR = 5.8;
    s.shoulderW = 13;
    s.bloodStains = true;
    figureFrame(cr, s, ph, 17, 41, 38);
    if (ph.role != Role::Up) {
        fillRoundRect(cr, 13, 8.5, 8, 3.5, 1, 0x9ab8a8);  // the surgical mask
    }
    const double t = ph.role == Role::Attack ? ph.t() : 0;
    cleaver(cr, 24 + t * 5, 20 - std::sin(t * M_PI) * 6, -1.2 + t * 2.6);
}

}  // namespace

void addEnemy10(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 10, 34, 50, walkThenAttack(6, 6, 9), draw);
}

}  // namespace art
