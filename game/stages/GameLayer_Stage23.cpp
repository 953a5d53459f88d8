/*
 * Brings out four types at the start, two of them held still, and answers later releases by the
 * first enemy's type. The scream branch ties four things to one cut-in length: the enemies' pause,
 * the player's freeze, the reveal of the released enemies and the returned hold. Shakers and
 * followers instead return zero and finish through timed actions. An empty release plays the fast
 * mob cut-in.
 */
#include "game/stages/GameLayer_Stage23.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/stages/StageReactions.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;
namespace reactions = stage_reactions;

namespace {
constexpr int kLying = 3;
constexpr int kShaker = 4;
constexpr int kLyingStill = 18;
constexpr int kThunderer = 21;
constexpr int kFollower = 22;
constexpr int kScreamer = 23;
constexpr float kShakerWait = 1.5f;
constexpr float kLyingStillScare = 0.1f;
constexpr float kFollowAgainAfter = 0.1f;
}  // namespace

float GameLayer_Stage23::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kFollower, kLying}))
        moves::reveal(*enemy);
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kLyingStill, kShaker}))
        moves::revealStill(*enemy, 0.1f);
    return 0.0f;
}

void GameLayer_Stage23::playerDidOpenTrapDoor(GoalSprite* goal) {
    // Only the used door fades, and a null one is skipped because the helper needs an object.
    if (goal)
        reactions::hideTrapDoorLater(*this, *goal);
}

float GameLayer_Stage23::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty()) {
        CutInLayer* cutIn = getCutInLayer();
        return cutIn ? cutIn->showMob_SuperFast(true) : 0.0f;
    }
    GameWorldNode* world = getGameWorld();
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kShaker:
            // Harm stays off while the shaker rattles and drops; the callback at the end of the
            // sequence must switch it on again, or this enemy would stay harmless.
            lead->setShouldHarmPlayer(false);
            lead->runAction(moves::shortShakeAction());
            // Runs beside the shake started above, with its 1.5 seconds counted from the scare.
            // The drop comes next, and blood, harm and chase follow once it has ended.
            lead->runAction(eng::Sequence::create(eng::DelayTime::create(kShakerWait),
                                                  moves::dropAction(*lead),
                                                  eng::CallFunc::create([lead] {
                                                      moves::playBlood();
                                                      lead->setShouldHarmPlayer(true);
                                                      moves::chase(*lead);
                                                  })));
            return 0.0f;
        case kScreamer: {
            // The pause needs the matching resume below. If there is no cut-in layer, length is
            // zero and the resume and reveal are scheduled without a wait.
            world->pauseAllEnemy();
            CutInLayer* cutIn = getCutInLayer();
            const float length = cutIn ? cutIn->showEnemy(kScreamer) : 0.0f;
            getPlayer()->freeze(length);
            moves::after(*this, length, [world] { world->resumeAllEnemy(); });
            moves::afterForEach(*this, length, enemies,
                                [](EnemySprite& enemy) { moves::reveal(enemy); });
            return length;
        }
        case kLyingStill:
            // No move is started; the release is just held for a tenth of a second.
            return kLyingStillScare;
        case kFollower:
            // They lose the player for a moment, then take up the chase again.
            for (EnemySprite* enemy : enemies) enemy->setShouldFollowPlayer(false);
            // Undoes the loop above after 0.1 seconds. Both go through the whole list, so no
            // follower is left with following switched off.
            moves::afterForEach(*this, kFollowAgainAfter, enemies,
                                [](EnemySprite& enemy) { moves::chase(enemy); });
            return 0.0f;
        case kThunderer:
            moves::thunder(*world);
            return 0.0f;
        default:
            return 0.0f;
    }
}
