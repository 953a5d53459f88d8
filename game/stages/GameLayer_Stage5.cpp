/*
 * Stage 5 shows the hanging type early and lets the first one swing down on release. For other
 * types it stops the ward, plays a cut-in and brings the whole list out when the cut-in ends.
 */
#include "game/stages/GameLayer_Stage5.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kHanging = 11;
}  // namespace

float GameLayer_Stage5::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {kHanging})) {
        enemy->appear(0.1f);
        enemy->goUp();
    }
    return 0.0f;
}

float GameLayer_Stage5::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() == kHanging) {
        // Turn and move both last 0.5 seconds, so they end together before the callback. It does
        // not switch the chase on.
        lead->runAction(
            eng::Sequence::create(eng::Spawn::create(eng::RotateBy::create(0.5f, 90.0f),
                                                     moves::moveToEndAction(*lead, 0.5f)),
                                  eng::CallFunc::create([lead] {
                                      lead->goDown();
                                      moves::playBlood();
                                  })));
        return 0.0f;
    }
    GameWorldNode* world = getGameWorld();
    world->pauseAllEnemy();
    moves::stopWalkAnimation(*getPlayer());
    CutInLayer* cutIn = getCutInLayer();
    // Type 4 has its own cut-in and other types share number 3. Without a cut-in layer the length
    // is 0, and the reveal and resume below are still queued, so the pause does not stay on.
    const float length = cutIn ? cutIn->showEnemy(lead->getType() == 4 ? 4 : 3) : 0.0f;
    moves::afterForEach(*getGameContainer(), length, enemies,
                        [](EnemySprite& enemy) { moves::reveal(enemy); });
    moves::after(*getGameContainer(), length, [world] { world->resumeAllEnemy(); });
    getPlayer()->freeze(length);
    return length;
}
