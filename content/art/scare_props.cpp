// The props that frighten or hinder: the mouth in the floor and its swallow masks, hands
// reaching out of the floor, blood pools, the mirror with its reflection and the ghost face.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// The mouth picture is 160 x 64 points; its collision rectangle 30,21,98,18 (from the lower
// left) is the band the lips cover, y 25..43 from the top.
constexpr double kMouthW = 160;
constexpr double kMouthH = 64;
constexpr double kMouthCx = 79;
constexpr double kMouthCy = 34;

// Half-height of the opening for frames 1 (closed), 2 and 3 (wide open).
double openingHalfHeight(int frame) {
    return frame == 1 ? 2.2 : frame == 2 ? 6.0 : 12.0;
}

// The opening: the exact area that swallows. The masks fill this same path.
void openingPath(cairo_t* cr, int frame) {
    const double hw = 46;
    const double hh = openingHalfHeight(frame);
    cairo_new_path(cr);
    cairo_move_to(cr, kMouthCx - hw, kMouthCy);
    cairo_curve_to(cr, kMouthCx - hw * 0.5, kMouthCy - hh * 1.3, kMouthCx + hw * 0.5,
                   kMouthCy - hh * 1.3, kMouthCx + hw, kMouthCy);
    cairo_curve_to(cr, kMouthCx + hw * 0.5, kMouthCy + hh * 1.3, kMouthCx - hw * 0.5,
                   kMouthCy + hh * 1.3, kMouthCx - hw, kMouthCy);
    cairo_close_path(cr);
}

// Teeth along both lips, inside the opening; they are not part of what swallows.
void teethPath(cairo_t* cr, int frame) {
    const double hh = openingHalfHeight(frame);
    cairo_new_path(cr);
    if (frame == 1) {
        return;
    }
    for (int i = -5; i <= 5; ++i) {
        const double tx = kMouthCx + i * 7.5;
        const double top = kMouthCy - hh * (1 - std::pow(i / 6.5, 2));
        const double bot = kMouthCy + hh * (1 - std::pow(i / 6.5, 2));
        cairo_move_to(cr, tx - 3, top - 2);
        cairo_line_to(cr, tx + 3, top - 2);
        cairo_line_to(cr, tx, top + hh * 0.45);
        cairo_close_path(cr);
        cairo_move_to(cr, tx - 3, bot + 2);
        cairo_line_to(cr, tx + 3, bot + 2);
        cairo_line_to(cr, tx, bot - hh * 0.45);
        cairo_close_path(cr);
    }
}

void mouth(cairo_t* cr, int frame) {
    Rng rng(300 + frame);
    // Cracked floor around the lips.
    for (int i = 0; i < 10; ++i) {
        const double a = rng.uniform(0, 2 * M_PI);
        cairo_move_to(cr, kMouthCx + std::cos(a) * 50, kMouthCy + std::sin(a) * 14);
        cairo_line_to(cr, kMouthCx + std::cos(a) * rng.uniform(62, 78),
                      kMouthCy + std::sin(a) * rng.uniform(18, 28));
        strokeColor(cr, 0x05070a, 1.0, 0.9);
    }
    // Lips.
    const double hh = openingHalfHeight(frame);
    ellipsePath(cr, kMouthCx, kMouthCy, 54, hh + 9);
    fillColor(cr, 0x5a1a22);
    ellipsePath(cr, kMouthCx, kMouthCy - 1, 50, hh + 6);
    fillColor(cr, 0x7a2a32);
    openingPath(cr, frame);
    fillColor(cr, 0x120204);
    if (frame > 1) {
        cairo_save(cr);
        openingPath(cr, frame);
        cairo_clip(cr);
        fillEllipse(cr, kMouthCx, kMouthCy + 1, 16, hh * 0.6, 0x3a0608);  // the throat
        teethPath(cr, frame);
        fillColor(cr, 0xd8d0b0);
        cairo_restore(cr);
    }
    bloodSplat(cr, rng, kMouthCx + 40, kMouthCy + 14, 4, true, 0.9);
}

// Solid exactly where the dark opening shows: no smoothing, so a mask pixel is solid when its
// centre lies on the opening, and the teeth are cut out again.
void mouthMask(cairo_t* cr, int frame) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    openingPath(cr, frame);
    fillColor(cr, 0xffffff);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    teethPath(cr, frame);
    cairo_fill(cr);
}

// Hands: 48 x 40, six frames of grasping fingers out of floor cracks.
void hands(cairo_t* cr, int frame) {
    Rng rng(400);
    const double t = (frame - 1) / 6.0 * 2 * M_PI;
    ellipsePath(cr, 24, 30, 22, 8);
    fillColor(cr, 0x05060a, 0.9);
    for (int h = 0; h < 3; ++h) {
        const double bx = 10 + h * 14;
        const double reach = 8 + 5 * std::sin(t + h * 2.1);
        const double by = 30;
        const double tipY = by - reach - 8;
        // Forearm.
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + std::sin(t + h) * 2, tipY + 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, 0x8a8272, 4.0);
        // Fingers spread or curled by the phase.
        const double spread = 0.5 + 0.5 * std::sin(t * 1.0 + h);
        for (int f = -2; f <= 2; ++f) {
            const double a = -M_PI / 2 + f * 0.32 * (0.4 + spread);
            const double len = 4.5 + (f == 0 ? 1 : 0);
            const double fx = bx + std::sin(t + h) * 2;
            cairo_move_to(cr, fx, tipY + 6);
            cairo_line_to(cr, fx + std::cos(a) * len, tipY + 6 + std::sin(a) * len);
            strokeColor(cr, 0xa49c8a, 1.3);
        }
    }
    bloodSplat(cr, rng, 30, 33, 3, true, 0.9);
}

