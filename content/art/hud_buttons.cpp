// The stage's heads-up display and buttons: score plate, pause, item and key icons, item
// button, tap-to-start, the locked-door notice, the chance-time panel and the pause overlay's
// buttons.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

constexpr std::uint32_t kPlate = 0x1e2a2a;
constexpr std::uint32_t kRim = 0x4a5a50;

// Score plate: the stage label is drawn over it by the bitmap font; 150 x 34.
void scorePlate(cairo_t* cr) {
    fillRoundRect(cr, 1, 1, 148, 32, 5, kPlate, 0.85);
    roundRectPath(cr, 2, 2, 146, 30, 4.5);
    strokeColor(cr, kRim, 1.2);
    Rng rng(1000);
    rust(cr, rng, 2, 2, 146, 30, 14);
    bloodSplat(cr, rng, 140, 8, 2.5, false);
}

void pauseIcon(cairo_t* cr) {
    fillEllipse(cr, 16, 16, 14, 14, 0x000000, 0.6);
    cairo_arc(cr, 16, 16, 13, 0, 2 * M_PI);
    strokeColor(cr, kRim, 1.2);
    fillRoundRect(cr, 10, 9, 4, 14, 1, pal::kBone);
    fillRoundRect(cr, 18, 9, 4, 14, 1, pal::kBone);
}

// Power-item icon with 0 to 3 batteries lit; 64 x 28.
void itemIcon(cairo_t* cr, int count) {
    fillRoundRect(cr, 1, 1, 62, 26, 5, 0x000000, 0.6);
    for (int i = 0; i < 3; ++i) {
        const bool on = i < count;
        const double x = 8 + i * 18;
        if (on) {
            glow(cr, x + 5, 14, 10, pal::kWarm, 0.3);
        }
        fillRoundRect(cr, x, 6, 10, 16, 1.5, on ? 0xc8a030 : 0x2a2a2a);
        cairo_rectangle(cr, x + 3.5, 4, 3, 2);
        fillColor(cr, on ? 0xa0a0a0 : 0x3a3a3a);
    }
}

// Key icon: 1 = still needed (dark outline), 2 = held or not required (lit); 30 x 28.
void keyIcon(cairo_t* cr, int state) {
    fillRoundRect(cr, 1, 1, 28, 26, 5, 0x000000, 0.6);
    const std::uint32_t c = state == 2 ? 0xe0c060 : 0x4a4a44;
    if (state == 2) {
        glow(cr, 15, 14, 12, 0xe0c060, 0.3);
    }
    cairo_arc(cr, 9, 14, 4, 0, 2 * M_PI);
    strokeColor(cr, c, 2.0);
    cairo_move_to(cr, 13, 14);
    cairo_line_to(cr, 24, 14);
    cairo_move_to(cr, 21, 14);
    cairo_line_to(cr, 21, 18);
    cairo_move_to(cr, 24, 14);
    cairo_line_to(cr, 24, 18.5);
    strokeColor(cr, c, 2.0);
}

// Item button: 60 x 60, round, a lamp in it; taps count within 60 points of its centre.
void itemButton(cairo_t* cr) {
    fillEllipse(cr, 30, 31, 28, 28, 0x000000, 0.55);
    cairo_arc(cr, 30, 30, 27, 0, 2 * M_PI);
    strokeColor(cr, 0x8a7a4a, 2.0);
    glow(cr, 30, 26, 20, pal::kWarm, 0.45);
    fillRoundRect(cr, 24, 18, 12, 18, 2, 0xc8a030);
    fillRoundRect(cr, 24, 18, 12, 5, 1.5, 0x404040);
    label(cr, "LIGHT", 30, 46, 8, pal::kBone);
}

void tapToStart(cairo_t* cr) {
    outlinedLabel(cr, "TAP TO START", 120, 20, 24, pal::kBone, 0x300000, 3.0);
}

