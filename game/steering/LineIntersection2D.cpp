/*
 * Solves for r and s, the fractions along AB and CD at which their lines meet.
 */
#include "game/steering/LineIntersection2D.h"

namespace steering {

bool LineIntersection2D(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, double& distance,
                        eng::Vec2& point) {
    const float bot = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (bot == 0.0f)
        return false;
    // A (0, 0), B (4, 0), C (1, -1), D (1, 1) give bot 8, r 0.25 and s 0.5, hence distance 1 and
    // point (1, 0).
    const float r = ((a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y)) / bot;
    const float s = ((a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y)) / bot;
    if (r > 0.0f && r < 1.0f && s > 0.0f && s < 1.0f) {
        distance = static_cast<double>(a.distance(b) * r);
        point = a + (b - a) * r;
        return true;
    }
    distance = 0.0;
    return false;
}

}  // namespace steering
