/*
 * Reveals two kinds of enemy at the start, each in its own manner, and later sends the first enemy
 * of a scaring group after the player. The attacker does so behind a cut-in that freezes the
 * player; other kinds slide first and leave the player free. Further members of the group get no
 * action here.
 */
#include "game/stages/GameLayer_Stage10.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kSmall = 7;
constexpr int kAttacker = 8;
}  // namespace

float GameLayer_Stage10::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kSmall}, moves::SensorRule::Normal)) {
        enemy->setScale(1.2f);
        moves::revealStill(*enemy, 0.0f);
    }
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kAttacker}))
        moves::revealAttacking(*enemy, 1.0f);
    return 0.0f;
}

float GameLayer_Stage10::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() == kAttacker) {
        CutInLayer* cutIn = getCutInLayer();
        // This one length times the delayed chase, the freeze and the returned value, so the chase
        // starts as the hold ends. Without a cut-in layer all three are 0.
        const float length = cutIn ? cutIn->showEnemy(kAttacker) : 0.0f;
        // Run on the container: stopping the enemy's actions would stop a sequence of its own.
        moves::afterForEach(*getGameContainer(), length, {lead}, [](EnemySprite& enemy) {
            enemy.stopAllActions();
            enemy.goDown();
            moves::chase(enemy);
        });
        getPlayer()->freeze(length);
        return length;
    }
    // The slide is half the enemy's own width: a box 64 wide waits 0.25 s, moves 32 down in 0.5 s
    // and starts its chase at 0.75 s.
    const float width = lead->getBoundingBox().size.width;
    lead->runAction(eng::Sequence::create(eng::DelayTime::create(0.25f),
                                          eng::MoveBy::create(0.5f, eng::Vec2(0.0f, -width * 0.5f)),
                                          moves::chaseAction(*lead)));
    return 0.0f;
}
