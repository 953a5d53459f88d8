// Type 7: the ward rat, fat, grey, red-eyed, rearing to bite. 35 x 32 points; feet on
// 9,2,17,7, the bite inside 9,10,17,17.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

// Paints the rat for one phase as stacked shapes, later ones covering earlier ones, so the order
// from shadow to face matters. The role picks the view, the frame index swings tail and paws, and
// rear drives the bite. addEnemy07 passes draw on as the callback for its frames.
void draw(cairo_t* cr, const Phase& ph) {
    const double cx = 17.5;
    // The max keeps an empty phase from dividing by zero; frame 1 of 4 gives a quarter turn.
    const double a = 2 * M_PI * ph.i / std::max(ph.n, 1);
    const bool up = ph.role == Role::Up;
    const double rear = ph.role == Role::Attack ? std::sin(ph.t() * M_PI) : 0;
    floorShadow(cr, cx, 29, 8, 2);
    // Tail away from where it goes.
    cairo_move_to(cr, cx, up ? 24 : 14);
    cairo_curve_to(cr, cx + 6 * std::sin(a), up ? 30 : 6, cx - 6, up ? 31 : 3, cx - 9, up ? 30 : 2);
    strokeColor(cr, 0xb08a80, 1.0);
    for (int side = -1; side <= 1; side += 2) {
        // Diagonal paws move together: with sin(a) at 1, lower left and upper right both sit 1.2
        // higher, the other two 1.2 lower.
        fillEllipse(cr, cx + side * 5, 26 + side * std::sin(a) * 1.2, 1.8, 1.2, 0xb08a80);
        fillEllipse(cr, cx + side * 5, 18 - side * std::sin(a) * 1.2, 1.6, 1.1, 0xb08a80);
    }
    fillEllipse(cr, cx, 21 - rear * 3, 6.5, 8.5 + rear, 0x5a5450);
    // y grows downward, so a full rear lifts the front-view head from 26 to 16.
    const double hy = up ? 15 - rear * 3 : 26 - rear * 10;
    fillEllipse(cr, cx + rear * 2, hy, 4, 4.5, 0x6a6460);
    fillEllipse(cr, cx - 3 + rear * 2, hy - 3, 1.6, 1.6, 0x8a6a6a);  // ears
    fillEllipse(cr, cx + 3 + rear * 2, hy - 3, 1.6, 1.6, 0x8a6a6a);
    if (!up) {
        glow(cr, cx - 1.5 + rear * 2, hy, 2.5, 0xff2020, 0.8);
        glow(cr, cx + 1.5 + rear * 2, hy, 2.5, 0xff2020, 0.8);
        if (rear > 0.3) {
            fillEllipse(cr, cx + rear * 2, hy + 3.5, 1.6, 1.2 * rear, 0x200000);
            cairo_rectangle(cr, cx - 0.8 + rear * 2, hy + 2.3, 1.6, 1.4);
            fillColor(cr, 0xe8d890);
        }
    }
}

}  // namespace

void addEnemy07(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 7, 35, 32, walkThenAttack(4, 4, 5), draw);
}

}  // namespace art
