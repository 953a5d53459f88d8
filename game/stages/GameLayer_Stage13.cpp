/*
 * Gives the hands objects a slow effect of 0.35 at the start, and answers a scare led by type 3
 * with the shared cut-in freeze.
 */
#include "game/stages/GameLayer_Stage13.h"

#include "game/actors/EnemySprite.h"
#include "game/actors/HandsSprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace {
constexpr float kHandsHold = 0.35f;
}  // namespace

float GameLayer_Stage13::beginOfGame() {
    for (HandsSprite* hands : getGameWorld()->getHandsObjects()) hands->setSlowEffect(kHandsHold);
    return 0.0f;
}

float GameLayer_Stage13::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    // Only the first enemy's type is looked at; a group led by another kind returns 0.
    if (enemies.front()->getType() == 3)
        return stage_moves::cutInFreeze(*this, 3);
    return 0.0f;
}
