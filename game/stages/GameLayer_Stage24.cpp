/*
 * Shows followers, lying enemies and shakers at the start, then reacts to releases by the first
 * enemy's type. Shakers and lying enemies are moved as a whole list through delayed actions, while
 * type 19 acts on the first enemy alone. Those branches return zero, so the release runs alongside
 * them; an empty one is held for the length of the fast mob cut-in. A used trap door hides the
 * trap doors and shows the exits.
 */
#include "game/stages/GameLayer_Stage24.h"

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
constexpr int kShaker = 4;
constexpr int kLying = 18;
constexpr int kScreamer = 19;
constexpr int kFollower = 22;
constexpr float kShakerWait = 1.5f;
constexpr float kSidestepAfter = 0.5f;
constexpr float kSidestepTime = 0.5f;
constexpr float kSidestep = 20.0f;
}  // namespace

float GameLayer_Stage24::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kFollower})) moves::reveal(*enemy);
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kLying, kShaker}))
        moves::revealStill(*enemy, 0.1f);
    return 0.0f;
}

// The argument is unused: the trap doors and exits are looked up in the world, so a null door
// makes no difference.
void GameLayer_Stage24::playerDidOpenTrapDoor(GoalSprite*) {
    reactions::hideTrapDoorsLater(*this, *getGameWorld());
    reactions::showExitDoors(*getGameWorld());
}

float GameLayer_Stage24::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty()) {
        CutInLayer* cutIn = getCutInLayer();
        return cutIn ? cutIn->showMob_SuperFast(true) : 0.0f;
    }
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kShaker:
            // They fall out bleeding but leave the player's harm as the map set it.
            for (EnemySprite* enemy : enemies) {
                moves::reveal(*enemy);
                enemy->runAction(moves::shortShakeAction());
                // The shake and this sequence start together; the drop begins at 1.5 seconds, and
                // blood is played once for each enemy when its own drop ends.
                enemy->runAction(eng::Sequence::create(
                    eng::DelayTime::create(kShakerWait), moves::dropAction(*enemy),
                    eng::CallFunc::create([] { moves::playBlood(); })));
            }
            return 0.0f;
        case kScreamer:
            // The follow flag decides: an enemy already following triggers the cut-in, and one
            // that is not yet following is just set to chase.
            if (lead->getShouldFollowPlayer()) {
                // The scream does not hold the release back: they come out during it.
                CutInLayer* cutIn = getCutInLayer();
                // The cut-in's length goes to the freeze alone, and is zero without a cut-in
                // layer, so the player is then not held for any time.
                getPlayer()->freeze(cutIn ? cutIn->showEnemy(kScreamer) : 0.0f);
            } else {
                moves::chase(*lead);
            }
            return 0.0f;
        case kLying:
            for (EnemySprite* enemy : enemies) {
                enemy->setRotation(0.0f);
                enemy->goDown();
                // The enemy waits half a second, then moves 20 units right in another half, so it
                // is done one second after the scare. No chase is started here.
                enemy->runAction(eng::Sequence::create(
                    eng::DelayTime::create(kSidestepAfter),
                    eng::MoveBy::create(kSidestepTime, eng::Vec2(kSidestep, 0.0f))));
            }
            return 0.0f;
        default:
            return 0.0f;
    }
}
