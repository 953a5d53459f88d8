// Type 8: the tall doctor, a black coat and a white mask, thin as a shadow. 31 x 44 points;
// feet on 6,1,19,10, the reach up through 6,1,19,40.

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xe8e8e0;  // the mask
    s.hair = 0x08080a;
    s.top = 0x121216;
    s.bottom = 0x0c0c0e;
    s.shoes = 0x050505;
    s.gown = true;
    s.thinLimbs = true;
    s.headR = 5.2;
    s.shoulderW = 11;
    s.glowingEyes = true;
    s.glowColor = 0xd8e8ff;
    figureFrame(cr, s, ph, 15.5, 43, 42);
    // A hat brim and a collar that keep the silhouette tall and narrow.
    fillRoundRect(cr, 9.5, 0.5, 12, 3, 1, 0x0a0a0c);
    cairo_move_to(cr, 12, 12.5);
    cairo_line_to(cr, 15.5, 16);
    cairo_line_to(cr, 19, 12.5);
    strokeColor(cr, 0xd0d0d0, 0.7);
}

}  // namespace

void addEnemy08(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 8, 31, 44, walkThenAttack(4, 4, 2), draw);
}

}  // namespace art
