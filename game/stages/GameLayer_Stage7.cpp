/*
 * Stage 7 reveals type 3 at the start and, on release, lets only the first of the list get up and
 * chase.
 */
#include "game/stages/GameLayer_Stage7.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

float GameLayer_Stage7::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {3})) moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage7::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() != 3)
        return 0.0f;
    const eng::Size size = lead->getBoundingBox().size;
    // For a box 90 by 80 it moves down 40 in 0.5 seconds, begins the chase, then shifts 30 to the
    // right until second 2.0.
    lead->runAction(eng::Sequence::create(
        moves::standUpAction(0.5f, eng::Vec2(0.0f, -size.height * 0.5f)), moves::chaseAction(*lead),
        eng::MoveBy::create(1.5f, eng::Vec2(size.width / 3.0f, 0.0f))));
    return 0.0f;
}
