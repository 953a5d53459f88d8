// Type 18: the long-haired girl, tall and thin, hair over her face. 45 x 58 points; feet on
// 15,1,15,12, the reach inside 15,21,15,34.

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xd8d8d0;
    s.hair = 0x050505;
    s.top = 0xe0dcd0;
    s.bottom = 0xd0ccc0;
    s.shoes = 0xc8c4b8;
    s.gown = true;
    s.longHair = true;
    s.hairOverFace = true;
    s.thinLimbs = true;
    s.headR = 5.4;
    s.shoulderW = 10;
    figureFrame(cr, s, ph, 22.5, 57, 54);
}

}  // namespace

void addEnemy18(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 18, 45, 58, walkThenAttack(4, 4, 4), draw);
}

}  // namespace art
