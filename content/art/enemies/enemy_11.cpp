// Type 11: the severed head that rolls, trailing hair; it keeps the map's rotation when it
// bites. 50 x 50 points; it fills 0,0,50,50 and bites inside 5,5,40,40.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

// Paints the head from the role alone, with no motion inside a role. Blood and hair go down first,
// the skull hides the hair roots, and the face comes last. addEnemy11 registers draw for the three
// roles.
void draw(cairo_t* cr, const Phase& ph) {
    const bool back = ph.role == Role::Up;
    const bool bite = ph.role == Role::Attack;
    // The fixed seed repeats the same random sequence on every call, so the hair does not jump
    // between frames.
    Rng rng(1100);
    bloodSplat(cr, rng, 25, 30, 12, false, 0.9);
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        cairo_move_to(cr, 25, 25);
        // The tip lies 23 points from the centre at 25, which leaves 2 points to the picture's
        // edge.
        cairo_curve_to(cr, 25 + std::cos(a) * 10, 25 + std::sin(a) * 14,
                       25 + std::cos(a + 0.6) * 18, 25 + std::sin(a + 0.4) * 18,
                       25 + std::cos(a + 0.9) * 23, 25 + std::sin(a + 0.9) * 23);
        strokeColor(cr, 0x101010, 1.3);
    }
    fillEllipse(cr, 25, 25, 13, 14, 0xc8bcb0);
    if (back) {
        fillEllipse(cr, 25, 24, 13.2, 14.2, 0x121212);
        // From behind, the hair cap covers the face, so eyes, mouth and stump are skipped.
        return;
    }
    fillEllipse(cr, 20, 22, 2.6, 3.2, 0x000000);
    fillEllipse(cr, 30, 22, 2.6, 3.2, 0x000000);
    glow(cr, 20, 22, 2.5, 0xff3030, 0.6);
    glow(cr, 30, 22, 2.5, 0xff3030, 0.6);
    fillEllipse(cr, 25, 31, bite ? 6 : 3, bite ? 5 : 1.2, 0x200000);
    if (bite) {
        for (int i = -2; i <= 2; ++i) {
            // Teeth stand 2.2 apart and are 1.8 wide, leaving gaps of 0.4; they hang from y 26.5
            // to 29.
            cairo_move_to(cr, 25 + i * 2.2 - 0.9, 26.5);
            cairo_line_to(cr, 25 + i * 2.2, 29);
            cairo_line_to(cr, 25 + i * 2.2 + 0.9, 26.5);
            fillColor(cr, 0xe0d8c0);
        }
    }
    fillEllipse(cr, 25, 39, 7, 2, pal::kBlood);  // the neck stump
}

}  // namespace

void addEnemy11(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 11, 50, 50, {Role::Up, Role::Down, Role::Attack}, draw);
}

}  // namespace art
