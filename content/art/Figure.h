#pragma once

// A standing person seen from above and in front, the way every walking character of the ward
// is drawn: shadow, legs, body, arms, head. Styles give each character its own silhouette.

#include <cairo.h>

#include <cstdint>

namespace art {

struct FigureStyle {
    std::uint32_t skin = 0xb8b2a2;
    std::uint32_t hair = 0x1a1512;
    std::uint32_t top = 0x6d7a86;
    std::uint32_t bottom = 0x3a4048;
    std::uint32_t shoes = 0x1b1b1b;
    std::uint32_t eyes = 0x101010;
    double headR = 6;  // points
    double shoulderW = 12;
    bool gown = false;      // the top runs down over the knees
    bool longHair = false;  // hair falls over the shoulders (and the face in front)
    bool hairOverFace = false;
    bool cap = false;  // a nurse's cap
    std::uint32_t capColor = 0xe8e2d0;
    bool glowingEyes = false;
    std::uint32_t glowColor = 0xff3030;
    bool bloodStains = false;
    bool thinLimbs = false;
    bool noHead = false;
    bool armsBound = false;  // arms strapped across the chest (a straitjacket)
};

struct Pose {
    bool back = false;     // walking up the screen: the back is seen
    double step = 0;       // -1..1, which leg is forward
    double armSwing = 0;   // -1..1
    double reach = 0;      // 0..1 arms thrust forward (attacks)
    double armsUp = 0;     // 0..1 arms raised over the head
    double lean = 0;       // sideways shift of the upper body, points
    double crouch = 0;     // 0..1 the body sinks
    double headTilt = 0;   // radians
    double mouthOpen = 0;  // 0..1
    double strike = 0;     // 0..1 both arms thrust to the right (unflipped attacks face right)
};

// Draws the figure with its feet on footY, centred on cx, `height` points tall.
void drawFigure(cairo_t* cr, const FigureStyle& s, const Pose& p, double cx, double footY,
                double height);

// A walk pose for frame i of n (a full cycle), facing up or down.
Pose walkPose(int i, int n, bool back);

}  // namespace art
