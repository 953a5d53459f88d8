/*
 * Stage 28 reveals part of its hidden creatures at the start, each type in its own pose, and
 * answers a release by the type of the first enemy in the list. Some answers move only that first
 * enemy, others the whole list, so the list is assumed to be of one kind. An empty list gives 0
 * without asking the base class.
 */
#include "game/stages/GameLayer_Stage28.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/Sensor.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kShaker = 4;
constexpr int kAttacker = 8;
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr int kCrawler = 20;
constexpr int kWaking = 23;
constexpr float kLieStill = 0.01f;
constexpr float kGetUpTime = 0.5f;
constexpr float kWalkOffTime = 1.5f;
constexpr float kRiseTime = 0.2f;
constexpr float kRise = 10.0f;
constexpr float kAttackerScare = 0.2f;
constexpr float kTurnTime = 0.1f;
constexpr float kStepTime = 0.3f;
constexpr float kStep = 20.0f;
constexpr float kStandingScare = 0.1f;

// An enemy without a sensor counts as not from a locker.
bool fromLocker(const EnemySprite& enemy) {
    const Sensor* sensor = enemy.getSensor();
    return sensor && sensor->getType() == Sensor::SensorLock2;
}

// Brings out the whole list with a 0.1 second appearance; it does not switch the chase on.
void comeOut(const std::vector<EnemySprite*>& enemies) {
    for (EnemySprite* enemy : enemies) {
        enemy->goDown();
        enemy->appear(0.1f);
    }
}
}  // namespace

float GameLayer_Stage28::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::eligibleHiddenEnemies(world)) {
        switch (static_cast<int>(enemy->getType())) {
            case kAttacker:
                moves::revealAttacking(*enemy, 0.1f);
                break;
            case kStanding:
                moves::revealStill(*enemy, kLieStill);
                break;
            case kLying:
                // Being eligible also covers having no sensor at all, so this narrower check keeps
                // lying ones without a plain sensor hidden for now.
                if (moves::hasNormalSensor(*enemy))
                    moves::revealStill(*enemy, kLieStill);
                break;
            case kShaker:
                moves::startShaking(*enemy);
                break;
            default:
                break;
        }
    }
    return 0.0f;
}

float GameLayer_Stage28::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return 0.0f;
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kShaker:
            reactions::shakeThenFall(*lead);
            return 0.0f;
        case kWaking:
            comeOut(enemies);
            return 0.0f;
        case kLying:
            if (fromLocker(*lead))
                return 0.0f;
            if (enemies.size() == 1) {
                // Alone, it gets up and walks off; a crowd only comes out.
                const eng::Size size = lead->getBoundingBox().size;
                // With a box 60 wide and 80 high it moves down 40 in 0.5 seconds, starts to chase,
                // then drifts 20 to the right over 1.5 seconds. The chase step takes no time, so
                // the drift runs while the chase is already on.
                lead->runAction(eng::Sequence::create(
                    moves::standUpAction(kGetUpTime, eng::Vec2(0.0f, -size.height * 0.5f)),
                    moves::chaseAction(*lead),
                    eng::MoveBy::create(kWalkOffTime, eng::Vec2(size.width / 3.0f, 0.0f))));
            } else {
                comeOut(enemies);
            }
            return 0.0f;
        case kCrawler:
            return reactions::cutInWhileWalking(*this, kCrawler, enemies);
        case kAttacker:
            moves::thunder(*getGameWorld());
            for (EnemySprite* enemy : enemies) {
                // Clears what the reveal left running, such as a pending showAttack. It has to
                // come before the rise is added, or it would cancel that too.
                enemy->stopAllActions();
                enemy->goUp();
                enemy->runAction(eng::MoveBy::create(kRiseTime, eng::Vec2(0.0f, kRise)));
            }
            // Equals the rise time, so the returned time covers the whole rise.
            return kAttackerScare;
        case kStanding:
            if (fromLocker(*lead))
                return 0.0f;
            for (EnemySprite* enemy : enemies) {
                enemy->goUp();
                // The turn to upright and the step to the right take 0.1 + 0.3 = 0.4 seconds,
                // longer than the 0.1 returned below.
                enemy->runAction(
                    eng::Sequence::create(eng::RotateTo::create(kTurnTime, 0.0f),
                                          eng::MoveBy::create(kStepTime, eng::Vec2(kStep, 0.0f))));
            }
            return kStandingScare;
        default:
            return 0.0f;
    }
}
