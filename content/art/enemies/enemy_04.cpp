// Type 4: the straitjacket patient, arms strapped, who shakes in corners and head-butts.
// 54 x 44 points; feet on 17,2,20,16, the butt inside 19,4,16,32.

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xb0a898;
    s.hair = 0x0e0e0e;
    s.top = 0xb4a47c;
    s.bottom = 0x8a8068;
    s.shoes = 0x2a2a2a;
    s.headR = 6.4;
    s.shoulderW = 14;
    s.armsBound = true;
    s.longHair = true;
    s.hairOverFace = true;
    figureFrame(cr, s, ph, 27, 42, 37);
    if (ph.role == Role::Attack) {
        Rng rng(404 + ph.i);
        bloodSplat(cr, rng, 35, 9, 1.2 + ph.t() * 2.5, true);
    }
}

}  // namespace

void addEnemy04(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 4, 54, 44, walkThenAttack(4, 4, 7), draw);
}

}  // namespace art
