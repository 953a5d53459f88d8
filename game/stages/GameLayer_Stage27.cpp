/*
 * Plays stage 27 in two steps: the start of the game reveals hidden creatures of three types, and
 * a later release picks a reaction by the type of the first enemy in the list. Of the listed
 * enemies only that first one is acted on. An empty list is handed to the base class. The get-up
 * reactions are action sequences on the enemy itself, so the method returns before they have
 * played.
 */
#include "game/stages/GameLayer_Stage27.h"

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kLying = 3;
constexpr int kBig = 14;
constexpr int kScreamer = 17;
constexpr int kStanding = 19;
constexpr float kGetUpTime = 0.5f;
}  // namespace

float GameLayer_Stage27::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::eligibleHiddenEnemies(world)) {
        const int type = enemy->getType();
        // The big one keeps its walk animation after the reveal; the other two types have theirs
        // stopped after 0.1 seconds.
        if (type == kBig)
            moves::reveal(*enemy);
        else if (type == kLying || type == kStanding)
            moves::revealStill(*enemy, 0.1f);
    }
    return 0.0f;
}

float GameLayer_Stage27::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    const float height = lead->getBoundingBox().size.height;
    switch (static_cast<int>(lead->getType())) {
        case kBig:
            moves::chase(*lead);
            return 0.0f;
        case kScreamer:
            return moves::cutInFreeze(*this, kScreamer);
        case kLying:
            // Only a tilted enemy gets the action, chase included. With a height of 80 it moves 40
            // to the left while turning to 0 in half a second, and the callback waits for both to
            // end.
            if (lead->getRotation() != 0.0f)
                lead->runAction(eng::Sequence::create(
                    moves::standUpAction(kGetUpTime, eng::Vec2(-height * 0.5f, 0.0f)),
                    eng::CallFunc::create([lead] {
                        lead->goDown();
                        moves::chase(*lead);
                    })));
            return 0.0f;
        case kStanding: {
            // Lying on a plain sensor it rolls off sideways, otherwise it sits up.
            const eng::Vec2 by = moves::hasNormalSensor(*lead) ? eng::Vec2(height * 0.5f, 0.0f)
                                                               : eng::Vec2(0.0f, -height * 0.5f);
            lead->runAction(eng::Sequence::create(moves::standUpAction(kGetUpTime, by),
                                                  moves::chaseAction(*lead)));
            return 0.0f;
        }
        default:
            return 0.0f;
    }
}
