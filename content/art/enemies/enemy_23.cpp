// Type 23: the black nurse, face bandaged, eyes burning through. 48 x 44 points, the nurse's
// rectangles (feet 12,3,24,10, syringe into 23,8,12,30).

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    figureFrame(cr, nurseStyle(0x22242a, true), ph, 24, 41, 38);
    if (ph.role != Role::Up) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 18.5, 5 + i * 2.5);
            cairo_line_to(cr, 29.5, 6 + i * 2.5);
            strokeColor(cr, 0xb8b0a0, 0.6);  // bandage wraps
        }
    }
    if (ph.role == Role::Attack) {
        const double s = std::sin(std::min(ph.t() / 0.66, 1.0) * M_PI / 2);
        syringe(cr, 28 + s * 6, 16, s);
    }
}

}  // namespace

void addEnemy23(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 23, 48, 44,
                   {Role::Up, Role::Down, Role::Attack, Role::Attack, Role::Attack, Role::Attack},
                   draw);
}

}  // namespace art
