/*
 * Stage 4 starts its hidden shakers rattling at once and lets the first one drop when it is
 * released. Type 3 is treated as a group; every other type takes the drop.
 */
#include "game/stages/GameLayer_Stage4.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

float GameLayer_Stage4::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {4}))
        moves::startShaking(*enemy);
    return 0.0f;
}

float GameLayer_Stage4::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    if (enemies.front()->getType() == 3) {
        // They were lying under the bed: they turn over and come out.
        for (EnemySprite* enemy : enemies) {
            enemy->goDown();
            // The turn and the chase start together after 2 seconds. The chase step is instant, so
            // it is on from second 2.0 while the turn lasts until 2.5.
            enemy->runAction(eng::Sequence::create(
                eng::DelayTime::create(2.0f), eng::Spawn::create(eng::RotateBy::create(0.5f, 90.0f),
                                                                 moves::chaseAction(*enemy))));
        }
        return 1.0f;
    }
    // The drop runs after this method has returned, so a counted reference holds the enemy until
    // then.
    moves::KeptEnemies lead = moves::keep({enemies.front()});
    moves::onNextStep(*this, [lead] { moves::shakerDrop(*lead.front(), moves::AfterDrop::Chase); });
    return 0.0f;
}
