/*
 * Answers a scare by the first enemy's type: a shared cut-in for type 3, thunder for the crawler,
 * and 0 with no effect for other kinds.
 */
#include "game/stages/GameLayer_Stage11.h"

#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kCrawler = 10;
// The crawler's own cut-in picture.
constexpr int kCrawlerCutIn = 9;
constexpr float kChasingFlash = 0.3f;
}  // namespace

float GameLayer_Stage11::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    if (lead->getType() == 3)
        return moves::cutInFreeze(*this, 3);
    if (lead->getType() != kCrawler)
        return 0.0f;
    moves::thunder(*getGameWorld());
    // A crawler already following the player gets no second cut-in, chase or freeze; the answer is
    // a flat 0.3 with the player left free.
    if (lead->getShouldFollowPlayer())
        return kChasingFlash;
    CutInLayer* cutIn = getCutInLayer();
    const float length = cutIn ? cutIn->showEnemy(kCrawlerCutIn) : 0.0f;
    moves::chase(*lead);
    getPlayer()->freeze(length);
    return length;
}
