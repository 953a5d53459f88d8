// Type 6: the flesh mass, two tiles of pulsing meat with eyes and mouths, planned as a
// two-tile agent. 60 x 64 points; its body fills 4,2,50,50 and lashes out into 5,10,50,50.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    // One full cycle over the role's frames: 0, 1, 0, -1 for a four-frame walk. In the two-frame
    // attack it is practically zero, so only lash moves the body there.
    const double pulse = std::sin(2 * M_PI * ph.i / std::max(ph.n, 1));
    // The 0.3 offset makes the first attack frame reach out already: about 0.30, then 0.96 in the
    // second.
    const double lash = ph.role == Role::Attack ? std::sin(ph.t() * M_PI / 2 + 0.3) : 0;
    const double cx = 29, cy = 36;
    floorShadow(cr, cx, 60, 26, 4);
    // The seed is the same for every frame, so each tendril keeps its own random length and does
    // not jitter during the animation.
    Rng rng(606);
    // Tendrils first, then the bulk over them.
    for (int i = 0; i < 7; ++i) {
        // Fans the tendrils around straight up, which is i = 3, to about 1.26 radians on either
        // side.
        const double a = -M_PI / 2 + (i - 3) * 0.42;
        const double len = 20 + lash * 10 + rng.uniform(0, 5);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + std::cos(a) * len * 0.5 + pulse, cy + std::sin(a) * len * 0.5,
                       cx + std::cos(a) * len * 0.8, cy + std::sin(a) * len * 0.9,
                       cx + std::cos(a) * len + lash * 4, cy + std::sin(a) * len);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, 0x6a1414, 3.0);
    }
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9;
        // Width grows as height shrinks, so the flesh squashes instead of merely scaling.
        fillEllipse(cr, cx + std::cos(a) * 12, cy + std::sin(a) * 11 + 4, 11 + pulse, 10 - pulse,
                    i % 2 ? 0x8a2020 : 0x7a1a1a);
    }
    fillEllipse(cr, cx, cy + 4, 20 + pulse, 19 - pulse, 0x9a2a24);
    // A separate generator keeps the vein pattern independent of how many numbers the tendrils
    // draw.
    Rng veins(607);
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, cx + veins.uniform(-15, 15), cy + veins.uniform(-10, 18));
        cairo_rel_curve_to(cr, 3, 2, 5, -2, 8, veins.uniform(-3, 3));
        strokeColor(cr, 0x4a0a10, 0.8);
    }
    if (ph.role != Role::Up) {
        const double eyes[4][2] = {{-9, -2}, {6, -6}, {10, 6}, {-4, 9}};
        for (const auto& e : eyes) {
            fillEllipse(cr, cx + e[0], cy + e[1], 3, 2.6, 0xe8e0c0);
            fillEllipse(cr, cx + e[0] + 0.5, cy + e[1], 1.3, 1.6, 0x000000);
        }
        fillEllipse(cr, cx, cy + 16, 7 + lash * 4, 2 + lash * 4, 0x1a0000);
    } else {
        fillEllipse(cr, cx, cy - 4, 8, 5, 0x6a1010);
    }
}

}  // namespace

void addEnemy06(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 6, 60, 64, walkThenAttack(4, 4, 2), draw);
}

}  // namespace art
