// Ward furniture seen from above: beds, stretchers, operating tables, trolleys, chairs, plants,
// pictures and switch hints. Sizes follow the collision rectangles the props carry (noted per
// picture, x, y, w, h in points from the lower-left corner).

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

void wheel(cairo_t* cr, double x, double y) {
    fillEllipse(cr, x, y, 2.0, 1.4, 0x111111);
    fillEllipse(cr, x, y - 0.3, 1.0, 0.6, pal::kSteelDark);
}

void steelFrame(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed) {
    Rng rng(seed);
    roundRectPath(cr, x, y, w, h, 2);
    fillColor(cr, pal::kSteelDark);
    roundRectPath(cr, x + 0.8, y + 0.8, w - 1.6, h - 1.6, 1.6);
    strokeColor(cr, pal::kSteel, 0.8);
    rust(cr, rng, x, y, w, h, static_cast<int>((w + h) / 4));
}

void sheet(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed) {
    Rng rng(seed);
    roundRectPath(cr, x, y, w, h, 2.5);
    fillColor(cr, pal::kSheet);
    for (int i = 0; i < 5; ++i) {
        const double fx = x + rng.uniform(0.2, 0.9) * w;
        cairo_move_to(cr, fx, y + 1);
        cairo_curve_to(cr, fx - 3, y + h * 0.4, fx + 3, y + h * 0.6, fx - 1, y + h - 1);
        strokeColor(cr, pal::kSheetDark, 0.7, 0.8);
    }
    grime(cr, rng, x, y, w, h, static_cast<int>(w * h / 12), 0x6b5f3a, 0.35);
}

// Bed: collision 6,0,52,32; a 64 x 44 picture, pillow to the left.
void bed(cairo_t* cr) {
    Rng rng(11);
    floorShadow(cr, 32, 42, 31, 3.5);
    steelFrame(cr, 3, 6, 58, 36, 12);
    sheet(cr, 5, 8, 54, 32, 13);
    fillRoundRect(cr, 7, 12, 10, 24, 3, 0xe0dac4);
    cairo_rectangle(cr, 30, 8, 29, 32);
    fillColor(cr, 0x5d6b5a, 0.85);  // a green-grey blanket over the foot end
    bloodSplat(cr, rng, 24, 26, 4, false, 0.9);
    cairo_rectangle(cr, 1, 5, 3, 38);
    fillColor(cr, pal::kSteel);
    wheel(cr, 5, 43);
    wheel(cr, 59, 43);
}

// Stretcher: collision 4,0,56,32; 64 x 40, thin mattress on a tubular frame.
void stretcher(cairo_t* cr) {
    Rng rng(21);
    floorShadow(cr, 32, 38, 30, 3);
    steelFrame(cr, 4, 8, 56, 28, 22);
    fillRoundRect(cr, 7, 10, 50, 24, 4, 0x4e5e6a);
    sheet(cr, 9, 11, 40, 22, 23);
    cairo_move_to(cr, 2, 10);
    cairo_line_to(cr, 2, 34);
    cairo_move_to(cr, 62, 10);
    cairo_line_to(cr, 62, 34);
    strokeColor(cr, pal::kSteel, 1.4);
    bloodSplat(cr, rng, 40, 18, 3.5, true, 0.9);
    wheel(cr, 8, 38);
    wheel(cr, 56, 38);
}

// Operating table: collision 0,0,64,32; 64 x 40 with a green drape and a lamp shadow.
void operatingTable(cairo_t* cr) {
    Rng rng(31);
    floorShadow(cr, 32, 38, 31, 3);
    steelFrame(cr, 1, 8, 62, 30, 32);
    fillRoundRect(cr, 4, 10, 56, 26, 3, 0x2f5a4a);
    Rng r2(33);
    grime(cr, r2, 4, 10, 56, 26, 120, 0x1a3328, 0.5);
    bloodSplat(cr, rng, 30, 22, 7, true);
    bloodSplat(cr, rng, 46, 18, 3, false);
    fillEllipse(cr, 32, 4, 10, 4, pal::kSteel);  // the lamp head above the table
    fillEllipse(cr, 32, 4, 7, 2.5, 0xd8d0b0);
}

// Instrument trolley: collision 0,0,32,32; 32 x 40.
void trolley(cairo_t* cr) {
    Rng rng(41);
    floorShadow(cr, 16, 38, 15, 2.5);
    steelFrame(cr, 1, 8, 30, 30, 42);
    fillRoundRect(cr, 3, 10, 26, 26, 1.5, 0x9aa4aa);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 7 + i * 5, 14);
        cairo_line_to(cr, 8 + i * 5, 26 + (i % 2) * 3);
        strokeColor(cr, 0xd0d6da, 1.2);
    }
    bloodSplat(cr, rng, 20, 30, 3, true);
}

// Drip stand with a monitor: collision 7,0,18,32; 32 x 48.
void dripStand(cairo_t* cr) {
    floorShadow(cr, 16, 46, 10, 2.2);
    cairo_move_to(cr, 16, 6);
    cairo_line_to(cr, 16, 45);
    strokeColor(cr, pal::kSteel, 1.6);
    fillRoundRect(cr, 11, 4, 10, 12, 2, 0xb8c8b0, 0.8);  // the bag
    fillRoundRect(cr, 12, 9, 8, 6, 1.5, pal::kBlood, 0.9);
    fillRoundRect(cr, 8, 22, 17, 13, 2, 0x202428);  // the monitor
    cairo_move_to(cr, 10, 29);
    cairo_line_to(cr, 13, 29);
    cairo_line_to(cr, 15, 25);
    cairo_line_to(cr, 17, 32);
    cairo_line_to(cr, 19, 29);
    cairo_line_to(cr, 23, 29);
    strokeColor(cr, 0x40e070, 0.8);
    cairo_move_to(cr, 9, 46);
    cairo_line_to(cr, 23, 46);
    strokeColor(cr, pal::kSteelDark, 2.0);
}

