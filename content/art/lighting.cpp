// Darkness and light: the player's circle (the mask), its thunder look, the room shade, the
// floor flash and the side windows that lightning lights up.

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// The mask: 480 x 640 points. Its bands add only 100 points left and right and 400 above and
// below, so the picture itself must reach the far screen edge from any player position
// (a 320-point-wide window needs 240 + 100 >= 320) and a tall phone's height.
constexpr double kMaskW = 480;
constexpr double kMaskH = 640;
constexpr double kLight = 160;  // the light radius the world works with

void lightHole(cairo_t* cr, double radius, double r, double g, double b, double outerAlpha,
               bool warm) {
    cairo_rectangle(cr, 0, 0, kMaskW, kMaskH);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(kMaskW / 2, kMaskH / 2, 0, kMaskW / 2, kMaskH / 2, radius);
    if (warm) {
        // A faint warm tint inside the circle, a soft falloff to full dark at the radius.
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.30, 0.17, 0.03, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.22, 0.12, 0.02, 0.08);
        cairo_pattern_add_color_stop_rgba(p, 0.78, 0.05, 0.03, 0.01, 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0.93, r, g, b, outerAlpha * 0.9);
    } else {
        cairo_pattern_add_color_stop_rgba(p, 0.0, r, g, b, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.6, r, g, b, outerAlpha * 0.35);
    }
    cairo_pattern_add_color_stop_rgba(p, 1.0, r, g, b, outerAlpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void mask(cairo_t* cr) {
    lightHole(cr, kLight, 0, 0, 0, 1.0, true);
}

// During a flash the bands turn (0, 14, 20) at 204 of 255; the picture matches them and opens.
void maskThunder(cairo_t* cr) {
    lightHole(cr, kLight * 1.5, 0, 14 / 255.0, 20 / 255.0, 0.8, false);
}

// Room darkness: one opaque black 32 x 32 cell, laid at each room tile's lower-left corner.
// Pure black like the mask around it, so that no cell shows where a room lies.
void dark(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 32, 32);
    fillColor(cr, 0x000000);
}

// Floor flash: cold light falling through a window, a cross of the frame's shadow.
void floorThunder(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 32, 32);
    fillColor(cr, 0xb8d4ff, 0.55);
    cairo_rectangle(cr, 15, 0, 2.5, 32);
    cairo_rectangle(cr, 0, 15, 32, 2.5);
    fillColor(cr, 0x0a1018, 0.6);
    glow(cr, 16, 16, 22, 0xffffff, 0.35);
}

// A tall narrow window in a side wall, 16 x 72, so that it sits inside the wall column both
// unflipped (anchor -1: right wall) and flipped (anchor 0: left wall); lit is the flash.
void sideWindow(cairo_t* cr, bool lit) {
    Rng rng(lit ? 701 : 700);
    fillRoundRect(cr, 1, 1, 14, 70, 1.5, lit ? 0x8a9aa0 : pal::kWallDark);
    cairo_rectangle(cr, 3.5, 4, 9, 64);
    if (lit) {
        fillColor(cr, 0xdceaff);
        glow(cr, 8, 36, 30, 0xffffff, 0.6);
    } else {
        fillColor(cr, 0x0c1624);
        for (int i = 0; i < 18; ++i) {
            const double x = rng.uniform(4, 12);
            const double y = rng.uniform(4, 64);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 0.6, y + 3);
            strokeColor(cr, 0x4a6a8a, 0.4, 0.7);  // rain on the glass
        }
    }
    for (int i = 1; i < 4; ++i) {
        cairo_rectangle(cr, 3.5, 4 + i * 16, 9, 1.5);
    }
    cairo_rectangle(cr, 7.3, 4, 1.4, 64);
    fillColor(cr, lit ? 0x3a4450 : 0x1a2226);
    rust(cr, rng, 1, 1, 14, 70, 8);
}

}  // namespace

void addLighting(Registry& r) {
    r.frame(atlas::kMain5, "main_mask.png", kMaskW, kMaskH, mask);
    r.frame(atlas::kMain5, "main_mask_thunder.png", kMaskW, kMaskH, maskThunder);
    r.frame(atlas::kMain1, "main_dark.png", 32, 32, dark);
    r.frame(atlas::kMain1, "main_floor_thunder.png", 32, 32, floorThunder);
    r.frame(atlas::kMain1, "main_side_window.png", 16, 72,
            [](cairo_t* cr) { sideWindow(cr, false); });
    r.frame(atlas::kMain1, "main_side_thunder.png", 16, 72,
            [](cairo_t* cr) { sideWindow(cr, true); });
}

}  // namespace art
