// Title screen: three background layers (the ward's far corridor, beds and curtains, a bloody
// vignette), the breathing title, the buttons with their labels and the small icons.
// Backgrounds are unscaled and 320 x 568 points so they cover a window up to 16:9.

#include <cmath>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// Used both by the three background painters and by their registration. Many coordinates in the
// painters are plain numbers, so changing these alone does not rescale the pictures.
constexpr double kW = 320;
constexpr double kH = 568;

// Far layer: a corridor running into the dark, one window with lightning beyond it.
void back1(cairo_t* cr) {
    // All perspective is built around (160, 250). The floor lines start 20 points either side of
    // it at y 265 and widen by 25 points a side for each 40 points down; the last, at y 585, falls
    // below the frame.
    verticalGradient(cr, 0, 0, kW, kH, 0x070a10, pal::kFloor);
    const double vx = 160, vy = 250;
    for (int i = 0; i < 9; ++i) {
        const double t = i / 8.0;
        const double x0 = vx - (20 + t * 200), x1 = vx + (20 + t * 200);
        const double y = vy + 15 + t * 320;
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        strokeColor(cr, pal::kFloorLine, 1.0, 0.6);
    }
    // The step of 2 gives just -1 and 1, so one outline serves both walls, mirrored. The near
    // edges lie outside the frame and are clipped. The walls follow the floor lines so that they
    // cover the ends of those lines.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, vx + side * 20, vy - 30);
        cairo_line_to(cr, vx + side * 260, vy - 330);
        cairo_line_to(cr, vx + side * 260, vy + 420);
        cairo_line_to(cr, vx + side * 20, vy + 15);
        cairo_close_path(cr);
        fillColor(cr, pal::kWallDark, 0.9);
    }
    // Spans x 140 to 180 and y 220 to 265, exactly the gap between the inner edges of the two
    // walls.
    cairo_rectangle(cr, vx - 20, vy - 30, 40, 45);
    fillColor(cr, 0x020305);
    glow(cr, vx, vy - 8, 18, 0x3aff7a, 0.35);  // an exit sign far away
    // The window on the left wall with a flash behind it.
    cairo_move_to(cr, 40, 130);
    cairo_line_to(cr, 100, 190);
    cairo_line_to(cr, 100, 290);
    cairo_line_to(cr, 40, 300);
    cairo_close_path(cr);
    fillColor(cr, 0x9ab8e0, 0.6);
    cairo_move_to(cr, 60, 150);
    cairo_line_to(cr, 75, 200);
    cairo_line_to(cr, 66, 205);
    cairo_line_to(cr, 82, 260);
    strokeColor(cr, 0xffffff, 1.5);
}

// Middle layer: beds with yellowed sheets and a torn curtain, transparent between them.
void back2(cairo_t* cr) {
    // One generator serves the bed stains and then the curtain hem, so the order of these steps is
    // part of how the layer looks.
    Rng rng(3002);
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 10 : 200;
        const double y = 380 + i * 20;
        // Painted from back to front: the sheet starts 10 points above the frame and ends 14
        // points short of its lower edge, leaving a strip of steel showing under it.
        fillRoundRect(cr, x, y, 110, 60, 6, pal::kSteelDark);
        fillRoundRect(cr, x + 4, y - 10, 102, 56, 8, pal::kSheet);
        fillRoundRect(cr, x + 8, y - 6, 30, 24, 8, 0xe0dac4);
        bloodSplat(cr, rng, x + 70, y + 20, 12, false);
        // Both legs go into one path and are filled together. They start at the frame's lower
        // edge, y + 60.
        cairo_rectangle(cr, x + 4, y + 60, 4, 40);
        cairo_rectangle(cr, x + 102, y + 60, 4, 40);
        fillColor(cr, pal::kSteel);
    }
    // A curtain on its rail, torn at the hem.
    cairo_move_to(cr, 120, 140);
    cairo_line_to(cr, 320, 140);
    strokeColor(cr, pal::kSteel, 3);
    // The curtain is a single closed outline: along the top from left to right with a 4-point
    // zigzag, down the right side, then back along the hem.
    cairo_move_to(cr, 130, 142);
    for (int i = 0; i <= 10; ++i) {
        cairo_line_to(cr, 130 + i * 18, 142 + (i % 2) * 4);
    }
    cairo_line_to(cr, 310, 330);
    // Runs backwards so that the hem starts at x 310, where the right side ended. Counting upwards
    // would send the outline across the cloth and make it cross itself.
    for (int i = 10; i >= 0; --i) {
        cairo_line_to(cr, 130 + i * 18, 320 + rng.uniform(0, 30));
    }
    cairo_close_path(cr);
    fillColor(cr, pal::kCurtain, 0.35);
    // The folds fall halfway between the hem's points, at 139, 157 and so on, and stop at y 320,
    // the highest the hem can reach, so none hangs below a tear.
    for (int i = 0; i < 10; ++i) {
        cairo_move_to(cr, 139 + i * 18, 145);
        cairo_line_to(cr, 139 + i * 18, 320);
        strokeColor(cr, 0x5a5030, 1.0, 0.5);
    }
}

