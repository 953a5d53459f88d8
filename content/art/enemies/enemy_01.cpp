// Type 1: the night nurse, stained uniform and cap, a syringe ready. 48 x 44 points; feet on
// 12,3,24,10, the syringe thrusts into 23,8,12,30.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

// The skirt colour is derived from the uniform, so a caller picks one colour for both. The
// bandaged variant differs only in skin, cap colour and glowing eyes.
FigureStyle nurseStyle(std::uint32_t uniform, bool bandaged) {
    FigureStyle s;
    s.skin = bandaged ? 0xd8d0c0 : 0xc8c0b0;
    s.hair = 0x141010;
    s.top = uniform;
    s.bottom = mix(uniform, 0x000000, 0.2);
    s.shoes = 0x222222;
    s.gown = true;
    s.cap = true;
    s.capColor = bandaged ? 0x2a2a2a : 0xe8e2d0;
    s.headR = 6.2;
    s.shoulderW = 11.5;
    s.bloodStains = true;
    s.glowingEyes = bandaged;
    s.glowColor = 0xff4040;
    return s;
}

// (x, y) is the blunt end of the barrel, and the needle tip lies 10.5 further along. The tilt goes
// from -0.2 radians, tip up, to level at strike 1.
void syringe(cairo_t* cr, double x, double y, double strike) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.2 + strike * 0.2);
    fillRoundRect(cr, 0, -1.2, 7, 2.4, 0.6, 0xc8d8d0, 0.9);
    cairo_rectangle(cr, 1, -0.8, 3.5, 1.6);
    fillColor(cr, pal::kBlood);
    cairo_move_to(cr, 7, 0);
    cairo_line_to(cr, 10.5, 0);
    strokeColor(cr, 0xe0e0e0, 0.5);
    cairo_restore(cr);
}

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    figureFrame(cr, nurseStyle(0xc8b4b4, false), ph, 24, 41, 38);
    if (ph.role == Role::Attack) {
        const double t = ph.t();
        // Same rise as the strike in figureFrame but without its recovery, so the syringe stays at
        // x = 34 once t passes 0.66.
        const double s = std::sin(std::min(t / 0.66, 1.0) * M_PI / 2);
        syringe(cr, 28 + s * 6, 16, s);
    } else if (ph.role == Role::Down) {
        // Over the four walking frames this bobs by 0, 1, 0 and -1.
        syringe(cr, 30, 23 + std::sin(ph.i * M_PI / 2), 0);
    }
}

}  // namespace

void addEnemy01(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 1, 48, 44, walkThenAttack(4, 4, 7), draw);
}

}  // namespace art