// Waiting-room chair: collision 0,0,32,20; 32 x 32.
void chair(cairo_t* cr) {
    Rng rng(51);
    floorShadow(cr, 16, 30, 14, 2.5);
    fillRoundRect(cr, 4, 3, 24, 10, 2, 0x3d4b5a);   // back rest
    fillRoundRect(cr, 3, 12, 26, 15, 2, 0x4d5d6e);  // seat
    cairo_move_to(cr, 5, 27);
    cairo_line_to(cr, 5, 31);
    cairo_move_to(cr, 27, 27);
    cairo_line_to(cr, 27, 31);
    strokeColor(cr, pal::kSteel, 1.4);
    rust(cr, rng, 3, 12, 26, 15, 6);
    Rng r2(52);
    grime(cr, r2, 3, 3, 26, 24, 40, 0x101820, 0.6);
}

// Potted plant: collision 2,2,28,60 (28 x 30 on the ghost plant); ghosts blink at heights
// 16, 33 and 51, so the leaves reach the top of the 32 x 64 picture.
void plant(cairo_t* cr) {
    Rng rng(61);
    floorShadow(cr, 16, 62, 13, 2.5);
    cairo_move_to(cr, 6, 44);
    cairo_line_to(cr, 26, 44);
    cairo_line_to(cr, 23, 62);
    cairo_line_to(cr, 9, 62);
    cairo_close_path(cr);
    fillColor(cr, 0x5a3a2a);
    cairo_rectangle(cr, 5, 42, 22, 4);
    fillColor(cr, 0x6e4a34);
    for (int i = 0; i < 16; ++i) {
        const double a = -M_PI / 2 + rng.uniform(-1.2, 1.2);
        const double len = rng.uniform(16, 40);
        const double bx = 16 + rng.uniform(-3, 3);
        const double tx = bx + std::cos(a) * len * 0.55;
        const double ty = 44 + std::sin(a) * len;
        cairo_move_to(cr, bx, 44);
        cairo_curve_to(cr, bx, 36, tx - 3, ty + 6, tx, ty);
        cairo_curve_to(cr, tx + 3, ty + 8, bx + 2, 38, bx + 1, 44);
        fillColor(cr, i % 3 ? 0x2e4a32 : 0x3d5e3a);
    }
    // Dead leaves on the rim.
    fillEllipse(cr, 8, 43, 3, 1.2, 0x6a5a2a);
    fillEllipse(cr, 25, 44, 2.5, 1.0, 0x5a4a22);
}

// Wall picture: a portrait whose eyes follow; 32 x 24.
void wallArt(cairo_t* cr) {
    fillRoundRect(cr, 2, 1, 28, 22, 1, 0x5a3a1a);
    cairo_rectangle(cr, 5, 4, 22, 16);
    fillColor(cr, 0x2a2e2a);
    fillEllipse(cr, 16, 12, 5, 6, 0x8a8474);
    fillEllipse(cr, 14, 11, 0.9, 1.1, 0x000000);
    fillEllipse(cr, 18, 11, 0.9, 1.1, 0x000000);
    cairo_move_to(cr, 14, 15);
    cairo_line_to(cr, 18, 15);
    strokeColor(cr, 0x300808, 0.6);
    Rng rng(71);
    bloodSplat(cr, rng, 22, 18, 1.5, false, 0.9);
    cairo_move_to(cr, 22, 19);
    cairo_line_to(cr, 22.4, 24);
    strokeColor(cr, pal::kBloodDry, 0.8);
}

// Scrawled hints on the floor near switches: an arrow and a circle, in dried blood.
void switchHint(cairo_t* cr, int kind) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (kind == 1) {
        cairo_move_to(cr, 5, 16);
        cairo_line_to(cr, 25, 16);
        cairo_move_to(cr, 18, 9);
        cairo_line_to(cr, 26, 16);
        cairo_line_to(cr, 18, 23);
    } else {
        cairo_arc(cr, 16, 16, 10, 0, 2 * M_PI);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 22, 22);
    }
    strokeColor(cr, pal::kBloodDry, 2.6);
    Rng rng(80 + kind);
    bloodSplat(cr, rng, 8, 24, 1.5, false);
}

}  // namespace

void addFurniture(Registry& r) {
    r.frame(atlas::kMain1, "main_bed.png", 64, 44, bed);
    r.frame(atlas::kMain1, "main_stretcher.png", 64, 40, stretcher);
    r.frame(atlas::kMain1, "main_operating_1.png", 64, 40, operatingTable);
    r.frame(atlas::kMain1, "main_operating_2.png", 32, 40, trolley);
    r.frame(atlas::kMain1, "main_operating_3.png", 32, 48, dripStand);
    r.frame(atlas::kMain1, "main_chair.png", 32, 32, chair);
    r.frame(atlas::kMain1, "main_plant.png", 32, 64, plant);
    r.frame(atlas::kMain1, "main_art.png", 32, 24, wallArt);
    r.frame(atlas::kMain1, "main_switch_hint_1.png", 32, 32,
            [](cairo_t* cr) { switchHint(cr, 1); });
    r.frame(atlas::kMain1, "main_switch_hint_2.png", 32, 32,
            [](cairo_t* cr) { switchHint(cr, 2); });
}

}  // namespace art