// Front layer: darkness closing in at the edges, blood running down from the top.
void back3(cairo_t* cr) {
    // The rectangle stays as the current path while the gradient is set up, and cairo_fill then
    // uses it.
    cairo_rectangle(cr, 0, 0, kW, kH);
    // Clear up to 120 points from the centre, then darkening towards 360. The middle of a side is
    // 160 away and gets about 0.16 black; a corner is about 326 away and gets about 0.82.
    cairo_pattern_t* g = cairo_pattern_create_radial(kW / 2, kH / 2, 120, kW / 2, kH / 2, 360);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only the one from the
    // create call.
    cairo_pattern_destroy(g);
    Rng rng(3003);
    // Each streak draws four numbers in turn: position, length, sideways drift and width. Adding
    // or reordering a draw changes all the streaks after it.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.uniform(0, kW);
        const double len = rng.uniform(20, 120);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + rng.uniform(-2, 2), len);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeColor(cr, pal::kBlood, rng.uniform(2, 6), 0.9);
        // Centred on x, not on the drifted end of the line; the drift is at most 2 points, so the
        // 3.5-point half-width still covers it.
        fillEllipse(cr, x, len, 3.5, 4.5, pal::kBlood, 0.9);
    }
    // Painted last and opaque, so the streaks seem to run out of this band instead of starting at
    // the frame's edge.
    cairo_rectangle(cr, 0, 0, kW, 8);
    fillColor(cr, pal::kBlood);
}

// Title: 300 x 160 before its 0.7 scale; anchored at 85 % of its height.
void title(cairo_t* cr) {
    Rng rng(3004);
    glow(cr, 150, 80, 140, 0x600000, 0.5);
    // Each word is drawn twice, first in black 2 points right and down as a shadow, then in its
    // own colour. The order matters, since the second copy must cover the first.
    serifLabel(cr, "MIDNIGHT", 152, 52, 44, 0x000000, true, 0.8);
    serifLabel(cr, "MIDNIGHT", 150, 50, 44, pal::kBone);
    serifLabel(cr, "WARD", 152, 112, 64, 0x000000, true, 0.8);
    serifLabel(cr, "WARD", 150, 110, 64, pal::kBlood);
    // Drips start at y 128 wherever the generator puts them, not under particular letters. The
    // longest ends at 156, inside the 160-point frame, and the subtitle is written over them.
    for (int i = 0; i < 8; ++i) {
        const double x = rng.uniform(60, 240);
        cairo_move_to(cr, x, 128);
        cairo_line_to(cr, x, 128 + rng.uniform(6, 28));
        strokeColor(cr, pal::kBlood, rng.uniform(1.5, 3));
    }
    label(cr, "escape before morning", 150, 150, 12, 0xa09880, false);
}

// Text size follows the height: 17.28 for the 48-point buttons and 14.4 for the 40-point ones. The
// width and height must repeat those given to the frame.
void button(cairo_t* cr, double w, double h, const std::string& text, std::uint32_t face) {
    buttonPlate(cr, w, h, face, 0x0a0a0a, text, h * 0.36, pal::kBone);
}

