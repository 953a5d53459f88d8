// Type 3: the crawling giant baby, pale, bald, eyes all black. 54 x 48 points; its body fills
// the tall leg rectangle 16,1,22,31 and its bite reaches 17,4,20,40.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

// Shared with the crawling old woman (type 19), which has the same rectangles.
void crawler(cairo_t* cr, const Phase& ph, std::uint32_t skin, std::uint32_t cloth,
             std::uint32_t hair, bool bald) {
    const double cx = 27;
    const double a = ph.role == Role::Attack ? 0 : 2 * M_PI * ph.i / ph.n;
    const double lunge = ph.role == Role::Attack ? std::sin(ph.t() * M_PI) : 0;
    const bool back = ph.role == Role::Up;
    floorShadow(cr, cx, 44, 14, 3);
    // Limbs on all fours, alternating.
    for (int side = -1; side <= 1; side += 2) {
        const double k = std::sin(a + (side > 0 ? M_PI : 0));
        cairo_move_to(cr, cx + side * 6, 24);
        cairo_line_to(cr, cx + side * 11, 18 + k * 3);  // arm
        cairo_move_to(cr, cx + side * 6, 38);
        cairo_line_to(cr, cx + side * 10, 45 - k * 3);  // leg
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, skin, 4.2);
    }
    ellipsePath(cr, cx, 32, 9, 12);
    fillColor(cr, cloth);
    // The head lunges forward and to the right when it bites.
    const double hx = cx + lunge * 6;
    const double hy = (back ? 19 : 15) - lunge * 7;
    fillEllipse(cr, hx, hy, 9.5, 9, skin);
    if (!bald) {
        fillEllipse(cr, hx, hy - 3, 9.6, 6.5, hair);
    }
    if (back) {
        fillEllipse(cr, hx, hy - 1, 6, 5, mix(skin, 0x000000, 0.15));
        return;
    }
    fillEllipse(cr, hx - 3.5, hy + 1, 2.2, 2.6, 0x000000);
    fillEllipse(cr, hx + 3.5, hy + 1, 2.2, 2.6, 0x000000);
    const double open = 0.6 + lunge * 3;
    fillEllipse(cr, hx, hy + 5.5, 2.5 + lunge * 1.5, open, 0x200404);
    if (lunge > 0.3) {
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, hx + i * 1.5 - 0.6, hy + 5.5 - open);
            cairo_line_to(cr, hx + i * 1.5, hy + 5.5 - open + 1.5);
            cairo_line_to(cr, hx + i * 1.5 + 0.6, hy + 5.5 - open);
            fillColor(cr, 0xe8e0d0);
        }
    }
}

namespace {
void draw(cairo_t* cr, const Phase& ph) {
    crawler(cr, ph, 0xd8c8c0, 0xd0d0c8, 0, true);
}
}  // namespace

void addEnemy03(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 3, 54, 48, walkThenAttack(6, 6, 8), draw);
}

}  // namespace art
