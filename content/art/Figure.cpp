/*
 * Paints one standing figure with cairo from a style, which holds colours, sizes and switches, and
 * a pose, which holds offsets. walkPose derives a pose from a frame number, and drawFigure turns
 * it into joint positions measured up from the feet. Parts are painted back to front, so a later
 * shape covers an earlier one and the order of the blocks matters. No state is kept between calls.
 */
#include "Figure.h"

#include <cmath>

#include "DrawKit.h"

namespace art {

// The sine repeats after n frames, so i may run past n, but n must not be 0. With n = 4, frames 0
// to 3 give steps of about 0, 1, 0 and -1, and the arms take the opposite sign.
Pose walkPose(int i, int n, bool back) {
    Pose p;
    p.back = back;
    const double a = 2 * M_PI * i / n;
    p.step = std::sin(a);
    p.armSwing = -std::sin(a);
    // Peaks twice a cycle, when step is 0 and the legs pass each other.
    p.crouch = 0.04 * std::fabs(std::cos(a));
    return p;
}

namespace {

void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width,
          std::uint32_t color) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeColor(cr, color, width);
}

}  // namespace

void drawFigure(cairo_t* cr, const FigureStyle& s, const Pose& p, double cx, double footY,
                double height) {
    // Only half the crouch comes off the height: 0.04 lowers a 40 point figure by 0.8. The feet
    // stay put, because everything is measured up from footY.
    const double h = height * (1 - p.crouch * 0.5);
    const double legLen = h * 0.3;
    const double hipY = footY - legLen;
    // This is the head's centre. With footY 40, h 40 and headR 6, the hips are at 28, the head at
    // 6 and the shoulders at 11.4.
    const double headY = footY - h + s.headR;
    const double shoulderY = headY + s.headR * 0.9;
    // Lean moves shoulders, arms and head, while hips and legs stay on cx, so the body slants.
    const double bodyX = cx + p.lean;
    const double limbW = s.thinLimbs ? 1.6 : 2.6;
    const double armW = s.thinLimbs ? 1.4 : 2.2;

    floorShadow(cr, cx, footY - 1, s.shoulderW * 0.7, 2.6);

    // Legs: the forward one reaches lower, the other is lifted.
    for (int side = -1; side <= 1; side += 2) {
        const double swing = p.step * side;
        const double lx = cx + side * s.shoulderW * 0.2;
        // At step 1 the right foot stays at footY - 1.2 and the left, with swing -1, rises to
        // footY - 4.
        const double ly = footY - 1.2 - std::max(0.0, -swing) * 2.8;
        limb(cr, lx, hipY, lx + swing * 1.4, ly, limbW, s.bottom);
        fillEllipse(cr, lx + swing * 1.4, ly + 0.4, limbW * 0.7, 1.2, s.shoes);
    }

    // Body: shoulders to hips, or a gown to the knees.
    const double bottomY = s.gown ? hipY + legLen * 0.55 : hipY + 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, bodyX - s.shoulderW / 2, shoulderY);
    cairo_line_to(cr, bodyX + s.shoulderW / 2, shoulderY);
    cairo_line_to(cr, cx + s.shoulderW * (s.gown ? 0.5 : 0.38), bottomY);
    cairo_line_to(cr, cx - s.shoulderW * (s.gown ? 0.5 : 0.38), bottomY);
    cairo_close_path(cr);
    fillColor(cr, s.top);
    // A fold down the middle keeps the body readable in the dark.
    cairo_move_to(cr, bodyX, shoulderY + 1);
    cairo_line_to(cr, cx, bottomY - 1);
    strokeColor(cr, mix(s.top, 0x000000, 0.35), 0.7);
    if (s.bloodStains) {
        // Seeding from the style's colours keeps the stains in the same place in every frame of a
        // walk.
        Rng rng(static_cast<std::uint32_t>(s.top + s.skin));
        bloodSplat(cr, rng, bodyX + 1.5, shoulderY + (bottomY - shoulderY) * 0.55,
                   s.shoulderW * 0.18, true, 0.9);
    }

    if (s.armsBound) {
        roundRectPath(cr, bodyX - s.shoulderW / 2 - 0.5, shoulderY + 3, s.shoulderW + 1, 4, 1.5);
        fillColor(cr, mix(s.top, 0x000000, 0.2));
        cairo_move_to(cr, bodyX - s.shoulderW / 2, shoulderY + 5);
        cairo_line_to(cr, bodyX + s.shoulderW / 2, shoulderY + 5);
        strokeColor(cr, 0x3a2a1a, 0.8);
    }
    // Arms: swing along the body, reach forward (down the picture) or go up.
    for (int side = -1; side <= 1 && !s.armsBound; side += 2) {
        const double sx = bodyX + side * s.shoulderW / 2;
        const double sy = shoulderY + 1;
        double hx = sx + side * 1.2;
        double hy = sy + h * 0.26 + p.armSwing * side * 2.6;
        // Each of these blocks overwrites the hand position instead of blending, so armsUp wins
        // over strike, and strike over reach.
        if (p.reach > 0) {
            hx = sx + side * (1.5 - p.reach * 2.5) + p.lean * 0.5;
            hy = sy + h * 0.26 + p.reach * h * 0.22;
        }
        if (p.strike > 0) {
            hx = sx + p.strike * h * (side > 0 ? 0.42 : 0.3);
            hy = sy + 2 + side * 1.5 - p.strike * 1.5;
        }
        if (p.armsUp > 0) {
            hx = sx + side * (1.5 + p.armsUp * 2);
            hy = sy - p.armsUp * h * 0.35;
        }
        limb(cr, sx, sy, hx, hy, armW, p.back ? s.top : mix(s.top, s.skin, 0.0));
        fillEllipse(cr, hx, hy, armW * 0.6, armW * 0.6, s.skin);
    }

    // Leaves before cairo_save, so no restore is owed.
    if (s.noHead) {
        fillEllipse(cr, bodyX, shoulderY - 0.5, s.shoulderW * 0.22, 1.6, pal::kBlood);
        return;
    }

    // Head.
    cairo_save(cr);
    // From here on, coordinates are multiples of headR around the head's centre, and the tilt
    // turns hair, face and cap together.
    cairo_translate(cr, bodyX, headY);
    cairo_rotate(cr, p.headTilt);
    if (s.longHair) {
        // Hair falls behind the shoulders.
        roundRectPath(cr, -s.headR * 1.05, -s.headR * 0.3, s.headR * 2.1, s.headR * 2.6,
                      s.headR * 0.6);
        fillColor(cr, s.hair);
    }
    fillEllipse(cr, 0, 0, s.headR, s.headR * 1.05, s.skin);
    if (p.back) {
        fillEllipse(cr, 0, -s.headR * 0.1, s.headR * 1.02, s.headR * 1.0, s.hair);
    } else {
        // Hair on top, then the face.
        cairo_new_path(cr);
        // With y pointing down, this sweep passes over the top of the head, and closing it cuts
        // straight across the brow.
        cairo_arc(cr, 0, 0, s.headR * 1.03, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(cr);
        fillColor(cr, s.hair);
        const double ey = s.headR * 0.15;
        const double ex = s.headR * 0.38;
        if (s.glowingEyes) {
            glow(cr, -ex, ey, s.headR * 0.5, s.glowColor, 0.8);
            glow(cr, ex, ey, s.headR * 0.5, s.glowColor, 0.8);
        }
        fillEllipse(cr, -ex, ey, s.headR * 0.16, s.headR * 0.2,
                    s.glowingEyes ? s.glowColor : s.eyes);
        fillEllipse(cr, ex, ey, s.headR * 0.16, s.headR * 0.2,
                    s.glowingEyes ? s.glowColor : s.eyes);
        if (p.mouthOpen > 0) {
            fillEllipse(cr, 0, s.headR * 0.6, s.headR * 0.28, s.headR * 0.3 * p.mouthOpen,
                        0x1a0505);
        }
        if (s.hairOverFace) {
            // Strands 0.26 headR wide stand about 0.28 apart and come after the eyes, so they
            // nearly hide the face.
            for (int i = -3; i <= 3; ++i) {
                cairo_move_to(cr, i * s.headR * 0.28, -s.headR * 0.6);
                cairo_line_to(cr, i * s.headR * 0.3, s.headR * 1.4);
                strokeColor(cr, s.hair, s.headR * 0.26);
            }
        }
    }
    if (s.cap) {
        roundRectPath(cr, -s.headR * 0.8, -s.headR * 1.25, s.headR * 1.6, s.headR * 0.7, 1);
        fillColor(cr, s.capColor);
        cairo_rectangle(cr, -s.headR * 0.14, -s.headR * 1.18, s.headR * 0.28, s.headR * 0.56);
        fillColor(cr, pal::kBlood);
    }
    cairo_restore(cr);
}

}  // namespace art
