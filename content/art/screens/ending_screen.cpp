// All-clear ending: the way out at dawn, two lines of text tapped through, and after the last
// scare the final picture with its overlay. The first three are stretched like backgrounds
// (320 x 480 points); the final two are unscaled and 320 x 568 to cover tall windows.

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

void dawn(cairo_t* cr) {
    verticalGradient(cr, 0, 0, 320, 300, 0x1a2438, 0x6a5a58);
    verticalGradient(cr, 0, 300, 320, 180, 0x2a2a2a, 0x0a0a0a);
    glow(cr, 160, 300, 160, 0xffc080, 0.5);
    // The open front door of the hospital, seen from inside.
    cairo_rectangle(cr, 0, 0, 80, 480);
    cairo_rectangle(cr, 240, 0, 80, 480);
    cairo_rectangle(cr, 80, 0, 160, 60);
    fillColor(cr, 0x0d1117);
    cairo_move_to(cr, 80, 480);
    cairo_line_to(cr, 130, 300);
    cairo_line_to(cr, 190, 300);
    cairo_line_to(cr, 240, 480);
    cairo_close_path(cr);
    fillColor(cr, 0x3a3a36, 0.8);  // the path out
    Rng rng(3500);
    bloodSplat(cr, rng, 150, 440, 12, false, 0.8);
}

// The two texts stay on screen together, so the second sits below the first.
void textPanel(cairo_t* cr, double top, const char* first, const char* second) {
    fillRoundRect(cr, 20, top, 280, 84, 8, 0x000000, 0.7);
    label(cr, first, 160, top + 28, 14, pal::kBone, false);
    label(cr, second, 160, top + 54, 14, pal::kBone, false);
    label(cr, "tap", 270, top + 74, 9, 0x807868, false);
}

// The twist: the bed in room 0 with the player's own name on the chart.
void finalPicture(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 320, 568);
    fillColor(cr, 0x05070a);
    glow(cr, 160, 300, 170, 0x9ab0c0, 0.25);
    fillRoundRect(cr, 70, 200, 180, 230, 12, pal::kSteelDark);
    fillRoundRect(cr, 78, 206, 164, 216, 10, pal::kSheet);
    fillRoundRect(cr, 110, 214, 100, 40, 14, 0xe0dac4);
    // Someone under the sheet, the hoodie's red sleeve showing.
    fillEllipse(cr, 160, 320, 60, 80, pal::kSheetDark, 0.6);
    fillRoundRect(cr, 212, 300, 34, 14, 6, 0x8a2a22);
    fillRoundRect(cr, 236, 292, 14, 12, 5, 0xdcc3a4);
    Rng rng(3501);
    bloodSplat(cr, rng, 150, 380, 16, false);
    fillRoundRect(cr, 120, 440, 80, 50, 3, pal::kPaper);
    label(cr, "ROOM 0", 160, 455, 10, pal::kInk);
    label(cr, "PATIENT: YOU", 160, 472, 8, pal::kBloodDry);
}

void finalOverlay(cairo_t* cr) {
    serifLabel(cr, "THE END", 161, 121, 44, 0x000000, true, 0.8);
    serifLabel(cr, "THE END", 160, 120, 44, pal::kBlood);
    label(cr, "...or is it?", 160, 165, 14, pal::kBone, false);
    Rng rng(3502);
    // A bloody hand print pressed on the glass.
    fillEllipse(cr, 250, 470, 20, 24, pal::kBlood, 0.85);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 236 + i * 9, 452);
        cairo_line_to(cr, 232 + i * 10, 420 - (i == 1 || i == 2 ? 8 : 0));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, pal::kBlood, 7, 0.85);
    }
    cairo_move_to(cr, 230, 478);
    cairo_line_to(cr, 214, 458);
    strokeColor(cr, pal::kBlood, 8, 0.85);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 240 + i * 7, 490);
        cairo_line_to(cr, 240 + i * 7, 500 + rng.uniform(10, 40));
        strokeColor(cr, pal::kBlood, 2, 0.85);
    }
}

}  // namespace

void addEndingScreen(Registry& r) {
    const auto& a = atlas::kEnding1;
    r.frame(a, "ending_back_last_1.png", 320, 480, dawn);
    r.frame(a, "ending_text_last_1.png", 320, 480,
            [](cairo_t* c) { textPanel(c, 250, "The door was open.", "Morning light, at last."); });
    r.frame(a, "ending_text_last_2.png", 320, 480, [](cairo_t* c) {
        textPanel(c, 348, "But something is wrong.", "Who was I running from?");
    });
    r.frame(a, "ending_back_last_2_1.png", 320, 568, finalPicture);
    r.frame(a, "ending_back_last_2_2.png", 320, 568, finalOverlay);
}

}  // namespace art
