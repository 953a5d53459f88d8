// Type 21: the patient who carries his own head before him. 65 x 58 points; feet on
// 25,2,15,15, the thrust of the head inside 24,17,17,38.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xb0a898;
    s.top = 0x7a8a6a;
    s.bottom = 0x5a6a4a;
    s.shoes = 0x202020;
    s.gown = true;
    s.noHead = true;
    s.shoulderW = 13;
    s.bloodStains = true;
    const double cx = 32.5, foot = 56;
    Phase held = ph;
    if (held.role == Role::Attack) {
        held.role = Role::Down;  // the arms stay on the head; the head itself is thrust
    }
    figureFrame(cr, s, held, cx, foot, 44);
    const double t = ph.role == Role::Attack ? std::sin(ph.t() * M_PI) : 0;
    const double hx = cx + t * 5;
    const double hy = ph.role == Role::Up ? 26 : 30 - t * 14;
    fillEllipse(cr, hx, hy, 5.6, 6, 0xb8b0a0);
    fillEllipse(cr, hx, hy - 2.5, 5.7, 3.8, 0x1a1410);
    if (ph.role != Role::Up) {
        fillEllipse(cr, hx - 2, hy + 0.5, 1.1, 1.5, 0x000000);
        fillEllipse(cr, hx + 2, hy + 0.5, 1.1, 1.5, 0x000000);
        fillEllipse(cr, hx, hy + 3.4, 1.2, 0.6 + t * 1.4, 0x300000);
    }
    cairo_move_to(cr, hx - 1, hy + 6);
    cairo_line_to(cr, hx - 1.3, hy + 9);
    strokeColor(cr, pal::kBlood, 1.0);
}

}  // namespace

void addEnemy21(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 21, 65, 58, walkThenAttack(4, 4, 3), draw);
}

}  // namespace art