// Blood pool 1: 144 x 80, collision 18,32,116,44 (y 4..48 from the top, x 18..134).
void bloodPool1(cairo_t* cr) {
    Rng rng(500);
    bloodSplat(cr, rng, 76, 26, 40, false);
    bloodSplat(cr, rng, 54, 22, 22, true);
    bloodSplat(cr, rng, 104, 30, 18, true);
    // Drag marks towards the bottom.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 60 + i * 9, 40);
        cairo_curve_to(cr, 58 + i * 9, 56, 66 + i * 9, 64, 62 + i * 10, 76);
        strokeColor(cr, pal::kBloodDry, 2.2, 0.85);
    }
}

// Blood pool 2: 80 x 56, collision 13,23,61,28 (y 5..33 from the top, x 13..74).
void bloodPool2(cairo_t* cr) {
    Rng rng(510);
    bloodSplat(cr, rng, 44, 19, 22, true);
    bloodSplat(cr, rng, 30, 16, 10, false);
    for (int i = 0; i < 4; ++i) {
        fillEllipse(cr, 20 + i * 12, 44 + (i % 2) * 4, 3, 1.6, pal::kBlood, 0.9);
    }
}

// Mirror on the wall, 40 x 48: a cracked glass in a rusted frame.
void mirrorFrame(cairo_t* cr) {
    Rng rng(600);
    fillRoundRect(cr, 2, 2, 36, 44, 3, 0x4a4236);
    rust(cr, rng, 2, 2, 36, 44, 14);
    roundRectPath(cr, 6, 6, 28, 36, 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(6, 6, 34, 42);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.36, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.10, 0.13, 0.16);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, 10, 9);
    cairo_line_to(cr, 20, 22);
    cairo_line_to(cr, 30, 18);
    cairo_move_to(cr, 20, 22);
    cairo_line_to(cr, 17, 39);
    strokeColor(cr, 0xc0ccd0, 0.5, 0.8);
    cairo_move_to(cr, 26, 8);
    cairo_line_to(cr, 32, 14);
    strokeColor(cr, 0xe0e8ec, 0.8, 0.5);
}

// The reflection laid over the glass: a pale woman behind the player, black eyes.
void mirrorReflection(cairo_t* cr) {
    cairo_save(cr);
    roundRectPath(cr, 6, 6, 28, 36, 2);
    cairo_clip(cr);
    fillRoundRect(cr, 9, 12, 22, 34, 6, 0x1a1a1a);  // hair
    fillEllipse(cr, 20, 22, 7, 9, 0xd8d4c8);        // face
    fillEllipse(cr, 17, 21, 1.6, 2.2, 0x000000);
    fillEllipse(cr, 23, 21, 1.6, 2.2, 0x000000);
    fillEllipse(cr, 20, 27.5, 1.8, 2.6, 0x200000);
    cairo_move_to(cr, 17, 23);
    cairo_line_to(cr, 16.6, 29);
    cairo_move_to(cr, 23, 23);
    cairo_line_to(cr, 23.4, 30);
    strokeColor(cr, pal::kBlood, 0.7);
    glow(cr, 20, 24, 16, 0xb0d0ff, 0.25);
    cairo_restore(cr);
}

// Ghost face: 14 x 16, blinks on plants and stares from walls.
void ghostFace(cairo_t* cr) {
    glow(cr, 7, 8, 8, 0xb8d8ff, 0.4);
    fillEllipse(cr, 7, 8, 5, 6.5, 0xe8ecf0, 0.92);
    fillEllipse(cr, 5, 7, 1.4, 1.9, 0x000000);
    fillEllipse(cr, 9, 7, 1.4, 1.9, 0x000000);
    fillEllipse(cr, 7, 11.5, 1.3, 2.0, 0x100000);
}

}  // namespace

void addScareProps(Registry& r) {
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        r.frame(atlas::kMain1, "main_mouth_" + n + ".png", kMouthW, kMouthH,
                [i](cairo_t* cr) { mouth(cr, i); });
        // One mask pixel per two points: the world halves the mouth-local point before asking.
        r.file("images/main_mouth_" + n + " copy.png", static_cast<int>(kMouthW / 2),
               static_cast<int>(kMouthH / 2), 0.5, [i](cairo_t* cr) { mouthMask(cr, i); });
    }
    for (int i = 1; i <= 6; ++i) {
        r.frame(atlas::kMain1, "main_hand_" + std::to_string(i) + ".png", 48, 40,
                [i](cairo_t* cr) { hands(cr, i); });
    }
    r.frame(atlas::kMain1, "main_blood_1.png", 144, 80, bloodPool1);
    r.frame(atlas::kMain1, "main_blood_2.png", 80, 56, bloodPool2);
    r.frame(atlas::kMain1, "main_mirror_1.png", 40, 48, mirrorFrame);
    r.frame(atlas::kMain1, "main_mirror_2.png", 40, 48, mirrorReflection);
    r.frame(atlas::kMain1, "main_ghost_face.png", 14, 16, ghostFace);
}

}  // namespace art
