/*
 * Registers the enemy kinds by calling one add function for each: the mob first, then the numbered
 * types in ascending order, which skip 12.
 */
#include "enemies/EnemyKit.h"

namespace art {

void addEnemies(Registry& r) {
    addEnemyMob(r);
    addEnemy01(r);
    addEnemy02(r);
    addEnemy03(r);
    addEnemy04(r);
    addEnemy05(r);
    addEnemy06(r);
    addEnemy07(r);
    addEnemy08(r);
    addEnemy09(r);
    addEnemy10(r);
    addEnemy11(r);
    addEnemy13(r);
    addEnemy14(r);
    addEnemy15(r);
    addEnemy16(r);
    addEnemy17(r);
    addEnemy18(r);
    addEnemy19(r);
    addEnemy20(r);
    addEnemy21(r);
    addEnemy22(r);
    addEnemy23(r);
}

}  // namespace art
