/*
 * Lays out the still creatures at the start and picks the reaction when a group of enemies scares
 * the player. The first enemy's type decides for the whole group, and for mobs the group's size
 * does too. Only the mob cut-in holds the player, and its length is then returned; the other
 * reactions in this class return 0.
 */
#include "game/stages/GameLayer_Stage1.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/services/SoundManager.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

float GameLayer_Stage1::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {3})) {
        enemy->appear(0.1f);
        enemy->faceDown();
        moves::stopWalkAnimation(*enemy);
    }
    return 0.0f;
}

float GameLayer_Stage1::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    // This test has to come first, because front() on an empty vector is undefined.
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    if (enemies.front()->getType() == EnemySprite::TypeMob) {
        // A pair of mobs only whispers; one alone or a crowd screams.
        if (enemies.size() == 2) {
            SoundManager::getInstance()->playSound("SE_Ghost.mp3");
            return 0.0f;
        }
        CutInLayer* cutIn = getCutInLayer();
        // With no cut-in layer the length is 0, so both the freeze and the returned value shrink
        // to nothing.
        const float length = cutIn ? cutIn->showMob(false) : 0.0f;
        getPlayer()->freeze(length);
        return length;
    }
    PlayerSprite* player = getPlayer();
    // The callbacks run after this method has returned, when the caller's vector may be gone, so
    // each captures its own copy of kept.
    moves::KeptEnemies kept = moves::keep(enemies);
    // At 0 s the player and the group go down; at 1 s each enemy starts a 90 degree turn that ends
    // at 2 s.
    getGameContainer()->runAction(
        eng::Sequence::create(eng::CallFunc::create([player, kept] {
                                  player->goDown();
                                  for (const auto& enemy : kept) enemy->goDown();
                              }),
                              eng::DelayTime::create(1.0f), eng::CallFunc::create([kept] {
                                  for (const auto& enemy : kept)
                                      enemy->runAction(eng::RotateBy::create(1.0f, 90.0f));
                              })));
    return 0.0f;
}
