// Cut-in scares: full-width faces and creatures, 320 x 360 points, anchored at their bottom
// middle so they flash up from the bottom edge; high contrast against black. One picture for
// each enemy kind the scares pass (2, 3, 4, 8, 9, 16, 17, 19, 20, 22, 23), the mob, the mirror
// and the flying creature.

#include <cmath>
#include <functional>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// The cut-ins place their shapes in fixed points on this canvas, so a change of size means moving
// those shapes as well.
constexpr double kW = 320;
constexpr double kH = 360;

// Black rising from the bottom edge so the picture reads as coming out of the dark.
void backdrop(cairo_t* cr, std::uint32_t tint) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kH);
    // Alpha goes from 0 at the top to 0.75 at a quarter of the height, y = 90, and to 1 at the
    // bottom edge.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 0, 0, 0, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so this gives up only the one made here.
    cairo_pattern_destroy(g);
    glow(cr, kW / 2, kH * 0.55, kW * 0.6, tint, 0.25);
}

// Settings for face(). The radii and cy are in points, cy is the face's centre measured from the
// top of the canvas, and tilt is in radians. The defaults make a usable face, so each cut-in sets
// just what differs.
struct Face {
    std::uint32_t skin = 0xc8c0b0;
    std::uint32_t hair = 0x0a0a0a;
    double rx = 100, ry = 125;
    double cy = 190;
    double mouth = 0.7;      // 0 closed .. 1 screaming
    bool eyesHollow = true;  // black sockets
    std::uint32_t pupil = 0xffffff;
    bool longHair = false;
    bool bald = false;
    bool teeth = true;
    double tilt = 0;
};