// The kind is a plain number agreed with addTitleScreen: 0 and 1 speaker, 2 share, 4 options.
// Anything else, including the 3 passed for help, falls to the question mark.
void icon(cairo_t* cr, int kind) {
    fillEllipse(cr, 20, 20, 19, 19, 0x000000, 0.6);
    cairo_arc(cr, 20, 20, 18, 0, 2 * M_PI);
    strokeColor(cr, 0x8a7a6a, 1.5);
    // Needed by the speaker body, which is filled with a bare cairo_fill; the other shapes name
    // their colour themselves.
    setColor(cr, pal::kBone);
    if (kind == 0 || kind == 1) {  // speaker on / off
        cairo_move_to(cr, 10, 16);
        cairo_line_to(cr, 15, 16);
        cairo_line_to(cr, 21, 10);
        cairo_line_to(cr, 21, 30);
        cairo_line_to(cr, 15, 24);
        cairo_line_to(cr, 10, 24);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (kind == 0) {
            // The waves span about 46 degrees either side of straight right. Each is stroked
            // before the next begins, because cairo_arc would otherwise join them with a line.
            cairo_arc(cr, 22, 20, 6, -0.8, 0.8);
            strokeColor(cr, pal::kBone, 1.6);
            cairo_arc(cr, 22, 20, 10, -0.8, 0.8);
            strokeColor(cr, pal::kBone, 1.6);
        } else {
            cairo_move_to(cr, 25, 15);
            cairo_line_to(cr, 32, 25);
            cairo_move_to(cr, 32, 15);
            cairo_line_to(cr, 25, 25);
            strokeColor(cr, pal::kBlood, 2.2);
        }
    } else if (kind == 2) {  // share: three linked dots
        cairo_move_to(cr, 13, 20);
        cairo_line_to(cr, 27, 12);
        cairo_move_to(cr, 13, 20);
        cairo_line_to(cr, 27, 28);
        strokeColor(cr, pal::kBone, 1.8);
        fillEllipse(cr, 13, 20, 3.5, 3.5, pal::kBone);
        fillEllipse(cr, 27, 12, 3.5, 3.5, pal::kBone);
        fillEllipse(cr, 27, 28, 3.5, 3.5, pal::kBone);
    } else if (kind == 4) {  // options: three sliders
        for (int i = 0; i < 3; ++i) {
            const double y = 13 + 7 * i;
            const double knob = i == 1 ? 24 : (i == 0 ? 15 : 19);
            cairo_move_to(cr, 11, y);
            cairo_line_to(cr, 29, y);
            strokeColor(cr, pal::kBone, 1.6);
            fillEllipse(cr, knob, y, 3.0, 3.0, pal::kBone);
        }
    } else {  // help
        label(cr, "?", 20, 20, 24, pal::kBone);
    }
}

void newBadge(cairo_t* cr) {
    fillRoundRect(cr, 1, 1, 38, 20, 6, pal::kBlood);
    // Inset by half the line width, so the 1-point stroke stays within the plate's edge.
    roundRectPath(cr, 1.5, 1.5, 37, 19, 5.5);
    strokeColor(cr, pal::kBone, 1.0);
    label(cr, "NEW", 20, 11, 11, 0xffffff);
}

void pulseBadge(cairo_t* cr) {
    glow(cr, 20, 20, 20, pal::kBlood, 0.8);
    fillEllipse(cr, 20, 20, 8, 8, pal::kBlood);
    label(cr, "!", 20, 20, 12, 0xffffff);
}

}  // namespace

// Each entry pairs a picture name and a size in points with its painter. The painters use fixed
// coordinates, so size and painter have to change together.
void addTitleScreen(Registry& r) {
    const auto& a = atlas::kTitle;
    r.frame(a, "title_back_1.png", kW, kH, back1);
    r.frame(a, "title_back_2.png", kW, kH, back2);
    r.frame(a, "title_back_3.png", kW, kH, back3);
    r.frame(a, "title_title.png", 300, 160, title);
    r.frame(a, "title_btn_start.png", 130, 48,
            [](cairo_t* c) { button(c, 130, 48, "START", 0x5a1a14); });
    r.frame(a, "title_btn_worldranking.png", 130, 48,
            [](cairo_t* c) { button(c, 130, 48, "RANKING", 0x2a3a4a); });
    r.frame(a, "title_btn_moreapps.png", 130, 40,
            [](cairo_t* c) { button(c, 130, 40, "MORE GAMES", 0x3a3a2a); });
    r.frame(a, "title_btn_tavoro.png", 130, 40,
            [](cairo_t* c) { button(c, 130, 40, "OUR APPS", 0x2a3a2a); });
    r.frame(a, "title_icon_speaker_on.png", 40, 40, [](cairo_t* c) { icon(c, 0); });
    r.frame(a, "title_icon_speaker_off.png", 40, 40, [](cairo_t* c) { icon(c, 1); });
    r.frame(a, "title_icon_share.png", 40, 40, [](cairo_t* c) { icon(c, 2); });
    r.frame(a, "title_icon_help.png", 40, 40, [](cairo_t* c) { icon(c, 3); });
    r.frame(a, "title_icon_options.png", 40, 40, [](cairo_t* c) { icon(c, 4); });
    r.frame(a, "title_new.png", 40, 22, newBadge);
    r.frame(a, "title_badge.png", 40, 40, pulseBadge);
}

}  // namespace art
