/*
 * Reveals the type 13 enemies at the start and plays a different scene for each kind that leads a
 * scare. The longest is the mirror scene, a timed sequence on this layer whose steps add up to the
 * time the player is frozen. Only the first enemy of the group takes part.
 */
#include "game/stages/GameLayer_Stage12.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr float kWalkToEnd = 1.0f;
// The mirror scene: the reflection, a second of it, the long mirror cut-in, then the shaker.
constexpr float kMirrorBeforeCutIn = 1.0f;
// The sequence waits for this constant and doesn't ask the cut-in how long it runs, so a cut-in of
// another length needs a new value here.
constexpr float kMirrorCutInLength = 3.65f;
// 1.0 + 3.65 = 4.65 s, used for both the freeze and the returned value, so the player is held
// until the shaker's turn.
constexpr float kMirrorSceneLength = kMirrorBeforeCutIn + kMirrorCutInLength;
constexpr float kShakerWait = 1.5f;
constexpr float kCrawlerScare = 0.3f;
}  // namespace

float GameLayer_Stage12::beginOfGame() {
    for (EnemySprite* enemy : moves::hiddenOfTypes(*getGameWorld(), {13})) moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage12::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case 3:
            // Following is switched off before the walk and the chase is queued behind it, so the
            // enemy reaches its end point before it goes after the player.
            lead->setShouldFollowPlayer(false);
            lead->runAction(eng::Sequence::create(moves::moveToEndAction(*lead, kWalkToEnd),
                                                  moves::chaseAction(*lead)));
            return kWalkToEnd;
        case 4: {
            GameWorldNode* world = getGameWorld();
            PlayerSprite* player = getPlayer();
            // The last callback needs the enemy 4.65 s from now, long after the caller's vector
            // may be gone, so it holds its own copy.
            moves::KeptEnemies kept = moves::keep({lead});
            // At 0 s the player's walk animation stops and the mirrors react, at 1 s the cut-in
            // shows, and at 4.65 s the shaker is started.
            runAction(eng::Sequence::create(
                eng::CallFunc::create([world, player] {
                    moves::stopWalkAnimation(*player);
                    for (MirrorSprite* mirror : world->getMirrorObjects()) mirror->processOnSight();
                }),
                eng::DelayTime::create(kMirrorBeforeCutIn), eng::CallFunc::create([this] {
                    // The layer is looked up when the callback runs. If there is none, only the
                    // picture is skipped; the waits and the freeze keep their length.
                    if (CutInLayer* cutIn = getCutInLayer())
                        cutIn->showMirrorLong();
                }),
                eng::DelayTime::create(kMirrorCutInLength),
                eng::CallFunc::create([kept] { moves::timedShaker(*kept.front(), kShakerWait); })));
            player->freeze(kMirrorSceneLength);
            return kMirrorSceneLength;
        }
        case 10:
            return kCrawlerScare;
        default:
            return 0.0f;
    }
}