// Paints a face centred at (160, cy), with most parts sized as fractions of rx and ry so that they
// follow the skull's shape. Hair and skull come first, then eyes and mouth on top. The seed fixes
// the streaks and the blood, so each caller passes its own to look different.
void face(cairo_t* cr, const Face& f, std::uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_translate(cr, kW / 2, f.cy);
    cairo_rotate(cr, f.tilt);
    if (f.longHair) {
        // The hair is a full canvas height long, so it runs off the bottom edge: with cy 190 and
        // ry 125 it spans 52.5 to 412.5.
        roundRectPath(cr, -f.rx * 1.25, -f.ry * 1.1, f.rx * 2.5, kH, f.rx * 0.6);
        fillColor(cr, f.hair);
    }
    // Shaded skull shape.
    ellipsePath(cr, 0, 0, f.rx, f.ry);
    // The inner circle sits up and to the left of the centre, which puts the light there and lets
    // the far rim fall into shadow.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(-f.rx * 0.3, -f.ry * 0.35, 5, 0, 0, f.ry * 1.1);
    const auto hi = mix(f.skin, 0xffffff, 0.3);
    const auto lo = mix(f.skin, 0x000000, 0.75);
    // Cairo wants channels from 0 to 1, so each byte is shifted out and divided by 255: the 0xc8
    // in 0xc8c0b0 is 200 and becomes about 0.78.
    cairo_pattern_add_color_stop_rgb(g, 0, ((hi >> 16) & 255) / 255.0, ((hi >> 8) & 255) / 255.0,
                                     (hi & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, ((lo >> 16) & 255) / 255.0, ((lo >> 8) & 255) / 255.0,
                                     (lo & 255) / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Short hair is a cap over the crown. Bald faces skip it, and long hair gets strands instead.
    if (!f.bald && !f.longHair) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, -f.ry * 0.05, f.rx * 1.02, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillColor(cr, f.hair);
    }
    if (f.longHair) {
        for (int i = -4; i <= 4; ++i) {
            if (std::abs(i) <= 1) {
                continue;  // the strands part around the eyes
            }
            // Strands at 0.4, 0.6 and 0.8 rx on either side hang past the chin. They are painted
            // before the eyes and mouth, which therefore stay in front.
            cairo_move_to(cr, i * f.rx * 0.2, -f.ry);
            cairo_curve_to(cr, i * f.rx * 0.22, -f.ry * 0.2, i * f.rx * 0.3, f.ry * 0.5,
                           i * f.rx * 0.26, f.ry * 1.4);
            strokeColor(cr, f.hair, f.rx * 0.2);
        }
    }
    // Eyes: hollow sockets with a pinprick of light.
    for (int side = -1; side <= 1; side += 2) {
        // With the default sizes the eyes land at x 122 and 198, y 180 on the canvas. Callers that
        // paint over a face in canvas points depend on this.
        const double ex = side * f.rx * 0.38;
        const double ey = -f.ry * 0.08;
        fillEllipse(cr, ex, ey, f.rx * 0.22, f.ry * 0.14, f.eyesHollow ? 0x000000 : 0xe8e0d0);
        // The pupil colour is used only for hollow sockets; open eyes get a small black dot
        // whatever it is set to.
        if (f.eyesHollow) {
            glow(cr, ex, ey, f.rx * 0.08, f.pupil, 0.9);
        } else {
            fillEllipse(cr, ex, ey, f.rx * 0.05, f.rx * 0.05, 0x000000);
        }
        // Dark streaks running from the eyes.
        cairo_move_to(cr, ex + rng.uniform(-4, 4), ey + f.ry * 0.12);
        cairo_curve_to(cr, ex, ey + f.ry * 0.3, ex + rng.uniform(-6, 6), ey + f.ry * 0.5, ex,
                       ey + f.ry * rng.uniform(0.6, 0.9));
        strokeColor(cr, pal::kBloodDry, 3.0, 0.9);
    }
    // Mouth: a screaming oval with teeth.
    const double my = f.ry * 0.5;
    // At mouth 0 a thin slit remains. With radii 100 and 125, the mouth's own radii grow from 25 x
    // 6.25 to 40 x 37.5 at mouth 1.
    ellipsePath(cr, 0, my, f.rx * (0.25 + 0.15 * f.mouth), f.ry * (0.05 + 0.25 * f.mouth));
    fillColor(cr, 0x100000);
    // A nearly closed mouth gets no teeth, as they are 15 points long and would hang out of the
    // slit.
    if (f.teeth && f.mouth > 0.2) {
        for (int i = -3; i <= 3; ++i) {
            const double tx = i * f.rx * 0.1;
            // The parabola lowers the outer teeth to follow the curved upper lip. At mouth 1 and
            // ry 125, the middle tooth starts from 25 and the outermost from about 46, below the
            // face's centre.
            const double top = my - f.ry * (0.05 + 0.25 * f.mouth) * (1 - std::pow(i / 4.0, 2));
            cairo_move_to(cr, tx - 5, top - 1);
            cairo_line_to(cr, tx + 5, top - 1);
            cairo_line_to(cr, tx, top + 14);
            cairo_close_path(cr);
            fillColor(cr, 0xd8d0b0);
        }
    }
    cairo_restore(cr);
    // Painted after the restore, so it uses canvas coordinates and ignores the tilt; that is why
    // cy is added by hand.
    bloodSplat(cr, rng, kW / 2 + rng.uniform(-60, 60), f.cy + f.ry * 0.7, 14, true);
}

void mobCut(cairo_t* cr) {
    backdrop(cr, 0x40ff60);
    Face f;
    f.skin = 0x8a9a80;
    f.hair = 0x1a1a14;
    f.mouth = 1.0;
    f.pupil = 0xd0ffd0;
    // The numbered cut-ins use 2000 plus their number as seed, and the mob takes 2000 itself, so
    // no two share a pattern.
    face(cr, f, 2000);
}

void dollCut(cairo_t* cr) {  // 2
    backdrop(cr, 0xff60a0);
    Face f;
    f.skin = 0xf0e8e0;
    f.hair = 0xc8a850;
    f.eyesHollow = false;
    f.mouth = 0.5;
    f.rx = 110;
    f.tilt = 0.25;
    face(cr, f, 2002);
    // Cracks across the porcelain.
    cairo_move_to(cr, 120, 90);
    cairo_line_to(cr, 150, 160);
    cairo_line_to(cr, 140, 220);
    cairo_line_to(cr, 170, 290);
    strokeColor(cr, 0x202020, 2.5);
    // With y pointing down, the arc runs through its lowest point at y = 310, which turns the
    // corners of the grin up.
    cairo_arc(cr, 160, 250, 60, 0.3, M_PI - 0.3);
    strokeColor(cr, 0x901030, 4);  // the painted grin
}

void babyCut(cairo_t* cr) {  // 3
    backdrop(cr, 0xffffff);
    Face f;
    f.skin = 0xdcccc4;
    f.bald = true;
    f.rx = 125;
    f.ry = 130;
    f.cy = 200;
    f.mouth = 1.0;
    // A black glow on black sockets leaves the eyes as plain holes.
    f.pupil = 0x000000;
    face(cr, f, 2003);
}

void jacketCut(cairo_t* cr) {  // 4
    backdrop(cr, 0xe0c080);
    Face f;
    f.skin = 0xb0a898;
    f.longHair = true;
    f.mouth = 0.8;
    f.pupil = 0xffe080;
    face(cr, f, 2004);
    // Comes after the face to cover the long hair, which runs off the bottom of the canvas.
    cairo_rectangle(cr, 40, 320, 240, 40);
    fillColor(cr, 0xb4a47c);  // the jacket's collar and strap
    cairo_rectangle(cr, 40, 334, 240, 8);
    fillColor(cr, 0x5a4a2a);
}

void doctorCut(cairo_t* cr) {  // 8
    backdrop(cr, 0xc0d0ff);
    Face f;
    f.skin = 0xe8e8e0;
    f.hair = 0x050505;
    f.ry = 140;
    // Still leaves a slit 14 points high around y 260, and the seam below is drawn across it.
    f.mouth = 0.0;
    f.teeth = false;
    f.pupil = 0xc0e0ff;
    face(cr, f, 2008);
    // The face begins at y = 50, so a brim from 30 to 70 hides the forehead and must be painted
    // after it.
    fillRoundRect(cr, 70, 30, 180, 40, 6, 0x08080a);  // hat brim
    fillRoundRect(cr, 100, 0, 120, 40, 6, 0x08080a);
    cairo_move_to(cr, 110, 250);
    cairo_curve_to(cr, 140, 270, 180, 270, 210, 250);
    strokeColor(cr, 0x202020, 3);  // a mask's seam instead of a mouth
}

void ghostCut(cairo_t* cr) {  // 9
    backdrop(cr, 0x80b0ff);
    // A second, wider halo, laid down before the face so that it shines from behind.
    glow(cr, kW / 2, 190, 200, 0x80b0ff, 0.4);
    Face f;
    f.skin = 0xe0e6f0;
    f.longHair = true;
    f.mouth = 0.9;
    f.pupil = 0x80c0ff;
    face(cr, f, 2009);
}

void sheetCut(cairo_t* cr) {  // 16
    backdrop(cr, 0xe0d8a0);
    cairo_move_to(cr, 20, kH);
    cairo_curve_to(cr, 20, 140, 80, 30, 160, 30);
    cairo_curve_to(cr, 240, 30, 300, 140, 300, kH);
    cairo_close_path(cr);
    fillColor(cr, pal::kSheet);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 70 + i * 36, 80);
        // The folds start 36 points apart and end 38 apart, so the cloth spreads a little towards
        // the bottom.
        cairo_curve_to(cr, 60 + i * 36, 200, 90 + i * 36, 260, 70 + i * 38, kH);
        strokeColor(cr, pal::kSheetDark, 3);
    }
    // The face pressing through the cloth.
    fillEllipse(cr, 120, 150, 22, 16, 0x302a1a);
    fillEllipse(cr, 200, 150, 22, 16, 0x302a1a);
    fillEllipse(cr, 160, 230, 26, 40, 0x201a10);
    Rng rng(2016);
    bloodSplat(cr, rng, 210, 280, 26, false);
}

