// Pictures loaded as files rather than atlas frames: the joystick, the steering placeholder
// and the share picture. (The mouth masks are drawn with the mouth, in scare_props.cpp.)

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// Joystick base: 80 x 80 points. Its radius is half the width (40); the player's top speed is
// twice the larger side of base + half thumb (2 x 96 = 192 points per second).
void joystickBack(cairo_t* cr) {
    fillEllipse(cr, 40, 40, 39, 39, 0x000000, 0.45);
    cairo_arc(cr, 40, 40, 37, 0, 2 * M_PI);
    strokeColor(cr, 0x8a9a8a, 2.0, 0.7);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        const double x = 40 + std::cos(a) * 30;
        const double y = 40 + std::sin(a) * 30;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 4, 0);
        cairo_line_to(cr, -2, -4);
        cairo_line_to(cr, -2, 4);
        cairo_close_path(cr);
        fillColor(cr, 0x8a9a8a, 0.7);
        cairo_restore(cr);
    }
}

// Thumb: 32 x 32 points.
void joystickThumb(cairo_t* cr) {
    fillEllipse(cr, 16, 16, 15, 15, 0x3a4440, 0.9);
    glow(cr, 13, 12, 12, 0xffffff, 0.25);
    cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
    strokeColor(cr, pal::kBone, 1.0, 0.7);
}

// Placeholder sprite of a bare steering agent: 16 x 16 points (avoidance radius 8).
void triangle(cairo_t* cr) {
    cairo_move_to(cr, 8, 1);
    cairo_line_to(cr, 15, 15);
    cairo_line_to(cr, 1, 15);
    cairo_close_path(cr);
    fillColor(cr, 0xd0d0d0);
}

// Share picture: 600 x 315 pixels, the ward's door in the dark with the title.
void sharePicture(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 600, 315);
    fillColor(cr, pal::kFloorDark);
    glow(cr, 300, 170, 220, pal::kWarm, 0.18);
    Rng rng(1100);
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, 40 + i * 80, 60, 4, 200);
        fillColor(cr, pal::kWallDark);
    }
    bloodSplat(cr, rng, 470, 230, 26, false);
    serifLabel(cr, "MIDNIGHT WARD", 300, 130, 56, pal::kBone);
    label(cr, "Can you get out before morning?", 300, 200, 22, 0xb0a890, false);
    fillRoundRect(cr, 254, 240, 92, 28, 3, 0x101410);
    label(cr, "EXIT", 300, 254, 18, 0x3aff7a);
}

}  // namespace

void addLooseFiles(Registry& r) {
    r.file("images/sneaky/sneaky_joystick_back.png", 160, 160, kContentScale, joystickBack);
    r.file("images/sneaky/sneaky_joystick_thumb.png", 64, 64, kContentScale, joystickThumb);
    r.file("images/triangle.png", 32, 32, kContentScale, triangle);
    r.file("images/share_image.png", 600, 315, 1.0, sharePicture);
}

}  // namespace art
