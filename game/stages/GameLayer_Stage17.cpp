/*
 * Prepares four kinds of object at the start and gives each of four enemy kinds its own way into a
 * chase when it scares the player. Only the first enemy of the group acts. The screamer alone
 * holds the player, for the length of its cut-in; the other kinds return 0 and leave the player
 * free to move.
 */
#include "game/stages/GameLayer_Stage17.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kLying = 3;
constexpr int kShaker = 4;
constexpr int kCrawler = 10;
constexpr int kStanding = 13;
constexpr int kScreamer = 19;
constexpr float kHandsHold = 0.3f;
constexpr float kWalkToEnd = 1.0f;
}  // namespace

float GameLayer_Stage17::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    // This kind is looked up under the Normal sensor rule; the two lookups below use the default
    // one.
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kLying}, moves::SensorRule::Normal))
        moves::revealStill(*enemy, 0.1f);
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kStanding})) enemy->appear(0.1f);
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kShaker})) moves::startShaking(*enemy);
    for (HandsSprite* hands : world.getHandsObjects()) hands->setSlowEffect(kHandsHold);
    return 0.0f;
}

float GameLayer_Stage17::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kLying: {
            // The shift is half the creature's width: a box 80 wide moves 40 to the right in 0.5
            // s, and then the chase starts.
            const float width = lead->getBoundingBox().size.width;
            lead->runAction(
                eng::Sequence::create(moves::standUpAction(0.5f, eng::Vec2(width * 0.5f, 0.0f)),
                                      moves::chaseAction(*lead)));
            return 0.0f;
        }
        case kShaker: {
            // The callback runs on a later step, so it keeps its own hold on the enemy; the
            // caller's vector may be gone by then.
            moves::KeptEnemies kept = moves::keep({lead});
            moves::onNextStep(
                *this, [kept] { moves::shakerDrop(*kept.front(), moves::AfterDrop::Chase); });
            return 0.0f;
        }
        case kScreamer: {
            CutInLayer* cutIn = getCutInLayer();
            // The same length delays the enemy, freezes the player and is returned. A cut-in of 2
            // s has the enemy walking from 2 s to 3 s and chasing from 3 s, so the player can move
            // again as the walk begins. With no cut-in layer the walk starts at once.
            const float length = cutIn ? cutIn->showEnemy(kScreamer) : 0.0f;
            lead->runAction(eng::Sequence::create(eng::DelayTime::create(length),
                                                  moves::moveToEndAction(*lead, kWalkToEnd),
                                                  moves::chaseAction(*lead)));
            getPlayer()->freeze(length);
            return length;
        }
        case kCrawler:
            // The same walk and chase as the screamer, but with no cut-in before it: the chase
            // begins after 1 s, and the player is never frozen.
            lead->runAction(eng::Sequence::create(moves::moveToEndAction(*lead, kWalkToEnd),
                                                  moves::chaseAction(*lead)));
            return 0.0f;
        default:
            return 0.0f;
    }
}
