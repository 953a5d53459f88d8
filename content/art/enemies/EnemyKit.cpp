/*
 * Turns a list of roles into numbered image frames and poses the shared humanoid for any one of
 * them. walkThenAttack fixes the order, and addEnemyFrames gives each entry a Phase. The
 * registered callback hands that Phase to the kind's draw function, which may pass it on to
 * figureFrame.
 */
#include "enemies/EnemyKit.h"

#include <cmath>
#include <map>

namespace art {

std::vector<Role> walkThenAttack(int up, int down, int attack) {
    std::vector<Role> roles;
    roles.insert(roles.end(), up, Role::Up);
    roles.insert(roles.end(), down, Role::Down);
    roles.insert(roles.end(), attack, Role::Attack);
    return roles;
}

void addEnemyFrames(Registry& r, const std::string& atlas, int type, double w, double h,
                    const std::vector<Role>& roles, const EnemyDraw& draw) {
    std::map<Role, int> count;
    for (Role role : roles) {
        ++count[role];
    }
    // Relies on the finished totals in count; a role not met yet starts at zero. With
    // walkThenAttack(4, 4, 7), k = 8 becomes file number 9 with Phase{Attack, 0, 7}.
    std::map<Role, int> seen;
    const std::string prefix =
        type == 0 ? "main_enemy_mob_" : "main_enemy_" + std::to_string(type) + "_";
    for (std::size_t k = 0; k < roles.size(); ++k) {
        const Phase ph{roles[k], seen[roles[k]]++, count[roles[k]]};
        r.frame(atlas, prefix + std::to_string(k + 1) + ".png", w, h,
                [draw, ph](cairo_t* cr) { draw(cr, ph); });
    }
}

void figureFrame(cairo_t* cr, const FigureStyle& s, const Phase& ph, double cx, double footY,
                 double height) {
    Pose p;
    switch (ph.role) {
        case Role::Up:
        case Role::Down:
            p = walkPose(ph.i, ph.n, ph.role == Role::Up);
            break;
        case Role::Attack:
        case Role::Rise:
        case Role::Sink: {
            // Wind up, strike, recover: the strike peaks two thirds of the way through.
            const double t = ph.t();
            const double s1 = std::sin(std::min(t / 0.66, 1.0) * M_PI / 2);
            // Over seven frames the strike is nearly full at t = 4/6, and the last frame eases
            // back to 0.4, not to rest.
            const double recover = t > 0.66 ? (t - 0.66) / 0.34 : 0.0;
            p.strike = s1 * (1 - 0.6 * recover);
            p.lean = 3.0 * p.strike;
            p.mouthOpen = p.strike;
            p.headTilt = 0.15 * p.strike;
            break;
        }
    }
    drawFigure(cr, s, p, cx, footY, height);
}

}  // namespace art
