// Stage select: a patient chart. The background is stretched to fill the window (320 x 480
// points at the design size); six chapter headings; thirty numbered wrist tags and a locked
// tag, 44 x 44 so that five fit a row with 10 points between them.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

const char* const kChapters[6] = {"I. ADMISSION",  "II. THE WARD",  "III. SURGERY",
                                  "IV. ISOLATION", "V. THE MORGUE", "VI. DISCHARGE"};

void chartBack(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 320, 480);
    fillColor(cr, 0x0d1117);
    Rng rng(3200);
    // The clipboard and its chart sheet.
    fillRoundRect(cr, 8, 14, 304, 458, 10, 0x3a2a1a);
    stainedPaper(cr, rng, 16, 30, 288, 436);
    fillRoundRect(cr, 120, 6, 80, 26, 5, pal::kSteel);
    fillRoundRect(cr, 135, 12, 50, 10, 3, pal::kSteelDark);
    for (int i = 0; i < 22; ++i) {
        cairo_move_to(cr, 24, 70 + i * 18);
        cairo_line_to(cr, 296, 70 + i * 18);
        strokeColor(cr, 0x7a9ab0, 0.5, 0.35);  // ruled lines
    }
    cairo_move_to(cr, 60, 30);
    cairo_line_to(cr, 60, 466);
    strokeColor(cr, 0xb04040, 0.8, 0.45);  // the margin
}

// 200 wide: the page arrows sit 20 points beyond each end at 1.2 times their size.
void heading(cairo_t* cr) {
    serifLabel(cr, "PATIENT CHART", 100, 15, 20, pal::kInk);
    cairo_move_to(cr, 6, 28);
    cairo_line_to(cr, 194, 28);
    strokeColor(cr, pal::kBloodDry, 1.5);
}

void chapter(cairo_t* cr, int k) {
    fillRoundRect(cr, 1, 1, 238, 20, 3, 0x2a2a24, 0.85);
    label(cr, kChapters[k - 1], 120, 11, 11, pal::kBone);
}

void tag(cairo_t* cr, int stage, bool locked) {
    Rng rng(3300 + stage);
    // A hospital wrist tag hanging from its band; 32 points tall so that three chapter rows
    // and their headings fit under the screen heading on a 480-point-tall window.
    fillRoundRect(cr, 3, 2, 38, 28, 5, locked ? 0x3a3a38 : 0xe8e2d0);
    roundRectPath(cr, 3.5, 2.5, 37, 27, 4.5);
    strokeColor(cr, locked ? 0x1a1a18 : 0x8a8270, 1.0);
    fillEllipse(cr, 22, 6, 3, 2.0, 0x1a1a18);  // the hole for the band
    if (locked) {
        cairo_arc(cr, 22, 16, 4.5, M_PI, 2 * M_PI);
        strokeColor(cr, pal::kSteel, 2.0);
        fillRoundRect(cr, 15.5, 16, 13, 10, 2, 0x8a6a2a);
        fillEllipse(cr, 22, 20.5, 1.5, 1.5, 0x1a1208);
        return;
    }
    const bool late = stage > 15;
    label(cr, std::to_string(stage), 22, 19, 15, late ? pal::kBlood : pal::kInk);
    if (stage % 4 == 0) {
        bloodSplat(cr, rng, 34, 25, 2.5, false, 0.8);
    }
}

void arrow(cairo_t* cr, bool right) {
    cairo_save(cr);
    if (!right) {
        cairo_translate(cr, 32, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 28, 20);
    cairo_line_to(cr, 4, 36);
    cairo_close_path(cr);
    fillColor(cr, pal::kBloodDry);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 28, 20);
    cairo_line_to(cr, 4, 36);
    cairo_close_path(cr);
    strokeColor(cr, pal::kBone, 1.2);
    cairo_restore(cr);
}

}  // namespace

void addSelectScreen(Registry& r) {
    const auto& a = atlas::kSelect;
    r.frame(a, "main_select_back.png", 320, 480, chartBack);
    r.frame(a, "main_select_title.png", 200, 32, heading);
    r.frame(a, "main_select_titleback.png", 160, 40, [](cairo_t* c) {
        buttonPlate(c, 160, 40, 0x3a2a1a, 0x0a0a0a, "TITLE", 15, pal::kBone);
    });
    r.frame(a, "main_select_left.png", 32, 40, [](cairo_t* c) { arrow(c, false); });
    r.frame(a, "main_select_right.png", 32, 40, [](cairo_t* c) { arrow(c, true); });
    for (int k = 1; k <= 6; ++k) {
        r.frame(a, "main_select_chapter_" + std::to_string(k) + ".png", 240, 22,
                [k](cairo_t* c) { chapter(c, k); });
    }
    for (int s = 1; s <= 30; ++s) {
        r.frame(a, "main_select_stage_" + std::to_string(s) + ".png", 44, 32,
                [s](cairo_t* c) { tag(c, s, false); });
    }
    r.frame(a, "main_select_stage_lock.png", 44, 32, [](cairo_t* c) { tag(c, 0, true); });
}

}  // namespace art
