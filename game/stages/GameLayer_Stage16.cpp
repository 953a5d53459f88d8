/*
 * Removes the delays around an enemy release, reveals the lying creatures and strengthens the
 * hands at the start, and answers scares by the first enemy's type. A lying creature gets up and
 * then chases, alone of its group, while pop-ups loop as a whole group on the container. No
 * reaction to a group freezes the player, and each returns 0.
 */
#include "game/stages/GameLayer_Stage16.h"

#include <array>

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace moves = stage_moves;

namespace {
constexpr int kLying = 3;
constexpr int kPopUp = 15;
constexpr float kHandsHold = 0.3f;
constexpr float kPopInStart = 0.5f;
constexpr float kPopInUpDown = 3.0f;
// The middle delay equals kPopInUpDown, half of the 6 s that one rise and one fall take together,
// which sets the middle row against the outer two. A change to one value needs the same change to
// the other.
constexpr std::array<float, 3> kPopInRows{0.0f, 3.0f, 0.0f};
}  // namespace

// This override and the next replace the base class's delays; dropping either would bring that
// delay back.
float GameLayer_Stage16::delayBeginForEnemyAppear(const std::vector<EnemySprite*>&) {
    return 0.0f;
}

float GameLayer_Stage16::delayBetweenEnemyAppear(const std::vector<EnemySprite*>&) {
    return 0.0f;
}

float GameLayer_Stage16::beginOfGame() {
    GameWorldNode& world = *getGameWorld();
    for (EnemySprite* enemy : moves::hiddenOfTypes(world, {kLying}, moves::SensorRule::Normal))
        moves::reveal(*enemy);
    for (HandsSprite* hands : world.getHandsObjects()) hands->setSlowEffect(kHandsHold);
    return 0.0f;
}

float GameLayer_Stage16::playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) {
    if (enemies.empty())
        return GameLayer::playerShouldScareEnemy(enemies);
    EnemySprite* lead = enemies.front();
    switch (static_cast<int>(lead->getType())) {
        case kLying: {
            // The box supplies both the test, which uses its top edge, and the distance: a box 60
            // wide rolls by (-60, 0).
            const eng::Rect box = lead->getBoundingBox();
            // Lying above the player it gets up towards him; otherwise it rolls off leftwards.
            eng::FiniteTimeAction* standUp =
                box.getMaxY() > getPlayer()->getPositionY()
                    ? moves::standUpAction(0.5f, eng::Vec2(0.0f, box.size.height * 0.5f))
                    : moves::standUpAction(0.75f, eng::Vec2(-box.size.width, 0.0f));
            // Both steps sit in one sequence, so the chase can't begin before the creature has
            // finished getting up.
            lead->runAction(eng::Sequence::create(standUp, moves::chaseAction(*lead)));
            return 0.0f;
        }
        case kPopUp:
            // The same 3 s serves as the up time and the down time.
            moves::popInLoop(*getGameContainer(), enemies, kPopInStart, kPopInUpDown, kPopInUpDown,
                             kPopInRows);
            return 0.0f;
        default:
            return 0.0f;
    }
}
