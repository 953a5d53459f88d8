/*
 * Combines the moves of stage_moves into door fades and enemy scares. Work that has to wait is
 * queued on a runner node and holds references to what it touches, while the rest acts during the
 * call. Exit doors and trap doors come from one list of the world, so the loops pick them out by
 * type.
 */
#include "game/stages/StageReactions.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/play/GameLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/stages/StageMoves.h"
#include "game/world/GameWorldNode.h"

namespace stage_reactions {

namespace moves = stage_moves;

namespace {
constexpr float kShakerWait = 0.5f;
constexpr float kSlideDownAfter = 0.3f;
constexpr float kSlideDownTime = 0.5f;
constexpr float kSlideDown = 60.0f;
}  // namespace

void showExitDoors(GameWorldNode& world) {
    for (GoalSprite* door : world.getGoalObjects())
        if (door->getType() == TerrainSprite::TypeGoal)
            door->show();
}

void hideTrapDoorsLater(eng::Node& runner, GameWorldNode& world) {
    eng::RefPtr<GameWorldNode> kept(&world);
    // Holding the world keeps it alive through the delay. The doors are looked up when the delay
    // ends, so the list is the one of that moment.
    moves::after(runner, kTrapDoorFadeAfter, [kept] {
        for (GoalSprite* door : kept->getGoalObjects())
            if (door->getType() == TerrainSprite::TypeTrapDoor)
                door->hide();
    });
}

void hideTrapDoorLater(eng::Node& runner, GoalSprite& door) {
    eng::RefPtr<GoalSprite> kept(&door);
    moves::after(runner, kTrapDoorFadeAfter, [kept] { kept->hide(); });
}

void shakeThenFall(EnemySprite& shaker) {
    // The endless rattle has to end first, or it would run on beside the short shake.
    shaker.stopAllActions();
    moves::timedShaker(shaker, kShakerWait);
}

float thunderThenSlideDown(eng::Node& runner, GameWorldNode& world,
                           const std::vector<EnemySprite*>& enemies) {
    moves::thunder(world);
    moves::afterForEach(runner, kSlideDownAfter, enemies, [](EnemySprite& enemy) {
        enemy.goDown();
        enemy.runAction(eng::MoveBy::create(kSlideDownTime, eng::Vec2(0.0f, -kSlideDown)));
    });
    // Only the delay is returned; the slide itself ends 0.5 s later, at 0.8 s.
    return kSlideDownAfter;
}

float cutInWhileWalking(GameLayer& layer, int n, const std::vector<EnemySprite*>& enemies) {
    CutInLayer* cutIn = layer.getCutInLayer();
    // Without a cut-in layer the length is 0, yet the enemies still walk.
    const float length = cutIn ? cutIn->showEnemy(n) : 0.0f;
    for (EnemySprite* enemy : enemies) enemy->goDown();
    return length;
}

}  // namespace stage_reactions
