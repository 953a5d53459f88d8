/*
 * Stage 6 reveals types 3 and 11 early, but only those behind a plain sensor, and on release makes
 * a mob rise and chase as a group. A non-empty list led by another type returns 0 with no reaction
 * of its own.
 */
#include "game/stages/GameLayer_Stage6.h"

#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/services/SoundManager.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

float GameLayer_Stage6::beginOfGame() {
    for (EnemySprite* enemy :
         moves::hiddenOfTypes(*getGameWorld(), {3, 11}, moves::SensorRule::Normal))
        moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage6::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    if (enemies.front()->getType() == EnemySprite::TypeMob) {
        SoundManager::getInstance()->playSound("SE_Ghost.mp3");
        moves::spawnUpThenChase(*getGameContainer(), enemies);
    }
    return 0.0f;
}