void headlessCut(cairo_t* cr) {  // 17
    backdrop(cr, 0xff4040);
    // Reaches y = 380, 20 points below the canvas, so most of the lower rounding is cut off and
    // the shoulders seem to go on.
    fillRoundRect(cr, 30, 160, 260, 220, 50, 0x8ca0a8);  // shoulders in a gown
    // Three nested ellipses, each smaller than the last, make the neck: a rim of flesh, the blood,
    // then the bone.
    fillEllipse(cr, 160, 170, 60, 28, 0x9a9488);
    fillEllipse(cr, 160, 168, 46, 20, pal::kBlood);
    fillEllipse(cr, 160, 168, 14, 8, 0xe0d8c8);  // bone
    Rng rng(2017);
    for (int i = 0; i < 8; ++i) {
        const double x = rng.uniform(110, 210);
        cairo_move_to(cr, x, 180);
        // The drips are 40 to 150 points long, so the longest ends at y = 330, still on the
        // canvas.
        cairo_line_to(cr, x + rng.uniform(-4, 4), 180 + rng.uniform(40, 150));
        strokeColor(cr, pal::kBlood, rng.uniform(3, 7));
    }
    bloodSplat(cr, rng, 160, 120, 30, true, 0.9);
}

void grannyCut(cairo_t* cr) {  // 19
    backdrop(cr, 0xb080ff);
    Face f;
    f.skin = 0xa89c90;
    f.hair = 0xc0c0b8;
    f.mouth = 0.7;
    f.ry = 120;
    f.pupil = 0xffffff;
    face(cr, f, 2019);
    // Seven lines from y 170 to 254 cross the eyes and mouth, thin and partly see-through so the
    // features still show.
    for (int i = 0; i < 7; ++i) {
        cairo_move_to(cr, 90, 170 + i * 14);
        cairo_curve_to(cr, 120, 160 + i * 14, 200, 180 + i * 14, 230, 166 + i * 14);
        strokeColor(cr, 0x5a5048, 1.2, 0.6);  // wrinkles
    }
}

