/*
 * Stage 30 reveals the hidden followers at the start and answers releases by the type of the first
 * enemy in the list, applying the reaction to the whole list. Both appearance delays are 0, so
 * this stage adds no wait before or between appearances. Types without a case of their own return
 * 0 and are left untouched, as is an empty list.
 */
#include "game/stages/GameLayer_Stage30.h"

#include "game/actors/EnemySprite.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kAttacker = 8;
constexpr int kTwoSensors = 16;
constexpr int kSitter = 17;
constexpr int kLying = 18;
constexpr int kCrawler = 20;
constexpr int kFollower = 22;
constexpr float kThunderScare = 0.3f;

// One flash serves the whole group, however many enemies it holds.
float thunderAndWalkDown(GameWorldNode& world, const std::vector<EnemySprite*>& enemies) {
    moves::thunder(world);
    for (EnemySprite* enemy : enemies) enemy->goDown();
    return kThunderScare;
}
}  // namespace

float GameLayer_Stage30::delayBeginForEnemyAppear(const std::vector<EnemySprite*>&) {
    return 0.0f;
}

float GameLayer_Stage30::delayBetweenEnemyAppear(const std::vector<EnemySprite*>&) {
    return 0.0f;
}

float GameLayer_Stage30::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {kFollower}))
        moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage30::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return 0.0f;
    GameWorldNode& world = *getGameWorld();
    switch (static_cast<int>(enemies.front()->getType())) {
        case kCrawler:
            return reactions::thunderThenSlideDown(*this, world, enemies);
        case kAttacker:
            return reactions::cutInWhileWalking(*this, kAttacker, enemies);
        // These two types share one reaction and return 0.3 seconds; the two-sensor type below
        // turns down without a flash and returns 0.
        case kSitter:
        case kLying:
            return thunderAndWalkDown(world, enemies);
        case kTwoSensors:
            for (EnemySprite* enemy : enemies) enemy->goDown();
            return 0.0f;
        default:
            return 0.0f;
    }
}
