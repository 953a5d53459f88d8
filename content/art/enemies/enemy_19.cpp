// Type 19: the crawling old woman, grey hair, a violet cardigan. 54 x 48 points, the crawler's
// rectangles (feet 16,1,22,31, bite 17,4,20,40).

#include "enemies/EnemyKit.h"

namespace art {

namespace {
void draw(cairo_t* cr, const Phase& ph) {
    crawler(cr, ph, 0xa89c90, 0x5a3a6a, 0xb8b8b0, false);
}
}  // namespace

void addEnemy19(Registry& r) {
    addEnemyFrames(r, atlas::kMain3, 19, 54, 48, walkThenAttack(4, 4, 3), draw);
}

}  // namespace art
