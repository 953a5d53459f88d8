/*
 * If the first released enemy is a mob, plays a ghost sound and sends the whole list up and into
 * the chase, without holding the release back.
 */
#include "game/stages/GameLayer_Stage2.h"

#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/services/SoundManager.h"
#include "game/stages/StageMoves.h"

float GameLayer_Stage2::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    if (enemies.front()->getType() == EnemySprite::TypeMob) {
        SoundManager::getInstance()->playSound("SE_Ghost.mp3");
        stage_moves::spawnUpThenChase(*getGameContainer(), enemies);
    }
    return 0.0f;
}
