#pragma once

// How an enemy kind's numbered frames are laid out and registered: which frame numbers walk up,
// walk down, attack or rise out of the floor, as each kind's animation table names them.

#include <functional>
#include <string>
#include <vector>

#include "Figure.h"
#include "Registry.h"

namespace art {

enum class Role { Up, Down, Attack, Rise, Sink };

struct Phase {
    Role role = Role::Down;
    int i = 0;  // index within its role, from 0
    int n = 1;  // frames in that role
    double t() const { return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0; }
};

using EnemyDraw = std::function<void(cairo_t*, const Phase&)>;

// Frame numbers 1..N in order: `up` frames going up, `down` going down, then `attack` frames.
std::vector<Role> walkThenAttack(int up, int down, int attack);

// Registers "main_enemy_<type>_<n>.png" (type 0: "main_enemy_mob_<n>.png") for every role.
void addEnemyFrames(Registry& r, const std::string& atlas, int type, double w, double h,
                    const std::vector<Role>& roles, const EnemyDraw& draw);

// A walking figure for the usual humanoid kinds: up/down walk cycles and a lunge to the right.
void figureFrame(cairo_t* cr, const FigureStyle& s, const Phase& ph, double cx, double footY,
                 double height);

// Pieces two kinds share: the nurse (types 1 and 23) and the crawler (types 3 and 19).
FigureStyle nurseStyle(std::uint32_t uniform, bool bandaged);
void syringe(cairo_t* cr, double x, double y, double strike);
void crawler(cairo_t* cr, const Phase& ph, std::uint32_t skin, std::uint32_t cloth,
             std::uint32_t hair, bool bald);

// Enemy kinds, one file each.
void addEnemyMob(Registry& r);
void addEnemy01(Registry& r);
void addEnemy02(Registry& r);
void addEnemy03(Registry& r);
void addEnemy04(Registry& r);
void addEnemy05(Registry& r);
void addEnemy06(Registry& r);
void addEnemy07(Registry& r);
void addEnemy08(Registry& r);
void addEnemy09(Registry& r);
void addEnemy10(Registry& r);
void addEnemy11(Registry& r);
void addEnemy13(Registry& r);
void addEnemy14(Registry& r);
void addEnemy15(Registry& r);
void addEnemy16(Registry& r);
void addEnemy17(Registry& r);
void addEnemy18(Registry& r);
void addEnemy19(Registry& r);
void addEnemy20(Registry& r);
void addEnemy21(Registry& r);
void addEnemy22(Registry& r);
void addEnemy23(Registry& r);

}  // namespace art
