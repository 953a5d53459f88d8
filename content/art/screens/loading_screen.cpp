// Loading overlay: the gauge (empty and full, the full one revealed from the left), the start
// button with its label and the "loading" text beside it.

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

void gauge(cairo_t* cr, bool full) {
    fillRoundRect(cr, 0, 0, 240, 22, 6, 0x000000, 0.8);
    roundRectPath(cr, 1, 1, 238, 20, 5);
    strokeColor(cr, 0x6a5a4a, 1.2);
    if (full) {
        roundRectPath(cr, 4, 4, 232, 14, 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 18);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.1, 0.08);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.02, 0.02);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // A heartbeat trace along the bar.
        cairo_move_to(cr, 6, 11);
        for (int i = 0; i < 5; ++i) {
            const double x = 16 + i * 46;
            cairo_line_to(cr, x, 11);
            cairo_line_to(cr, x + 4, 5);
            cairo_line_to(cr, x + 8, 17);
            cairo_line_to(cr, x + 12, 11);
        }
        cairo_line_to(cr, 234, 11);
        strokeColor(cr, 0xffd0c0, 1.0, 0.8);
    }
}

}  // namespace

void addLoadingScreen(Registry& r) {
    const auto& a = atlas::kLoading;
    r.frame(a, "loading_gage_empty.png", 240, 22, [](cairo_t* c) { gauge(c, false); });
    r.frame(a, "loading_gage_full.png", 240, 22, [](cairo_t* c) { gauge(c, true); });
    r.frame(a, "loading_btn_gamestart.png", 140, 48, [](cairo_t* c) {
        buttonPlate(c, 140, 48, 0x5a1a14, 0x0a0a0a, "ENTER", 18, pal::kBone);
    });
    r.frame(a, "loading_text.png", 150, 28,
            [](cairo_t* c) { label(c, "Preparing the ward...", 75, 14, 12, pal::kBone, false); });
}

}  // namespace art