void sackCut(cairo_t* cr) {  // 20
    backdrop(cr, 0x6080ff);
    cairo_move_to(cr, 50, kH);
    cairo_curve_to(cr, 30, 150, 80, 40, 160, 40);
    cairo_curve_to(cr, 240, 40, 290, 150, 270, kH);
    cairo_close_path(cr);
    fillColor(cr, 0xb8a888);
    Rng rng(2020);
    grime(cr, rng, 40, 40, 240, 320, 900, 0x5a4a30, 0.5);
    // The cap setting stays in force for the strokes that follow, so eyes, stitches and cord all
    // get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 90, 150);
    cairo_line_to(cr, 140, 170);
    // A second move starts a separate line in the same path, so one stroke paints both eyes. They
    // slope down towards the middle.
    cairo_move_to(cr, 180, 170);
    cairo_line_to(cr, 230, 150);
    strokeColor(cr, 0x0a0a0a, 12);  // painted eyes
    cairo_move_to(cr, 100, 250);
    cairo_line_to(cr, 220, 250);
    strokeColor(cr, pal::kBloodDry, 5);
    for (int i = 0; i < 9; ++i) {
        // Stitches from x 108 to 212 cross the mouth line at y 250. They gather in one path and
        // are stroked once after the loop.
        cairo_move_to(cr, 108 + i * 13, 238);
        cairo_line_to(cr, 108 + i * 13, 262);
    }
    strokeColor(cr, pal::kBloodDry, 3);
    cairo_move_to(cr, 60, 330);
    cairo_line_to(cr, 260, 330);
    strokeColor(cr, 0x3a2a1a, 8);  // the cord round the neck
}

