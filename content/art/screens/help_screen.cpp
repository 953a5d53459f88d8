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
    Rng rng(3100);
    stainedPaper(cr, rng, 2, 2, 276, 376);
    serifLabel(cr, "HOW TO GET OUT", 140, 34, 22, pal::kBloodDry);
    cairo_move_to(cr, 30, 52);
    cairo_line_to(cr, 250, 52);
    strokeColor(cr, 0x5a4e33, 1.0);
    // Joystick.
    fillEllipse(cr, 40, 90, 16, 16, 0x3a4440);
    fillEllipse(cr, 44, 86, 7, 7, 0x8a9a8a);
    line(cr, 84, "Drag the stick to walk.");
    line(cr, 100, "Lift your finger to stop.");
    // Key and exit.
    cairo_arc(cr, 34, 150, 5, 0, 2 * M_PI);
    strokeColor(cr, 0x6a5a30, 2.2);
    cairo_move_to(cr, 39, 150);
    cairo_line_to(cr, 52, 150);
    strokeColor(cr, 0x6a5a30, 2.2);
    line(cr, 144, "Find every key: the exit");
    line(cr, 160, "stays padlocked without them.");
    fillRoundRect(cr, 26, 196, 28, 12, 2, 0x101410);
    label(cr, "EXIT", 40, 202, 8, 0x3aff7a);
    line(cr, 202, "Walk out through the exit door.");
    // Light.
    glow(cr, 40, 252, 16, pal::kWarm, 0.6);
    fillRoundRect(cr, 35, 244, 10, 16, 2, 0xc8a030);
    line(cr, 246, "Tap LIGHT to widen the light");
    line(cr, 262, "for a while. Use it well.");
    // Warning.
    Rng blood(3101);
    bloodSplat(cr, blood, 40, 312, 9, true);
    line(cr, 306, "Do not let them touch you.");
    line(cr, 322, "Some doors are not doors.");
    serifLabel(cr, "- the night nurse", 200, 356, 12, 0x4a3a28, false);
}

}  // namespace

void addHelpScreen(Registry& r) {
    r.frame(atlas::kHelp, "help_back.png", 320, 568, veil);
    r.frame(atlas::kHelp, "help_help.png", 280, 380, page);
}

}  // namespace art
