/*
 * Brings chosen enemies out motionless at the start and sets them moving when a release names
 * them. Following is switched off at the reveal, and the scare branches for types 19 and 18 hand
 * the first enemy over to the chase. Blood and hands share one slow effect. Type 23 returns the
 * length of its cut-in freeze as the hold.
 */
#include "game/stages/GameLayer_Stage20.h"

#include "engine/actions/Actions.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/HandsSprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr int kScreamer = 23;
constexpr float kHold = 0.35f;
constexpr float kGetUpAfter = 1.0f;
constexpr float kGetUpTime = 0.5f;
}  // namespace

float GameLayer_Stage20::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::eligibleHiddenEnemies(world)) {
        const int type = enemy->getType();
        // Type 19 is brought out early only with a normal sensor; type 18 needs no such check.
        if ((type == kStanding && moves::hasNormalSensor(*enemy)) || type == kLying) {
            moves::revealStill(*enemy, 0.1f);
            enemy->setShouldFollowPlayer(false);
        }
    }
    for (BloodSprite* blood : world.getBloodObjects()) blood->setSlowEffect(kHold);
    for (HandsSprite* hands : world.getHandsObjects()) hands->setSlowEffect(kHold);
    return 0.0f;
}

float GameLayer_Stage20::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    // Only the heartbeat answers the mob sensor here.
    if (enemies.empty())
        return 0.0f;
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kStanding:
            moves::chase(*lead);
            return 0.0f;
        case kLying: {
            const float height = lead->getBoundingBox().size.height;
            // The steps run in order, so the chase starts after 1.5 seconds. The shift is two
            // thirds of the height: a box 60 high moves down 40.
            lead->runAction(eng::Sequence::create(
                eng::DelayTime::create(kGetUpAfter),
                moves::standUpAction(kGetUpTime, eng::Vec2(0.0f, -height / 1.5f)),
                moves::chaseAction(*lead)));
            return 0.0f;
        }
        case kScreamer:
            return moves::cutInFreeze(*this, kScreamer);
        default:
            return 0.0f;
    }
}