void houndCut(cairo_t* cr) {  // 22
    backdrop(cr, 0xffc040);
    fillEllipse(cr, 160, 200, 140, 110, 0xa84a40);
    fillEllipse(cr, 160, 280, 100, 60, 0x8a3a32);  // snout
    glow(cr, 95, 160, 26, 0xffe040, 0.95);
    glow(cr, 225, 160, 26, 0xffe040, 0.95);
    // Narrow slits over the glow, which must already be there or it would wash them out.
    fillEllipse(cr, 95, 160, 5, 12, 0x000000);
    fillEllipse(cr, 225, 160, 5, 12, 0x000000);
    fillEllipse(cr, 160, 300, 80, 40, 0x180000);
    for (int i = -5; i <= 5; ++i) {
        // The upper teeth end at y = 300 and the lower ones at 306, which leaves a gap of 6 points
        // between the tips.
        cairo_move_to(cr, 160 + i * 14 - 6, 264);
        cairo_line_to(cr, 160 + i * 14, 300);
        cairo_line_to(cr, 160 + i * 14 + 6, 264);
        fillColor(cr, 0xe8d8b0);
        cairo_move_to(cr, 160 + i * 14 - 6, 338);
        cairo_line_to(cr, 160 + i * 14, 306);
        cairo_line_to(cr, 160 + i * 14 + 6, 338);
        fillColor(cr, 0xd8c8a0);
    }
    Rng rng(2022);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 160 + rng.uniform(-60, 60), 338);
        cairo_line_to(cr, 160 + rng.uniform(-60, 60), 360);
        strokeColor(cr, 0xe0e0e0, 1.5, 0.6);  // drool
    }
}

void bandagedCut(cairo_t* cr) {  // 23
    backdrop(cr, 0xff3030);
    Face f;
    f.skin = 0xd8d0c0;
    f.hair = 0x101010;
    f.mouth = 0.6;
    f.pupil = 0xff3030;
    face(cr, f, 2023);
    for (int i = 0; i < 6; ++i) {
        // The first strip drops 20 points from left to right, and each next one 4 less, until the
        // sixth is level at y = 260.
        cairo_move_to(cr, 50, 90 + i * 34);
        cairo_line_to(cr, 270, 110 + i * 30);
        strokeColor(cr, 0xb8b0a0, 14, 0.85);
    }
    // The strips partly cover the eyes, so the glow is painted again on top, at the same x as the
    // face's own eyes.
    glow(cr, 122, 172, 18, 0xff3030, 0.95);
    glow(cr, 198, 172, 18, 0xff3030, 0.95);
    fillRoundRect(cr, 90, 20, 140, 40, 8, 0x22242a);  // the cap
    cairo_rectangle(cr, 152, 26, 16, 28);
    fillColor(cr, pal::kBlood);
}

// The mirror cut-ins: her face in cracked glass, then turning and screaming.
void mirrorCut(cairo_t* cr, int variant) {
    // Variant 1 shuts the mouth, and variant 2 opens it fully with teeth, red pupils and a larger
    // face that seems to come closer. Variant 0 lies between, with the mouth at 0.4 and no teeth.
    backdrop(cr, 0x90b8ff);
    fillRoundRect(cr, 20, 20, 280, 340, 10, 0x4a4236);
    roundRectPath(cr, 36, 36, 248, 324, 6);
    // Saving doesn't touch the current path, so the glass outline built just before is still there
    // to become the clip. The clip keeps the long hair from running over the frame.
    cairo_save(cr);
    cairo_clip(cr);
    verticalGradient(cr, 36, 36, 248, 324, 0x2a3440, 0x0a0e12);
    Face f;
    f.skin = 0xd8d4c8;
    f.longHair = true;
    f.mouth = variant == 2 ? 1.0 : variant == 1 ? 0.0 : 0.4;
    f.teeth = variant == 2;
    f.pupil = variant == 2 ? 0xff2020 : 0xffffff;
    f.rx = variant == 2 ? 110 : 80;
    f.ry = variant == 2 ? 135 : 100;
    f.cy = variant == 2 ? 200 : 180;
    face(cr, f, 2100 + variant);
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 60, 60);
    // Three cracks meet at (150, 170) and are stroked together as one path.
    cairo_line_to(cr, 150, 170);
    cairo_line_to(cr, 250, 120);
    cairo_move_to(cr, 150, 170);
    cairo_line_to(cr, 120, 340);
    cairo_move_to(cr, 150, 170);
    cairo_line_to(cr, 270, 300);
    strokeColor(cr, 0xd0dce0, 2.0, 0.8);
}

