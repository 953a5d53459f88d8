/*
 * Shows some type 19 enemies at the start and reacts to releases and trap doors. An empty release
 * pauses the enemies for a cut-in and wakes them when its length has passed; otherwise the first
 * enemy's type decides. Both ways a type 19 enemy can come out end in the same chase callback. A
 * used trap door hides the trap doors and shows the exits.
 */
#include "game/stages/GameLayer_Stage21.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr int kFlash = 22;
// Selects the cut-in for an empty release; it shares its number with kFlash, which is matched
// against enemy types.
constexpr int kEmptyCutIn = 22;
constexpr float kLyingScare = 0.3f;
constexpr float kWalkToEndAfter = 0.6f;
constexpr float kWalkToEnd = 0.5f;
constexpr float kGetUpTime = 0.5f;
}  // namespace

float GameLayer_Stage21::beginOfGame() {
    for (EnemySprite* enemy :
         moves::hiddenOfTypes(*getGameWorld(), {kStanding}, moves::SensorRule::Normal))
        moves::revealStill(*enemy, 0.1f);
    return 0.0f;
}

// The door itself is ignored, because the effect covers the whole world whichever one was used.
void GameLayer_Stage21::playerDidOpenTrapDoor(GoalSprite*) {
    reactions::hideTrapDoorsLater(*this, *getGameWorld());
    reactions::showExitDoors(*getGameWorld());
}

float GameLayer_Stage21::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    GameWorldNode* world = getGameWorld();
    if (enemies.empty()) {
        world->pauseAllEnemy();
        CutInLayer* cutIn = getCutInLayer();
        const float length = cutIn ? cutIn->showEnemy(kEmptyCutIn) : 0.0f;
        getPlayer()->freeze(length);
        // The pause, the freeze and the returned hold share this length. Without this callback the
        // enemies paused above would not be woken here.
        moves::after(*this, length, [world] { world->resumeAllEnemy(); });
        return length;
    }
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kStanding: {
            eng::FiniteTimeAction* comeOut = nullptr;
            // Enemies with a normal sensor were already shown by beginOfGame, so they get up on
            // the spot; the others wait 0.6 seconds and take 0.5 to reach their end point.
            if (moves::hasNormalSensor(*lead)) {
                moves::thunder(*world);
                lead->setShouldFollowPlayer(false);
                const float height = lead->getBoundingBox().size.height;
                comeOut = moves::standUpAction(kGetUpTime, eng::Vec2(height * 0.5f, 0.0f));
            } else {
                comeOut = eng::Sequence::create(eng::DelayTime::create(kWalkToEndAfter),
                                                moves::moveToEndAction(*lead, kWalkToEnd));
            }
            // Chasing starts when comeOut finishes: after 0.5 seconds for the stand-up, or 1.1 for
            // the walk.
            lead->runAction(eng::Sequence::create(comeOut, eng::CallFunc::create([lead] {
                                                      moves::chase(*lead);
                                                      lead->goDown();
                                                  })));
            return 0.0f;
        }
        case kFlash:
            // Everything holds its breath for one step.
            world->pauseAllEnemy();
            // Resuming is put off to the next step, since doing it here would undo the pause
            // before a step had passed.
            moves::onNextStep(*this, [world] { world->resumeAllEnemy(); });
            getPlayer()->freeze(0.0f);
            return 0.0f;
        case kLying:
            moves::thunder(*world);
            return kLyingScare;
        default:
            return 0.0f;
    }
}
