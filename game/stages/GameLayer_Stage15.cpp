/*
 * Tunes the patrolling big enemies and reveals the lying ones at the start, then moves a whole
 * group when it scares the player. Pop-ups are handed to a shared loop run on the container, while
 * lying creatures each get a move chosen by their own rotation. Neither reaction freezes the
 * player, and both return 0.
 */
#include "game/stages/GameLayer_Stage15.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kBig = 6;
constexpr int kPopUp = 15;
constexpr float kPopInStart = 0.1f;
}  // namespace

float GameLayer_Stage15::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::appearedOfType(world, kBig)) {
        MoveEntity* agent = enemy->getEntity();
        // Squared again: 256 is 16 units, twice the slow radius set below.
        agent->getComp()->setWaypointSeekDistSq(256.0f);
        agent->getComp()->setSlowRadius(8.0f);
        agent->setDelayWhenChangePath(0.5f);
    }
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {3}, moves::SensorRule::Normal))
        moves::reveal(*enemy);
    return 0.0f;
}

float GameLayer_Stage15::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    const int type = enemies.front()->getType();
    if (type == kPopUp) {
        // The complete group goes to the loop, with a start of 0.1 s and the shared timings from
        // stage_moves, so a change to those constants changes this stage too.
        moves::popInLoop(*getGameContainer(), enemies, kPopInStart, moves::kPopInUpTime,
                         moves::kPopInDownTime, moves::kPopInFirstDelays);
        return 0.0f;
    }
    if (type != 3)
        return 0.0f;
    // Each rolls off its bed the way it lies: sideways ones up or down towards the player,
    // the others to the right.
    const float playerY = getPlayer()->getPositionY();
    for (EnemySprite* enemy : enemies) {
        // The rotation has to be read before the next line clears it, as its sign picks the
        // direction of the roll.
        const float lying = enemy->getRotation();
        enemy->setRotation(0.0f);
        if (lying < 0.0f) {
            // An enemy at y 300 with the player at 250 moves 26 down; one level with the player or
            // lower moves 26 up.
            const float dy = enemy->getPositionY() > playerY ? -26.0f : 26.0f;
            enemy->runAction(eng::MoveBy::create(0.8f, eng::Vec2(0.0f, dy)));
        } else if (lying > 0.0f) {
            // A positive rotation gives 64 to the right in 1.2 s. A rotation of exactly 0 matches
            // neither branch, so that enemy is only left upright.
            enemy->runAction(eng::MoveBy::create(1.2f, eng::Vec2(64.0f, 0.0f)));
        }
    }
    return 0.0f;
}
