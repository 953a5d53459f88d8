/*
 * Stage 9 reveals types 6 and 11 at the start and sets the first flying one chasing on release.
 * Here an empty list still plays the cut-in and returns its length.
 */
#include "game/stages/GameLayer_Stage9.h"

#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kFlying = 6;
}  // namespace

float GameLayer_Stage9::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {kFlying, 11}))
        moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage9::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    CutInLayer* cutIn = getCutInLayer();
    if (enemies.empty())
        return cutIn ? cutIn->showEnemy6() : 0.0f;
    EnemySprite* lead = enemies.front();
    if (lead->getType() != kFlying)
        return 0.0f;
    // It flies across the screen only when the player has it on his left.
    if (cutIn && getPlayer()->getPositionX() >= lead->getPositionX())
        cutIn->showEnemy6();
    // The chase starts whether or not the cut-in played. With the player at x 300 and the enemy at
    // 200 it plays; at x 100 it does not.
    moves::chase(*lead);
    return 0.0f;
}