// The notice that a door is locked: frame 200 x 44 and its text 180 x 24.
void textFrame(cairo_t* cr) {
    fillRoundRect(cr, 1, 1, 198, 42, 6, 0x000000, 0.8);
    roundRectPath(cr, 3, 3, 194, 38, 5);
    strokeColor(cr, 0x6a5a4a, 1.0);
}
void lockedText(cairo_t* cr) {
    label(cr, "It's locked...", 90, 12, 14, pal::kBone, false);
}

// Chance-time panel: 280 x 200; the close button sits on its top-right corner and the share
// button at 20 % of its height.
void chancePanel(cairo_t* cr) {
    Rng rng(1010);
    stainedPaper(cr, rng, 4, 4, 272, 192);
    serifLabel(cr, "CHANCE TIME", 140, 36, 24, pal::kBloodDry);
    label(cr, "Share the ward with a friend", 140, 78, 12, 0x2a2218, false);
    label(cr, "and get one more light.", 140, 96, 12, 0x2a2218, false);
    glow(cr, 140, 128, 18, pal::kWarm, 0.5);
    fillRoundRect(cr, 134, 118, 12, 18, 2, 0xc8a030);
}

void closeButton(cairo_t* cr) {
    fillEllipse(cr, 16, 16, 15, 15, 0x2a0a0a);
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    strokeColor(cr, pal::kBone, 1.5);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 22, 22);
    cairo_move_to(cr, 22, 10);
    cairo_line_to(cr, 10, 22);
    strokeColor(cr, pal::kBone, 2.5);
}

void plateButton(cairo_t* cr, double w, double h, const std::string& text, std::uint32_t face) {
    buttonPlate(cr, w, h, face, 0x141414, text, h * 0.4, pal::kBone);
}

// Invisible marker of the overlays' layout: drawn, though shown at opacity 0.
void pauseMarker(cairo_t* cr) {
    outlinedLabel(cr, "PAUSE", 80, 20, 28, pal::kBone, 0x000000, 2);
}

}  // namespace

void addHud(Registry& r) {
    r.frame(atlas::kMain1, "main_frame_score.png", 150, 34, scorePlate);
    r.frame(atlas::kMain1, "main_frame_pause.png", 32, 32, pauseIcon);
    for (int i = 0; i <= 3; ++i) {
        r.frame(atlas::kMain1, "main_frame_item_" + std::to_string(i) + ".png", 64, 28,
                [i](cairo_t* cr) { itemIcon(cr, i); });
    }
    for (int i = 1; i <= 2; ++i) {
        r.frame(atlas::kMain1, "main_frame_key_" + std::to_string(i) + ".png", 30, 28,
                [i](cairo_t* cr) { keyIcon(cr, i); });
    }
    r.frame(atlas::kMain1, "main_btn_item.png", 60, 60, itemButton);
    r.frame(atlas::kMain1, "main_taptostart.png", 240, 40, tapToStart);
    r.frame(atlas::kMain1, "main_frame_text.png", 200, 44, textFrame);
    r.frame(atlas::kMain1, "main_text_1.png", 180, 24, lockedText);
    r.frame(atlas::kMain1, "main_frame_twitter.png", 280, 200, chancePanel);
    r.frame(atlas::kMain1, "main_btn_close.png", 32, 32, closeButton);
    r.frame(atlas::kMain1, "main_btn_twitter.png", 160, 44,
            [](cairo_t* cr) { plateButton(cr, 160, 44, "SHARE", 0x2a4a6a); });
    r.frame(atlas::kMain1, "main_btn_backgame.png", 130, 44,
            [](cairo_t* cr) { plateButton(cr, 130, 44, "RESUME", 0x3a5a3a); });
    r.frame(atlas::kMain1, "main_btn_backtitle.png", 130, 44,
            [](cairo_t* cr) { plateButton(cr, 130, 44, "TITLE", 0x5a3a2a); });
    r.frame(atlas::kMain1, "main_btn_tavoro.png", 200, 40,
            [](cairo_t* cr) { plateButton(cr, 200, 40, "MORE APPS", 0x3a3a5a); });
    r.frame(atlas::kMain1, "main_pause.png", 160, 40, pauseMarker);
}

}  // namespace art
