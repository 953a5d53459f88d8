// Type 0, the mob: a shambling patient in a pale gown, grey-green skin, hollow eyes. 58 x 44
// points; feet on the leg rectangle 19,2,20,14, the lunge inside the attack rectangle 23,3,12,28.
// It also rises out of the floor ("main_enemy_mob_in_%d.png").

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

constexpr double kCx = 29;
constexpr double kFoot = 42;
constexpr double kHeight = 36;

FigureStyle mobStyle() {
    FigureStyle s;
    s.skin = 0x8a9a80;
    s.hair = 0x2a2a22;
    s.top = 0x7f9096;
    s.bottom = 0x6a7a70;
    s.shoes = 0x3a3a30;
    s.gown = true;
    s.headR = 6;
    s.shoulderW = 13;
    s.bloodStains = true;
    return s;
}

void draw(cairo_t* cr, const Phase& ph) {
    if (ph.role != Role::Rise) {
        figureFrame(cr, mobStyle(), ph, kCx, kFoot, kHeight);
        return;
    }
    // Rising: a hole in the floor and the body pushing up through it.
    const double t = (ph.i + 1.0) / ph.n;
    ellipsePath(cr, kCx, kFoot - 2, 14, 4);
    fillColor(cr, 0x050505);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 58, kFoot - 2);
    cairo_clip(cr);
    Pose p;
    p.armsUp = 0.6 * (1 - t);
    drawFigure(cr, mobStyle(), p, kCx, kFoot - 2 + (1 - t) * kHeight * 0.8, kHeight);
    cairo_restore(cr);
}

}  // namespace

void addEnemyMob(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 0, 58, 44, walkThenAttack(2, 2, 5), draw);
    for (int i = 1; i <= 3; ++i) {
        r.frame(atlas::kMain2, "main_enemy_mob_in_" + std::to_string(i) + ".png", 58, 44,
                [i](cairo_t* cr) {
                    draw(cr, Phase{Role::Rise, i - 1, 3});
                });
    }
}

}  // namespace art
