/*
 * Uses an enemy's type, rotation and sensor to decide what is shown at the start and how a release
 * moves the first enemy. Rotated ones of types 18 and 19 stand up and chase, while an upright type
 * 18 with a normal sensor walks to its end point first. An empty list is left to the base class.
 */
#include "game/stages/GameLayer_Stage26.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kScreamer = 16;
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr int kFollower = 22;
constexpr float kGetUpTime = 0.5f;
constexpr float kWalkToEnd = 1.0f;
constexpr float kChaseAfter = 2.0f;
}  // namespace

float GameLayer_Stage26::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::eligibleHiddenEnemies(world)) {
        // An upright type 18 enemy matches neither branch and is not revealed here.
        const int type = enemy->getType();
        if (type == kFollower)
            moves::reveal(*enemy);
        else if (type == kStanding || (type == kLying && enemy->getRotation() != 0.0f))
            moves::revealStill(*enemy, 0.1f);
    }
    return 0.0f;
}

float GameLayer_Stage26::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    const int type = lead->getType();
    if (type == kScreamer)
        return moves::cutInFreeze(*this, kScreamer);
    if (type == kFollower) {
        moves::chase(*lead);
        return 0.0f;
    }
    // Tested before the sensor check, so a rotated enemy stands up even with a normal sensor. A
    // box 64 high shifts down 32, and the chase follows after half a second.
    if ((type == kLying || type == kStanding) && lead->getRotation() != 0.0f) {
        moves::thunder(*getGameWorld());
        const float height = lead->getBoundingBox().size.height;
        lead->runAction(
            eng::Sequence::create(moves::standUpAction(kGetUpTime, eng::Vec2(0.0f, -height * 0.5f)),
                                  moves::chaseAction(*lead)));
        return 0.0f;
    }
    if (type == kLying && moves::hasNormalSensor(*lead)) {
        lead->goDown();
        moves::KeptEnemies kept = moves::keep({lead});
        // Runs on the container, so kept holds a reference to the enemy for both callbacks. The
        // walk takes one second from the start and the chase begins at two.
        getGameContainer()->runAction(eng::Sequence::create(
            eng::CallFunc::create([kept] {
                kept.front()->runAction(moves::moveToEndAction(*kept.front(), kWalkToEnd));
            }),
            eng::DelayTime::create(kChaseAfter),
            eng::CallFunc::create([kept] { moves::chase(*kept.front()); })));
    }
    return 0.0f;
}
