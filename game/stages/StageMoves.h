#pragma once

// The moves every stage script is built from: which hidden enemies a stage's opening may
// touch, how an enemy is shown before its sensor fires (revealed, lying still, attacking on
// the spot, shaking unseen), and the pieces of a scare (drop, blood, standing up, chasing,
// a cut-in that freezes the player, a thunder flash, the shaker's fall, the pop-in rows).
// A script names these instead of writing its own actions, so that the same move looks and
// lasts the same on every stage.
//
// Timing: unless a move takes a runner node, its actions run on the enemy itself and end
// with it (an enemy that attacks or is stopped loses them). A move that takes a runner (the
// game container or the stage layer) keeps the enemies it acts on alive until it has run.
// "Next step" means the engine's next action step.

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

class EnemySprite;
class GameLayer;
class GameWorldNode;

namespace eng {
class FiniteTimeAction;
class Node;
}  // namespace eng

namespace stage_moves {

// --- who takes part -----------------------------------------------------------------------

// What a stage's opening asks of an enemy's main sensor.
enum class SensorRule {
    // Any kind but the lockers' lock_2 and lock_3, or no sensor at all.
    Eligible,
    // A plain sensor (no "custom"); an enemy without a sensor does not qualify.
    Normal,
};

bool isEligible(const EnemySprite& enemy);
bool hasNormalSensor(const EnemySprite& enemy);
// The world's hidden enemies in list order that meet the rule.
std::vector<EnemySprite*> eligibleHiddenEnemies(const GameWorldNode& world,
                                                SensorRule rule = SensorRule::Eligible);
// The same, of the given kinds only.
std::vector<EnemySprite*> hiddenOfTypes(const GameWorldNode& world,
                                        std::initializer_list<int> types,
                                        SensorRule rule = SensorRule::Eligible);
// The world's appeared enemies of one kind (visible groups start there).
std::vector<EnemySprite*> appearedOfType(const GameWorldNode& world, int type);

// --- showing an enemy before it is released -------------------------------------------------

// Fades in over 0.1 s and walks down on the spot.
void reveal(EnemySprite& enemy);
// Reveal, then after `seconds` the walk animation stops on its current picture (at once for
// 0 or less).
void revealStill(EnemySprite& enemy, float seconds);
// Reveal, then after `seconds` the attack plays for ever where the enemy stands.
void revealAttacking(EnemySprite& enemy, float seconds);
// Stops the action tagged as the walk animation, leaving the picture it shows.
void stopWalkAnimation(eng::Node& sprite);
// Harm off, walking down, shaking left and right for ever; not revealed, so it shakes
// unseen until the world lets it come out.
void startShaking(EnemySprite& enemy);

// --- pieces of a scare ----------------------------------------------------------------------

// 5 points left and back in 0.1 s; the short shake repeats it 14 times (1.5 s of shaking cut
// to whole back-and-forths).
inline constexpr int kShortShakeCount = 14;
inline constexpr float kShakeStep = 0.05f;
inline constexpr float kShakeOffset = 5.0f;
eng::FiniteTimeAction* shortShakeAction();
// Down by half the enemy's height (as it is now) over 0.25 s.
inline constexpr float kDropTime = 0.25f;
eng::FiniteTimeAction* dropAction(const EnemySprite& enemy);
// "SE_Blood1.mp3".
void playBlood();
// Turns upright and moves by `by`, together, over `seconds`.
eng::FiniteTimeAction* standUpAction(float seconds, eng::Vec2 by);
// Moves to the enemy's end position over `seconds`.
eng::FiniteTimeAction* moveToEndAction(const EnemySprite& enemy, float seconds);
// A call of chase(enemy), for the end of a sequence on the enemy.
eng::FiniteTimeAction* chaseAction(EnemySprite& enemy);
// The world has the enemy pursue the player from now on.
void chase(EnemySprite& enemy);
// showEnemy(n) on the play scene's cut-in layer, the player frozen for its length; returns
// that length (0 without a cut-in layer).
float cutInFreeze(GameLayer& layer, int n);
// One 0.5 s flash of the world's thunder.
inline constexpr float kThunderLength = 0.5f;
void thunder(GameWorldNode& world);

// What a fallen shaker does once it has landed.
enum class AfterDrop { Stay, Chase };
// Every action of the enemy stops; it drops, then the blood sound and harm on.
void shakerDrop(EnemySprite& enemy, AfterDrop after = AfterDrop::Stay);
// Appears, walks down, harm off and a short shake; meanwhile, after `wait` seconds, it drops,
// then the blood sound and harm on.
void timedShaker(EnemySprite& enemy, float wait);

// --- timing on a runner node ----------------------------------------------------------------

// Runs `fn` on the runner's next action step.
void onNextStep(eng::Node& runner, std::function<void()> fn);
// Runs `fn` on the runner after `seconds`.
void after(eng::Node& runner, float seconds, std::function<void()> fn);
// Holds the enemies across a delay (a script may take one off the map meanwhile).
using KeptEnemies = std::vector<eng::RefPtr<EnemySprite>>;
KeptEnemies keep(const std::vector<EnemySprite*>& enemies);
// Runs `fn` for each enemy after `seconds` (on the next step for 0); the enemies are kept
// alive until then.
void afterForEach(eng::Node& runner, float seconds, const std::vector<EnemySprite*>& enemies,
                  std::function<void(EnemySprite&)> fn);

// On the runner's next step each enemy pops up out of the floor and, once up, chases.
void spawnUpThenChase(eng::Node& runner, const std::vector<EnemySprite*>& enemies);

// --- pop-in ---------------------------------------------------------------------------------

// The rows of enemies popping in and out of the floor, by place in the released list: the
// first pop up of each comes after this many seconds, so that neighbours alternate.
inline constexpr std::array<float, 21> kPopInFirstDelays{3, 1, 2, 0, 3, 2, 1, 0, 3, 1, 2,
                                                         0, 3, 2, 1, 0, 3, 1, 2, 0, 3};
inline constexpr float kPopInUpTime = 3.0f;
inline constexpr float kPopInDownTime = 3.0f;
// After `startAfter` on the runner, enemy i loops up for upTime and down for downTime with
// firstDelays[i]; enemies past the end of the rows are left alone.
void popInLoop(eng::Node& runner, const std::vector<EnemySprite*>& enemies, float startAfter,
               float upTime, float downTime, std::span<const float> firstDelays);

}  // namespace stage_moves
