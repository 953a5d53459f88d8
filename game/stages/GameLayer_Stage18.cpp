/*
 * Picks what a release of enemies does from the type of the first one in the list. Mobs are
 * revealed and sent left, and chase once that walk ends; type 15 goes to a pop-in loop run on the
 * game container. An empty list is left to the base class. The other cases return zero, so the
 * release is not held back by the moves.
 */
#include "game/stages/GameLayer_Stage18.h"

#include <array>

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"

namespace moves = stage_moves;

namespace {
constexpr int kPopUp = 15;
constexpr float kFileOffAfter = 0.1f;
constexpr float kFileOffTime = 4.8f;
constexpr float kFileOff = -192.0f;
constexpr float kPopInStart = 0.5f;
constexpr float kPopInUpDown = 2.0f;
constexpr std::array<float, 3> kPopInRows{0.0f, 2.0f, 0.0f};
}  // namespace

float GameLayer_Stage18::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    switch (static_cast<int>(enemies.front()->getType())) {
        case EnemySprite::TypeMob:
            // The mobs show themselves at once and walk off in a file before they chase.
            moves::afterForEach(*this, kFileOffAfter, enemies, [](EnemySprite& mob) {
                mob.appear(0.1f);
                mob.goDown();
                // Following stays off until the closing chaseAction: the chase starts 4.9 seconds
                // after the scare, 0.1 of wait plus 4.8 of walking 192 units left.
                mob.setShouldFollowPlayer(false);
                mob.runAction(eng::Sequence::create(
                    eng::MoveBy::create(kFileOffTime, eng::Vec2(kFileOff, 0.0f)),
                    moves::chaseAction(mob)));
            });
            return 0.0f;
        case kPopUp:
            moves::popInLoop(*getGameContainer(), enemies, kPopInStart, kPopInUpDown, kPopInUpDown,
                             kPopInRows);
            return 0.0f;
        default:
            return 0.0f;
    }
}
