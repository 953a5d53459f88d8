/*
 * Shared building blocks for the stage scripts: finding hidden enemies by sensor and type, posing
 * them, and building or running the moves of a release. Functions ending in Action only build an
 * action for the caller to run or combine, while the others act at once or queue work on a node.
 * Work queued on a separate runner node holds counted references to its enemies, because they may
 * leave the scene before it fires.
 */
#include "game/stages/StageMoves.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/play/GameLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"

namespace stage_moves {

namespace {

constexpr float kRevealFade = 0.1f;
constexpr const char* kBloodSound = "SE_Blood1.mp3";

bool meets(const EnemySprite& enemy, SensorRule rule) {
    return rule == SensorRule::Normal ? hasNormalSensor(enemy) : isEligible(enemy);
}

// The two moves cancel out, so repeating the pair does not make the enemy drift from its place.
eng::ActionInterval* shakeOnce() {
    return eng::Sequence::create(eng::MoveBy::create(kShakeStep, eng::Vec2(-kShakeOffset, 0.0f)),
                                 eng::MoveBy::create(kShakeStep, eng::Vec2(kShakeOffset, 0.0f)));
}

}  // namespace

// Having no sensor counts as eligible; only the two lock types rule an enemy out.
bool isEligible(const EnemySprite& enemy) {
    const Sensor* sensor = enemy.getSensor();
    return !sensor ||
           (sensor->getType() != Sensor::SensorLock2 && sensor->getType() != Sensor::SensorLock3);
}

// Stricter than isEligible: an enemy without a sensor fails here.
bool hasNormalSensor(const EnemySprite& enemy) {
    const Sensor* sensor = enemy.getSensor();
    return sensor && sensor->getType() == Sensor::SensorNormal;
}

// Returns a separate list, so a caller can reveal enemies in its loop without walking the world's
// own container.
std::vector<EnemySprite*> eligibleHiddenEnemies(const GameWorldNode& world, SensorRule rule) {
    std::vector<EnemySprite*> found;
    for (EnemySprite* enemy : world.getHideEnemyObjects())
        if (meets(*enemy, rule))
            found.push_back(enemy);
    return found;
}

// Sensor rule first, then type; the world's order is kept, and an empty type list finds nothing.
std::vector<EnemySprite*> hiddenOfTypes(const GameWorldNode& world,
                                        std::initializer_list<int> types, SensorRule rule) {
    std::vector<EnemySprite*> found;
    for (EnemySprite* enemy : eligibleHiddenEnemies(world, rule))
        if (std::find(types.begin(), types.end(), static_cast<int>(enemy->getType())) !=
            types.end())
            found.push_back(enemy);
    return found;
}

std::vector<EnemySprite*> appearedOfType(const GameWorldNode& world, int type) {
    std::vector<EnemySprite*> found;
    for (EnemySprite* enemy : world.getAppearedEnemyObjects())
        if (enemy->getType() == type)
            found.push_back(enemy);
    return found;
}

void reveal(EnemySprite& enemy) {
    enemy.appear(kRevealFade);
    enemy.goDown();
}

// The walk animation is left on for the given seconds and then stopped. Zero or less stops it at
// once, without a queued step.
void revealStill(EnemySprite& enemy, float seconds) {
    reveal(enemy);
    if (seconds <= 0.0f) {
        stopWalkAnimation(enemy);
        return;
    }
    enemy.runAction(eng::Sequence::create(
        eng::DelayTime::create(seconds),
        eng::CallFunc::create([target = &enemy] { stopWalkAnimation(*target); })));
}

void revealAttacking(EnemySprite& enemy, float seconds) {
    reveal(enemy);
    enemy.runAction(
        eng::Sequence::create(eng::DelayTime::create(seconds),
                              eng::CallFunc::create([target = &enemy] { target->showAttack(); })));
}

void stopWalkAnimation(eng::Node& sprite) {
    sprite.stopActionByTag(EnemySprite::kWalkAnimationTag);
}

// Runs until the enemy's actions are stopped. Harm is switched off here, and shakerDrop is what
// switches it on again.
void startShaking(EnemySprite& enemy) {
    enemy.setShouldHarmPlayer(false);
    enemy.goDown();
    enemy.runAction(eng::RepeatForever::create(shakeOnce()));
}

eng::FiniteTimeAction* shortShakeAction() {
    return eng::Repeat::create(shakeOnce(), kShortShakeCount);
}

// The distance is fixed when the action is built: a height of 80 gives a drop of 40.
eng::FiniteTimeAction* dropAction(const EnemySprite& enemy) {
    const float height = enemy.getBoundingBox().size.height;
    return eng::MoveBy::create(kDropTime, eng::Vec2(0.0f, -height * 0.5f));
}

void playBlood() {
    SoundManager::getInstance()->playSound(kBloodSound);
}

// Turn and move share one duration, so the enemy is upright just as it arrives.
eng::FiniteTimeAction* standUpAction(float seconds, eng::Vec2 by) {
    return eng::Spawn::create(eng::RotateTo::create(seconds, 0.0f),
                              eng::MoveBy::create(seconds, by));
}

eng::FiniteTimeAction* moveToEndAction(const EnemySprite& enemy, float seconds) {
    return eng::MoveTo::create(seconds, enemy.getEndPosition());
}

// Wraps the chase as an instant step, letting it wait its turn inside a sequence.
eng::FiniteTimeAction* chaseAction(EnemySprite& enemy) {
    return eng::CallFunc::create([target = &enemy] { chase(*target); });
}

void chase(EnemySprite& enemy) {
    enemy.setShouldFollowPlayer(true);
}

// The player is frozen for exactly as long as the cut-in lasts. Without a cut-in layer that length
// is 0, and it is also what the caller gets back.
float cutInFreeze(GameLayer& layer, int n) {
    CutInLayer* cutIn = layer.getCutInLayer();
    const float length = cutIn ? cutIn->showEnemy(n) : 0.0f;
    if (PlayerSprite* player = layer.getPlayer())
        player->freeze(length);
    return length;
}

void thunder(GameWorldNode& world) {
    world.processThunder(kThunderLength);
}

void shakerDrop(EnemySprite& enemy, AfterDrop after) {
    // The endless shake must stop before the drop is added, or it would go on during and after the
    // fall.
    enemy.stopAllActions();
    enemy.runAction(
        eng::Sequence::create(dropAction(enemy), eng::CallFunc::create([target = &enemy, after] {
                                  playBlood();
                                  target->setShouldHarmPlayer(true);
                                  if (after == AfterDrop::Chase)
                                      chase(*target);
                              })));
}

void timedShaker(EnemySprite& enemy, float wait) {
    enemy.appear(kRevealFade);
    enemy.goDown();
    enemy.setShouldHarmPlayer(false);
    // The shake and the timed drop are separate actions that start together, so the wait counts
    // from now and not from the end of the shake. The enemy can harm the player only once it has
    // landed.
    enemy.runAction(shortShakeAction());
    enemy.runAction(eng::Sequence::create(eng::DelayTime::create(wait), dropAction(enemy),
                                          eng::CallFunc::create([target = &enemy] {
                                              playBlood();
                                              target->setShouldHarmPlayer(true);
                                          })));
}

// The call is made when the runner's actions are next stepped, not inside the current call.
void onNextStep(eng::Node& runner, std::function<void()> fn) {
    runner.runAction(eng::Sequence::create(eng::CallFunc::create(std::move(fn))));
}

void after(eng::Node& runner, float seconds, std::function<void()> fn) {
    runner.runAction(eng::Sequence::create(eng::DelayTime::create(seconds),
                                           eng::CallFunc::create(std::move(fn))));
}

KeptEnemies keep(const std::vector<EnemySprite*>& enemies) {
    return {enemies.begin(), enemies.end()};
}

void afterForEach(eng::Node& runner, float seconds, const std::vector<EnemySprite*>& enemies,
                  std::function<void(EnemySprite&)> fn) {
    // The closure owns both the references and the function, so the caller's list may change or go
    // away during the wait. An empty list simply does nothing.
    auto each = [kept = keep(enemies), fn = std::move(fn)] {
        for (const eng::RefPtr<EnemySprite>& enemy : kept) fn(*enemy);
    };
    if (seconds <= 0.0f)
        onNextStep(runner, std::move(each));
    else
        after(runner, seconds, std::move(each));
}

void spawnUpThenChase(eng::Node& runner, const std::vector<EnemySprite*>& enemies) {
    afterForEach(runner, 0.0f, enemies, [](EnemySprite& enemy) {
        // Each enemy's own rise time sets its delay, so the chase begins when that enemy is up.
        const float up = enemy.spawnUp();
        enemy.runAction(eng::Sequence::create(eng::DelayTime::create(up), chaseAction(enemy)));
    });
}

void popInLoop(eng::Node& runner, const std::vector<EnemySprite*>& enemies, float startAfter,
               float upTime, float downTime, std::span<const float> firstDelays) {
    // The shorter list decides: 5 enemies with 3 delays start 3 loops, and 2 enemies with 3 delays
    // start 2.
    const std::size_t rows = std::min(enemies.size(), firstDelays.size());
    std::vector<eng::RefPtr<EnemySprite>> popping(enemies.begin(), enemies.begin() + rows);
    // The delays are copied because a span does not own its data, which might be gone by the time
    // the loops start.
    std::vector<float> delays(firstDelays.begin(), firstDelays.begin() + rows);
    after(runner, startAfter,
          [popping = std::move(popping), delays = std::move(delays), upTime, downTime] {
              for (std::size_t i = 0; i < popping.size(); ++i)
                  popping[i]->spawnInOutLoop(upTime, downTime, delays[i]);
          });
}

}  // namespace stage_moves
