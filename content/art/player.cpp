// The player: a young visitor in a dark red hoodie, the only warm colour on the ward.
// Picture 32 x 32 points so that the body (9,2,13,28), head (10,18,8,14) and feet (6,0,16,14)
// rectangles of the player sit on the drawing: head at the top, feet at the bottom edge.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Figure.h"
#include "Registry.h"

namespace art {

namespace {

constexpr double kW = 32;
constexpr double kH = 32;
constexpr double kCx = 15;  // middle of the body and leg rectangles

FigureStyle playerStyle() {
    FigureStyle s;
    s.skin = 0xdcc3a4;
    s.hair = 0x3b2716;
    s.top = 0x8a2a22;
    s.bottom = 0x2c3a52;
    s.shoes = 0xd8d8d0;
    s.headR = 6.6;
    s.shoulderW = 12.5;
    return s;
}

void hoodStrings(cairo_t* cr, double shoulderY) {
    cairo_move_to(cr, kCx - 1.6, shoulderY);
    cairo_line_to(cr, kCx - 1.8, shoulderY + 4);
    cairo_move_to(cr, kCx + 1.6, shoulderY);
    cairo_line_to(cr, kCx + 1.8, shoulderY + 4);
    strokeColor(cr, 0xe8e0d0, 0.6);
}

void walkFrame(cairo_t* cr, int i, bool back) {
    Pose p = walkPose(i, 4, back);
    drawFigure(cr, playerStyle(), p, kCx, kH - 0.3, kH - 0.3);
    if (!back) {
        hoodStrings(cr, 14.5);
    }
}

void stayFrame(cairo_t* cr, int i) {
    Pose p;
    p.crouch = i == 1 ? 0.05 : 0.0;  // a slow breath
    drawFigure(cr, playerStyle(), p, kCx, kH - 0.3, kH - 0.3);
    hoodStrings(cr, 14.5 + (i == 1 ? 0.6 : 0));
}

void dieFrame(cairo_t* cr, int i) {
    Rng rng(77 + i);
    if (i == 1) {
        Pose p;
        p.armsUp = 0.8;
        p.mouthOpen = 1.0;
        p.headTilt = -0.25;
        bloodSplat(cr, rng, kCx + 2, 24, 4, true);
        drawFigure(cr, playerStyle(), p, kCx, kH - 0.3, kH - 1);
        bloodSplat(cr, rng, kCx + 3, 17, 2.5, true);
        return;
    }
    // Fallen on the floor in a pool of blood, still inside the body rectangle's reach.
    bloodSplat(cr, rng, kCx, 25, 9, true);
    cairo_save(cr);
    cairo_translate(cr, kCx, 22);
    cairo_rotate(cr, M_PI / 2.3);
    Pose p;
    p.back = false;
    drawFigure(cr, playerStyle(), p, 0, 11, 24);
    cairo_restore(cr);
}

}  // namespace

void addPlayer(Registry& r) {
    for (int i = 1; i <= 4; ++i) {
        r.frame(atlas::kMain1, "main_player_" + std::to_string(i) + ".png", kW, kH,
                [i](cairo_t* cr) { walkFrame(cr, i - 1, true); });
        r.frame(atlas::kMain1, "main_player_" + std::to_string(i + 4) + ".png", kW, kH,
                [i](cairo_t* cr) { walkFrame(cr, i - 1, false); });
    }
    for (int i = 1; i <= 2; ++i) {
        r.frame(atlas::kMain1, "main_player_stay_" + std::to_string(i) + ".png", kW, kH,
                [i](cairo_t* cr) { stayFrame(cr, i); });
        r.frame(atlas::kMain1, "main_player_die_" + std::to_string(i) + ".png", kW, kH,
                [i](cairo_t* cr) { dieFrame(cr, i); });
    }
}

}  // namespace art
