/*
 * Strengthens part of the blood at the start, then answers each release by the type of the first
 * enemy. The value returned is how long the release is held back, so the cut-in, the player's
 * freeze and the shaker's start share one length. Type 18 enemies are handled as a group, while
 * the shaker branch moves the first enemy alone. An empty list is left to the base class.
 */
#include "game/stages/GameLayer_Stage19.h"

#include "engine/actions/Actions.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kShaker = 4;
constexpr int kLying = 18;
constexpr int kStanding = 19;
constexpr float kBloodHold = 0.15f;
constexpr float kStandingScare = 0.3f;
constexpr float kShakerWait = 1.5f;
constexpr float kLieStill = 0.01f;
constexpr float kGetUpAfter = 2.5f;
constexpr float kGetUpTime = 0.5f;
constexpr float kLyingScare = 1.5f;
}  // namespace

float GameLayer_Stage19::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    const eng::Size size = world.getContentSize();
    for (BloodSprite* blood : world.getBloodObjects()) {
        const eng::Vec2 p = blood->getPosition();
        // Both tests must pass: in a world of 480 by 320, blood at (300, 100) is slowed harder,
        // while blood at (300, 160) keeps its setting because the comparison is strict.
        if (p.x > size.width * 0.5f && p.y < size.height * 0.5f)
            blood->setSlowEffect(kBloodHold);
    }
    return 0.0f;
}

float GameLayer_Stage19::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kStanding:
            moves::thunder(*getGameWorld());
            return kStandingScare;
        case kShaker: {
            // The mirror shows the one behind the player; it comes out when the cut-in ends.
            CutInLayer* cutIn = getCutInLayer();
            // With no cut-in layer the length is zero, so the shaker's wait, the freeze and the
            // returned hold all shrink to nothing together.
            const float length = cutIn ? cutIn->showMirrorLong() : 0.0f;
            moves::afterForEach(*this, length, {lead}, [](EnemySprite& shaker) {
                moves::timedShaker(shaker, kShakerWait);
            });
            getPlayer()->freeze(length);
            return length;
        }
        case kLying:
            for (EnemySprite* enemy : enemies) {
                enemy->goDown();
                enemy->runAction(eng::Sequence::create(
                    eng::DelayTime::create(kLieStill),
                    eng::CallFunc::create([enemy] { moves::stopWalkAnimation(*enemy); })));
                // This timer runs beside the short one above. The enemy gets up at 2.5 seconds,
                // one second after the returned 1.5 second hold is over.
                enemy->runAction(eng::Sequence::create(
                    eng::DelayTime::create(kGetUpAfter), eng::CallFunc::create([enemy] {
                        // Height is read when the enemy gets up, not at the scare, so the
                        // half-height shift fits its box at that moment. The chase is called as
                        // the stand-up starts, without waiting for its half second.
                        const float height = enemy->getBoundingBox().size.height;
                        enemy->runAction(
                            moves::standUpAction(kGetUpTime, eng::Vec2(0.0f, -height * 0.5f)));
                        moves::chase(*enemy);
                    })));
            }
            return kLyingScare;
        default:
            return 0.0f;
    }
}
