// Type 22: the hound, a skinned dog-thing with too many ribs. 61 x 40 points; paws on
// 18,8,25,12, the bite inside 18,10,25,25.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

// Paints the hound from back to front, with head and tail swapping ends between the views. Walking
// poses are still, since the frame index is not read directly; the attack moves through lunge,
// which shifts head and paws and opens the mouth. addEnemy22 lists the roles and passes draw
// along.
void draw(cairo_t* cr, const Phase& ph) {
    const double cx = 30.5;
    const bool up = ph.role == Role::Up;
    // The 0.2 offset means that at t = 0 the lunge is already about 0.2, and at t = 1 it is still
    // about 0.4.
    const double lunge = ph.role == Role::Attack ? std::sin(ph.t() * M_PI * 0.8 + 0.2) : 0;
    floorShadow(cr, cx, 31, 14, 2.5);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
            const double y = k ? 28 : 17;
            cairo_move_to(cr, cx + side * 5, y);
            // The upper paws (k = 0) rise and the lower ones drop by lunge, stretching the stance.
            cairo_line_to(cr, cx + side * 10 + lunge * 2, y + 3 + (k ? 1 : -1) * lunge);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokeColor(cr, 0x8a3a32, 2.2);
        }
    }
    ellipsePath(cr, cx, 23, 7, 10);
    fillColor(cr, 0x9a4038);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, cx - 5, 17 + i * 2.5);
        cairo_line_to(cr, cx + 5, 17 + i * 2.5);
        strokeColor(cr, 0xd8c0b0, 0.5);  // ribs
    }
    const double hx = cx + lunge * 8;
    // At full lunge the head goes from y 32 to 14 and 8 points to the right.
    const double hy = up ? 12 : 32 - lunge * 18;
    fillEllipse(cr, hx, hy, 5, 5.5, 0xa84a40);
    if (!up) {
        glow(cr, hx - 2, hy - 1, 2, 0xffe040, 0.9);
        glow(cr, hx + 2, hy - 1, 2, 0xffe040, 0.9);
        fillEllipse(cr, hx, hy + 3, 3, 1 + lunge * 2, 0x200000);
    }
    cairo_move_to(cr, cx, up ? 33 : 13);
    cairo_line_to(cr, cx + 2, up ? 38 : 8);
    strokeColor(cr, 0x8a3a32, 1.4);  // tail
}

}  // namespace

void addEnemy22(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 22, 61, 40,
                   {Role::Up, Role::Down, Role::Attack, Role::Attack, Role::Attack, Role::Attack},
                   draw);
}

}  // namespace art
