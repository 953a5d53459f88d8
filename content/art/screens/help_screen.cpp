// Help overlay: a veil over the whole window that closes the help when tapped, and the help
// page itself, a nurse's instruction sheet (also shown over the tap-to-start overlay).

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// The close picture covers the window (320 x 568 points) so a tap anywhere closes the help.
// Centred on a 480-point window it loses 44 points at each end, so the hint sits just under
// the help page (380 points, centred) where every window shows it.
void veil(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 320, 568);
    fillColor(cr, 0x000000, 0.55);
    label(cr, "tap to close", 160, 500, 12, 0xa09880, false);
}

void line(cairo_t* cr, double y, const std::string& text) {
    label(cr, text, 168, y, 11.5, 0x2a2218, false);
}

// The page: 280 x 380 points.
void page(cairo_t* cr) {
    // 330 points tall: centred on a 480-point window, it leaves room above for the
    // tap-to-start picture under the heads-up plate.
    Rng rng(3100);
    stainedPaper(cr, rng, 2, 2, 276, 326);
    serifLabel(cr, "HOW TO GET OUT", 140, 30, 22, pal::kBloodDry);
    cairo_move_to(cr, 30, 46);
    cairo_line_to(cr, 250, 46);
    strokeColor(cr, 0x5a4e33, 1.0);
    // Joystick.
    fillEllipse(cr, 40, 80, 16, 16, 0x3a4440);
    fillEllipse(cr, 44, 76, 7, 7, 0x8a9a8a);
    line(cr, 74, "Drag the stick to walk.");
    line(cr, 90, "Lift your finger to stop.");
    // Key and exit.
    cairo_arc(cr, 34, 130, 5, 0, 2 * M_PI);
    strokeColor(cr, 0x6a5a30, 2.2);
    cairo_move_to(cr, 39, 130);
    cairo_line_to(cr, 52, 130);
    strokeColor(cr, 0x6a5a30, 2.2);
    line(cr, 124, "Find every key: the exit");
    line(cr, 140, "stays padlocked without them.");
    fillRoundRect(cr, 26, 176, 28, 12, 2, 0x101410);
    label(cr, "EXIT", 40, 182, 8, 0x3aff7a);
    line(cr, 182, "Walk out through the exit door.");
    // Light.
    glow(cr, 40, 222, 16, pal::kWarm, 0.6);
    fillRoundRect(cr, 35, 214, 10, 16, 2, 0xc8a030);
    line(cr, 216, "Tap LIGHT to widen the light");
    line(cr, 232, "for a while. Use it well.");
    // Warning.
    Rng blood(3101);
    bloodSplat(cr, blood, 40, 272, 9, true);
    line(cr, 266, "Do not let them touch you.");
    line(cr, 282, "Some doors are not doors.");
    serifLabel(cr, "- the night nurse", 200, 312, 12, 0x4a3a28, false);
}

}  // namespace

void addHelpScreen(Registry& r) {
    r.frame(atlas::kHelp, "help_back.png", 320, 568, veil);
    r.frame(atlas::kHelp, "help_help.png", 280, 330, page);
}

}  // namespace art
