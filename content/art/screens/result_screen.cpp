// Result screen: hospital paperwork. The background fills the window (320 x 480 points, scaled
// by the background rate); the outcome picture is a stained discharge form, 280 x 300, with the
// buttons' first row inside its bottom edge and the second row just below it.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// The seven bars run from y 40 to 424 in steps of 64, each filled before the next is added. The
// two stains come last and lie over the bars.
void back(cairo_t* cr) {
    verticalGradient(cr, 0, 0, 320, 480, 0x05070a, 0x1c2430);
    Rng rng(3400);
    for (int i = 0; i < 7; ++i) {
        cairo_rectangle(cr, 0, 40 + i * 64, 320, 1.5);
        fillColor(cr, pal::kFloorLine, 0.8);
    }
    bloodSplat(cr, rng, 260, 420, 30, false, 0.7);
    bloodSplat(cr, rng, 50, 70, 18, false, 0.6);
}

// Shared by the empty form and the outcome pictures. The generator is the caller's, passed by
// reference, so each caller's seed decides the stains. The eight rules run from y 146 to 258,
// starting below the note that outcome writes at 128.
void form(cairo_t* cr, Rng& rng) {
    stainedPaper(cr, rng, 4, 4, 272, 292);
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, 24, 146 + i * 16);
        cairo_line_to(cr, 256, 146 + i * 16);
        strokeColor(cr, 0x7a9ab0, 0.5, 0.3);
    }
}

void detail(cairo_t* cr) {
    Rng rng(3401);
    form(cr, rng);
}

// The title is also a switch: an exact "GAME OVER" selects the stamp word and the larger stain, so
// rewording it at the call changes the picture as well as the text.
void outcome(cairo_t* cr, const std::string& title, const std::string& note, std::uint32_t ink,
             bool stamp) {
    // The seed follows the title's length: "STAGE CLEAR" has 11 characters and gives 3413, while
    // the two nine-character titles both give 3411.
    Rng rng(3402 + static_cast<std::uint32_t>(title.size()));
    form(cr, rng);
    // The share button and the record badge sit on the top corners; the text starts below them.
    label(cr, "MIDNIGHT WARD  -  PATIENT RECORD", 140, 62, 9, 0x4a3a28, false);
    serifLabel(cr, title, 140, 96, 30, ink);
    label(cr, note, 140, 128, 11, 0x2a2218, false);
    if (stamp) {
        // The stamp is drawn around its own centre, moved to (190, 190) and tilted about 17
        // degrees anticlockwise. Without the restore, the stain below would be placed in these
        // turned coordinates.
        cairo_save(cr);
        cairo_translate(cr, 190, 190);
        cairo_rotate(cr, -0.3);
        roundRectPath(cr, -62, -18, 124, 36, 4);
        strokeColor(cr, ink, 3, 0.8);
        label(cr, title == "GAME OVER" ? "DECEASED" : "RELEASED", 0, 0, 17, ink, true, 0.8);
        cairo_restore(cr);
    }
    bloodSplat(cr, rng, 60, 200, title == "GAME OVER" ? 22 : 8, title == "GAME OVER");
}

// Everything is drawn around (0, 0) after the move to the middle of the 110 x 44 frame, so the
// tilt turns plate, outline and text together.
void newRecord(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 55, 22);
    cairo_rotate(cr, 0.15);
    roundRectPath(cr, -50, -16, 100, 32, 4);
    fillColor(cr, pal::kBlood, 0.9);
    roundRectPath(cr, -47, -13, 94, 26, 3);
    strokeColor(cr, pal::kBone, 1.2);
    label(cr, "NEW RECORD", 0, 0, 12, 0xffffff);
    cairo_restore(cr);
}

// Uses the same three points as the share branch of icon on the title screen. The dots come after
// the strokes to cover their ends.
void shareIcon(cairo_t* cr) {
    fillEllipse(cr, 20, 20, 19, 19, 0x2a2218, 0.85);
    cairo_move_to(cr, 13, 20);
    cairo_line_to(cr, 27, 12);
    cairo_move_to(cr, 13, 20);
    cairo_line_to(cr, 27, 28);
    strokeColor(cr, pal::kBone, 1.8);
    fillEllipse(cr, 13, 20, 3.5, 3.5, pal::kBone);
    fillEllipse(cr, 27, 12, 3.5, 3.5, pal::kBone);
    fillEllipse(cr, 27, 28, 3.5, 3.5, pal::kBone);
}

// The size is fixed here, so the frames that use it must be registered as 135 x 44.
void button(cairo_t* cr, const std::string& text, std::uint32_t face) {
    buttonPlate(cr, 135, 44, face, 0x0a0a0a, text, 14, pal::kBone);
}

}  // namespace

void addResultScreen(Registry& r) {
    const auto& a = atlas::kEnding;
    r.frame(a, "ending_back.png", 320, 480, back);
    r.frame(a, "ending_detailback.png", 280, 300, detail);
    r.frame(a, "ending_effect_gameover.png", 280, 300, [](cairo_t* c) {
        outcome(c, "GAME OVER", "The patient did not leave the ward.", pal::kBlood, true);
    });
    // The only outcome without a stamp, so "RELEASED" appears on "ALL CLEAR" alone.
    r.frame(a, "ending_effect_stageclear.png", 280, 300, [](cairo_t* c) {
        outcome(c, "STAGE CLEAR", "One more door behind you.", 0x1a3a2a, false);
    });
    r.frame(a, "ending_effect_gameclear.png", 280, 300, [](cairo_t* c) {
        outcome(c, "ALL CLEAR", "Discharged at dawn. Or so it seems.", 0x1a2a4a, true);
    });
    r.frame(a, "ending_newrecord.png", 110, 44, newRecord);
    r.frame(a, "ending_icon_share.png", 40, 40, shareIcon);
    r.frame(a, "ending_btn_selectback.png", 135, 44,
            [](cairo_t* c) { button(c, "STAGES", 0x3a2a1a); });
    r.frame(a, "ending_btn_title.png", 135, 44, [](cairo_t* c) { button(c, "TITLE", 0x2a2a3a); });
    r.frame(a, "ending_btn_retry.png", 135, 44, [](cairo_t* c) { button(c, "RETRY", 0x5a1a14); });
    r.frame(a, "ending_btn_nextstage.png", 135, 44,
            [](cairo_t* c) { button(c, "NEXT", 0x1a4a2a); });
    r.frame(a, "ending_badge.png", 40, 40, [](cairo_t* c) {
        glow(c, 20, 20, 20, pal::kWarm, 0.8);
        label(c, "!", 20, 20, 16, 0xffffff);
    });
}

}  // namespace art
