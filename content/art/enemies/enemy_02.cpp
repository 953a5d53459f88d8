// Type 2: the laughing doll, porcelain head too big for its pink dress. 45 x 24 points, tiny;
// feet on 17,2,11,7 and the bite inside 19,4,7,12.

#include <cmath>

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xe8e0d8;
    s.hair = 0xc8a850;
    s.top = 0xc06080;
    s.bottom = 0xe8e0d8;
    s.shoes = 0x301018;
    s.gown = true;
    s.headR = 4.6;
    s.shoulderW = 7;
    s.thinLimbs = true;
    s.eyes = 0x000000;
    figureFrame(cr, s, ph, 22.5, 22, 20);
    if (ph.role != Role::Up) {
        // A painted grin, wider when it laughs.
        const double open = ph.role == Role::Attack ? 1.0 : 0.3;
        cairo_arc(cr, 22.5 + (ph.role == Role::Attack ? 2 : 0), 8, 2.2 + open, 0.2, M_PI - 0.2);
        strokeColor(cr, 0x801020, 0.7);
        cairo_move_to(cr, 20.7, 5.5);
        cairo_line_to(cr, 20.3, 9);
        strokeColor(cr, 0x303030, 0.3);  // a crack in the porcelain
    }
}

}  // namespace

void addEnemy02(Registry& r) {
    addEnemyFrames(r, atlas::kMain2, 2, 45, 24, walkThenAttack(4, 4, 2), draw);
}

}  // namespace art