// The flying creature: a flayed thing with ragged wings, pointing up (it is turned towards its
// target), two wing frames; 160 x 160.
void flyer(cairo_t* cr, int frame) {
    // Y points down, so -1 lifts the wings: the tips are at y 25 in frame 1 and y 95 in the other.
    const double up = frame == 1 ? -1 : 1;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 80 + side * 10, 70);
        cairo_curve_to(cr, 80 + side * 40, 50 + up * 20, 80 + side * 70, 40 + up * 30,
                       80 + side * 78, 60 + up * 35);
        for (int i = 0; i < 4; ++i) {
            // Walks back from the tip to the body, and the extra 8 on odd points makes the edge
            // ragged. With raised wings the heights are 80, 84, 72 and 76.
            cairo_line_to(cr, 80 + side * (70 - i * 14), 90 + up * 10 - i * 4 + (i % 2) * 8);
        }
        cairo_line_to(cr, 80 + side * 10, 95);
        cairo_close_path(cr);
        fillColor(cr, 0x3a1a1a, 0.95);
    }
    // The body comes after the wings to cover their roots at x 70 and 90.
    fillEllipse(cr, 80, 90, 16, 40, 0x8a3a32);
    fillEllipse(cr, 80, 44, 14, 16, 0xb8a090);
    fillEllipse(cr, 74, 42, 3, 4, 0x000000);
    fillEllipse(cr, 86, 42, 3, 4, 0x000000);
    fillEllipse(cr, 80, 53, 5, 4, 0x200000);
    cairo_move_to(cr, 72, 128);
    cairo_line_to(cr, 68, 152);
    cairo_move_to(cr, 88, 128);
    cairo_line_to(cr, 92, 152);
    strokeColor(cr, 0x8a3a32, 4);
}

}  // namespace

// Only records names, sizes and callbacks; nothing is drawn until a frame is rendered. The pairs
// below tie a kind's number to its picture, and the number becomes part of the frame name, as in
// "main_cut_in_2.png".
void addCutIns(Registry& r) {
    const std::pair<int, std::function<void(cairo_t*)>> kinds[] = {
        {2, dollCut},  {3, babyCut},   {4, jacketCut},    {8, doctorCut},
        {9, ghostCut}, {16, sheetCut}, {17, headlessCut}, {19, grannyCut},
        {20, sackCut}, {22, houndCut}, {23, bandagedCut}};
    for (const auto& [n, fn] : kinds) {
        // The registry stores its own copy of the callback, so the local array may go away when
        // this returns.
        r.frame(atlas::kMain4, "main_cut_in_" + std::to_string(n) + ".png", kW, kH, fn);
    }
    r.frame(atlas::kMain4, "main_cut_in_mob.png", kW, kH, mobCut);
    r.frame(atlas::kMain5, "main_cut_in_mirror.png", kW, kH, [](cairo_t* c) { mirrorCut(c, 0); });
    r.frame(atlas::kMain5, "main_cut_in_mirror_1.png", kW, kH, [](cairo_t* c) { mirrorCut(c, 1); });
    r.frame(atlas::kMain5, "main_cut_in_mirror_2.png", kW, kH, [](cairo_t* c) { mirrorCut(c, 2); });
    for (int i = 1; i <= 2; ++i) {
        // The number is captured by value because the callback runs long after the loop has ended.
        r.frame(atlas::kMain5, "main_cut_in_6_" + std::to_string(i) + ".png", 160, 160,
                [i](cairo_t* c) { flyer(c, i); });
    }
}

}  // namespace art
