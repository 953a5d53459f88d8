// Type 20: the orderly with a sack over his head, a painted face, broad and slow. 65 x 58
// points; feet on 20,1,25,14 (anchor 0.3 up), the grab inside 22,29,21,26.

#include "DrawKit.h"
#include "enemies/EnemyKit.h"

namespace art {

namespace {

void draw(cairo_t* cr, const Phase& ph) {
    FigureStyle s;
    s.skin = 0xb8a888;  // the sack
    s.hair = 0xa89878;
    s.top = 0x3a4a7a;
    s.bottom = 0x2a3a5a;
    s.shoes = 0x181818;
    s.headR = 7.5;
    s.shoulderW = 19;
    s.bloodStains = true;
    const double cx = 32.5;
    figureFrame(cr, s, ph, cx, 57, 52);
    if (ph.role != Role::Up) {
        // Painted eyes and a stitched mouth on the sack.
        const double x = cx + (ph.role == Role::Attack ? 3.0 * ph.t() : 0.0);
        cairo_move_to(cr, x - 4, 12);
        cairo_line_to(cr, x - 1.5, 13);
        cairo_move_to(cr, x + 1.5, 13);
        cairo_line_to(cr, x + 4, 12);
        strokeColor(cr, 0x101010, 1.2);
        cairo_move_to(cr, x - 3.5, 17);
        cairo_line_to(cr, x + 3.5, 17);
        strokeColor(cr, pal::kBloodDry, 0.8);
        for (int i = -3; i <= 3; i += 2) {
            cairo_move_to(cr, x + i, 16);
            cairo_line_to(cr, x + i, 18);
        }
        strokeColor(cr, pal::kBloodDry, 0.5);
    }
}

}  // namespace

void addEnemy20(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 20, 65, 58, walkThenAttack(4, 4, 3), draw);
}

}  // namespace art
