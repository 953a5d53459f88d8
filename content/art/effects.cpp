// Effects of a death and of a clear: the blood burst at the screen centre, the hit flash at the
// player and the "STAGE CLEAR" plate.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// Death: 8 frames of a burst that spreads, then runs down; 240 x 240 at the window centre.
void dieBurst(cairo_t* cr, int frame) {
    Rng rng(900);
    const double t = frame / 8.0;
    const double cx = 120, cy = 110;
    const double r = 20 + 80 * std::sqrt(t);
    for (int i = 0; i < 14; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        const double d = r * rng.uniform(0.4, 1.1);
        const double s = rng.uniform(6, 18) * (0.5 + t);
        fillEllipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, s, s * 0.8,
                    i % 3 ? pal::kBlood : pal::kBloodDry, 0.95);
    }
    Rng core(901 + frame);
    bloodSplat(cr, core, cx, cy, r * 0.6, true);
    if (frame >= 4) {
        // Runs down the "glass".
        Rng drips(902);
        for (int i = 0; i < 9; ++i) {
            const double x = cx + drips.uniform(-r, r) * 0.9;
            const double len = (frame - 3) * drips.uniform(8, 22);
            cairo_move_to(cr, x, cy + drips.uniform(0, r * 0.5));
            cairo_line_to(cr, x + drips.uniform(-1, 1), std::min(238.0, cy + r * 0.5 + len));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            strokeColor(cr, pal::kBlood, drips.uniform(2, 5));
        }
    }
}

// Hit: two frames of claw slashes with a white flash; 48 x 48, shown at 2.5 times.
void hitFlash(cairo_t* cr, int frame) {
    glow(cr, 24, 24, 22, 0xffffff, frame == 1 ? 0.8 : 0.4);
    for (int i = 0; i < 3; ++i) {
        const double off = (i - 1) * 7;
        cairo_move_to(cr, 10 + off, 8);
        cairo_curve_to(cr, 18 + off, 20, 24 + off, 30, 34 + off, 42);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, frame == 1 ? 0xffe0e0 : pal::kBlood, frame == 1 ? 2.5 : 3.5);
    }
}

void stageClear(cairo_t* cr) {
    Rng rng(910);
    fillRoundRect(cr, 4, 10, 272, 56, 6, 0x000000, 0.65);
    serifLabel(cr, "STAGE CLEAR", 141, 39, 34, 0x000000, true, 0.8);
    serifLabel(cr, "STAGE CLEAR", 140, 38, 34, pal::kBone);
    bloodSplat(cr, rng, 252, 22, 7, true);
    for (int i = 0; i < 5; ++i) {
        const double x = rng.uniform(30, 250);
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x, 50 + rng.uniform(5, 18));
        strokeColor(cr, pal::kBlood, 1.5);
    }
}

}  // namespace

void addEffects(Registry& r) {
    for (int i = 1; i <= 8; ++i) {
        r.frame(atlas::kMain1, "main_effect_die_" + std::to_string(i) + ".png", 240, 240,
                [i](cairo_t* cr) { dieBurst(cr, i); });
    }
    for (int i = 1; i <= 2; ++i) {
        r.frame(atlas::kMain1, "main_effect_hit_" + std::to_string(i) + ".png", 48, 48,
                [i](cairo_t* cr) { hitFlash(cr, i); });
    }
    r.frame(atlas::kMain1, "main_effect_stageclear.png", 280, 76, stageClear);
}

}  // namespace art
