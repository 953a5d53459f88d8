// Type 5: the long-necked woman, hunched in a white dress, her head swaying high on a neck too
// long. 65 x 52 points; feet on 24,16,17,12 (anchor 0.36 up), the neck strikes into 28,16,9,30.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xd0ccc0;
    s.hair = 0x0a0a0a;
    s.top = 0xd8d4c8;
    s.bottom = 0xb8b4a8;
    s.shoes = 0x1a1a1a;
    s.gown = true;
    s.noHead = true;
    s.shoulderW = 12;
    s.thinLimbs = true;
    const double cx = 32.5, foot = 35;
    figureFrame(cr, s, ph, cx, foot, 22);
    const bool back = ph.role == Role::Up;
    double sway = std::sin(2 * M_PI * ph.i / std::max(ph.n, 1)) * 2.5;
    double hx = cx + sway, hy = 8;
    if (ph.role == Role::Attack) {
        const double t = std::sin(ph.t() * M_PI);
        hx = cx + 2 + t * 6;
        hy = 8 + t * 2;
    }
    // The neck: a pale curve from the shoulders.
    cairo_move_to(cr, cx, foot - 20);
    cairo_curve_to(cr, cx - 3, foot - 26, hx + 3, hy + 8, hx, hy + 3);
    strokeColor(cr, s.skin, 2.6);
    roundRectPath(cr, hx - 5, hy - 4, 10, 16, 4);
    fillColor(cr, s.hair);
    fillEllipse(cr, hx, hy, 4.3, 5, s.skin);
    if (!back) {
        fillEllipse(cr, hx - 1.6, hy - 0.2, 0.9, 1.4, 0x000000);
        fillEllipse(cr, hx + 1.6, hy - 0.2, 0.9, 1.4, 0x000000);
        fillEllipse(cr, hx, hy + 2.6, 1.0, ph.role == Role::Attack ? 1.6 : 0.6, 0x300010);
    } else {
        fillEllipse(cr, hx, hy - 0.5, 4.4, 5, s.hair);
    }
    glow(cr, hx, hy, 7, 0x9a60c0, 0.25);  // her colour: a faint violet
}

}  // namespace

void addEnemy05(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 5, 65, 52, walkThenAttack(4, 4, 4), draw);
}

}  // namespace art
