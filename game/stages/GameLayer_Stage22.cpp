/*
 * Prepares the patrols and blood at the start, then moves released enemies by type and position.
 * An empty release plays a cut-in and reveals the hidden type 20 enemies. For type 19 the first
 * enemy's height in the world picks one route for the whole list: a short leap, or a walk to each
 * enemy's own sensor, both leading into the chase. A used trap door fades alone.
 */
#include "game/stages/GameLayer_Stage22.h"

#include "engine/actions/Actions.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kBig = 14;
constexpr int kStanding = 19;
constexpr int kCrawler = 20;
constexpr float kBloodHold = 0.3f;
constexpr float kLeapTime = 0.5f;
constexpr eng::Vec2 kLeap{-10.0f, -40.0f};
// A sensor centre more than this far below the enemy takes the longer walk.
constexpr float kFarBelow = 70.0f;
constexpr float kFarWalk = 1.0f;
constexpr float kNearWalk = 0.5f;
constexpr float kCrawlDown = -40.0f;
}  // namespace

float GameLayer_Stage22::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kBig, kStanding}))
        moves::revealStill(*enemy, 0.1f);
    // Comes after the reveal loop and goes through the type 14 enemies that have appeared, so
    // their path following is tuned once they are out.
    for (EnemySprite* enemy : moves::appearedOfType(world, kBig)) {
        MoveEntity* agent = enemy->getEntity();
        agent->setDelayWhenChangePath(0.5f);
        agent->setResetVelocWhenChangePath(true);
        // The seek distance is given squared, so 25 means a waypoint counts as reached within 5
        // units.
        agent->getComp()->setWaypointSeekDistSq(25.0f);
        agent->getComp()->setSlowRadius(64.0f);
    }
    for (BloodSprite* blood : world.getBloodObjects()) blood->setSlowEffect(kBloodHold);
    return 0.0f;
}

void GameLayer_Stage22::playerDidOpenTrapDoor(GoalSprite* goal) {
    // A null door is skipped, because the helper takes a reference.
    if (goal)
        reactions::hideTrapDoorLater(*this, *goal);
}

float GameLayer_Stage22::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    GameWorldNode& world = *getGameWorld();
    if (enemies.empty()) {
        // The crawlers show themselves wherever they hide, lockers included.
        CutInLayer* cutIn = getCutInLayer();
        const float length = cutIn ? cutIn->showEnemy(kCrawler) : 0.0f;
        for (EnemySprite* enemy : world.getHideEnemyObjects())
            if (enemy->getType() == kCrawler)
                moves::revealStill(*enemy, 0.1f);
        return length;
    }
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kStanding:
            // Only the first enemy is measured; those behind it take the same branch even if they
            // stand in the other half.
            if (lead->getPositionY() < world.getContentSize().height * 0.5f) {
                moves::thunder(world);
                for (EnemySprite* enemy : enemies) {
                    enemy->setRotation(0.0f);
                    enemy->runAction(eng::Sequence::create(eng::MoveBy::create(kLeapTime, kLeap),
                                                           moves::chaseAction(*enemy)));
                }
            } else {
                for (EnemySprite* enemy : enemies) {
                    enemy->setRotation(0.0f);
                    const Sensor* sensor = enemy->getSensor();
                    // Without a sensor there is no point to walk to, so the enemy chases at once
                    // and the loop moves on before the pointer is used.
                    if (!sensor) {
                        moves::chase(*enemy);
                        continue;
                    }
                    const eng::Vec2 centre = sensor->getCenter();
                    // From a height of 300 the limit is 230: a centre at 200 gives the one second
                    // walk, a centre at 250 the half second one. A gap of exactly 70 still counts
                    // as near, as does a centre above the enemy.
                    const float walk =
                        enemy->getPositionY() - kFarBelow > centre.y ? kFarWalk : kNearWalk;
                    enemy->runAction(eng::Sequence::create(eng::MoveTo::create(walk, centre),
                                                           moves::chaseAction(*enemy)));
                }
            }
            return 0.0f;
        case kCrawler:
            // Each one slides down 40 units in half a second; no chase is started here.
            for (EnemySprite* enemy : enemies)
                enemy->runAction(eng::MoveBy::create(kLeapTime, eng::Vec2(0.0f, kCrawlDown)));
            return 0.0f;
        default:
            return 0.0f;
    }
}
