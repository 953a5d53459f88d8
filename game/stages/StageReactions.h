#pragma once

// Reactions that several stages of the second half share, built from the moves of
// StageMoves.h: what becomes of the doors after the player has walked through a trap door,
// the shaker that rattles before it falls, and the scares of the last stages that show a
// cut-in while the player keeps walking.

#include <vector>

class EnemySprite;
class GameLayer;
class GoalSprite;
class GameWorldNode;

namespace eng {
class Node;
}

namespace stage_reactions {

// Seconds after the player has walked through a trap door before trap doors fade away.
inline constexpr float kTrapDoorFadeAfter = 1.5f;

// Every exit door of the world fades in (only one that is hidden does anything).
void showExitDoors(GameWorldNode& world);
// On the runner, after kTrapDoorFadeAfter, every trap door of the world fades out.
void hideTrapDoorsLater(eng::Node& runner, GameWorldNode& world);
// On the runner, after kTrapDoorFadeAfter, the trap door fades out.
void hideTrapDoorLater(eng::Node& runner, GoalSprite& door);

// The shaker stops rattling on the spot and rattles once more, harmless, for half a second
// before it falls and bleeds.
void shakeThenFall(EnemySprite& shaker);

// A thunder flash; 0.3 s later, on the runner, each enemy walks down and slides 60 points
// down. Returns 0.3.
float thunderThenSlideDown(eng::Node& runner, GameWorldNode& world,
                           const std::vector<EnemySprite*>& enemies);
// showEnemy(n) while the player keeps walking; each enemy walks down. Returns the cut-in's
// length.
float cutInWhileWalking(GameLayer& layer, int n, const std::vector<EnemySprite*>& enemies);

}  // namespace stage_reactions
