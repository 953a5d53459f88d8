/*
 * Stage 29 poses a few hidden types at the start and then answers each release by the type of the
 * first enemy in the list. Shakers use only that first enemy, while the group reactions loop over
 * the list or pass it on to shared helpers. Follow-ups that must happen later are queued on this
 * layer or on the game container, not on the enemies. An empty list gives 0 and does nothing.
 */
#include "game/stages/GameLayer_Stage29.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/Sensor.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kFace = 2;
constexpr int kLying = 3;
constexpr int kShaker = 4;
constexpr int kAttacker = 8;
constexpr int kPopUp = 15;
constexpr int kTwoSensors = 16;
constexpr int kSitter = 17;
constexpr int kStanding = 19;
constexpr int kCrawler = 20;
constexpr int kFollower = 22;
constexpr float kLieStill = 0.01f;
constexpr float kFollowerScare = 0.2f;
constexpr float kSitterScare = 0.3f;
constexpr float kSlideTime = 1.0f;
constexpr float kSlide = -64.0f;
constexpr float kTurnTime = 0.1f;
constexpr float kWalkToSensor = 1.0f;
constexpr float kPopInStart = 0.1f;
}  // namespace

float GameLayer_Stage29::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::eligibleHiddenEnemies(world)) {
        const int type = enemy->getType();
        // Eligible enemies of other types stay hidden until their release.
        if (type == kFace || type == kLying || type == kStanding)
            moves::revealStill(*enemy, kLieStill);
        else if (type == kShaker)
            moves::startShaking(*enemy);
    }
    return 0.0f;
}

float GameLayer_Stage29::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return 0.0f;
    GameWorldNode& world = *getGameWorld();
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kCrawler:
            return reactions::thunderThenSlideDown(*this, world, enemies);
        // Unlike the face above, which flashes and returns 0, the follower reports 0.2 seconds.
        case kFace:
            moves::thunder(world);
            return 0.0f;
        case kShaker:
            reactions::shakeThenFall(*lead);
            return 0.0f;
        case kAttacker:
            return reactions::cutInWhileWalking(*this, kAttacker, enemies);
        case kFollower:
            moves::thunder(world);
            return kFollowerScare;
        case kSitter:
            for (EnemySprite* enemy : enemies) enemy->goDown();
            return kSitterScare;
        case kTwoSensors:
            // Its first sensor only startles it; its second one sets it on the player.
            if (lead->getSensorSub()) {
                // With a second sensor still set, the group turns down after a flash and the chase
                // is switched off explicitly.
                moves::thunder(world);
                for (EnemySprite* enemy : enemies) {
                    enemy->goDown();
                    enemy->setShouldFollowPlayer(false);
                }
            } else {
                for (EnemySprite* enemy : enemies) {
                    enemy->goDown();
                    // Slides 64 down in one second and only then starts to chase; swapping the two
                    // steps would set the chase going during the slide.
                    enemy->runAction(eng::Sequence::create(
                        eng::MoveBy::create(kSlideTime, eng::Vec2(0.0f, kSlide)),
                        moves::chaseAction(*enemy)));
                }
                // Both follow-ups are timed to the end of the slide, one second from now. The
                // helper keeps its own references to the enemies during that wait, and running on
                // the layer means that stopping an enemy's actions does not cancel them.
                moves::afterForEach(*this, kSlideTime, enemies,
                                    [](EnemySprite& enemy) { enemy.goDown(); });
                GameWorldNode* flashed = &world;
                moves::after(*this, kSlideTime, [flashed] { moves::thunder(*flashed); });
            }
            return 0.0f;
        case kStanding:
            for (EnemySprite* enemy : enemies) {
                enemy->goDown();
                const Sensor* sensor = enemy->getSensor();
                eng::FiniteTimeAction* turn = eng::RotateTo::create(kTurnTime, 0.0f);
                // With a sensor the enemy straightens in 0.1 seconds and then takes one second to
                // reach the sensor's centre, 1.1 in all. Without one there is no target, so it
                // only straightens.
                enemy->runAction(
                    sensor ? eng::Sequence::create(
                                 turn, eng::MoveTo::create(kWalkToSensor, sensor->getCenter()))
                           : turn);
            }
            return 0.0f;
        case kPopUp:
            // Enemies beyond the number of entries in the delay table take no part in the loop.
            moves::popInLoop(*getGameContainer(), enemies, kPopInStart, moves::kPopInUpTime,
                             moves::kPopInDownTime, moves::kPopInFirstDelays);
            return 0.0f;
        default:
            return 0.0f;
    }
}
