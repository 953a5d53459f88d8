// How released enemies come out: after the player's fright, together (the position checks)
// or one after another (the event checks of a key picked up, a padlock opened with it, a
// trap door and a room door), with the player pushed to where the map says.

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/play/GameWorldDelegate.h"
#include "game/steering/Component.h"
#include "game/world/GameWorldNode.h"

using eng::Vec2;

namespace {

constexpr float kInARowAppear = 0.3f;

// Held across the delays: a script may take an enemy off the map before it comes out.
std::vector<eng::RefPtr<EnemySprite>> retained(const std::vector<EnemySprite*>& enemies) {
    return {enemies.begin(), enemies.end()};
}

// Where the group's sensor sends the player; (0, 0) means nowhere.
Vec2 playerAfterOf(const std::vector<EnemySprite*>& released) {
    const Sensor* sensor = released.front()->getSensor();
    return sensor ? sensor->getPlayerAfterPos() : Vec2::ZERO;
}

}  // namespace

void GameWorldNode::startPursuit(EnemySprite* enemy) {
    if (!enemy->getShouldFollowPlayer())
        return;
    steering::Component* comp = enemy->getEntity()->getComp();
    comp->turnOn(steering::Component::BehaviorPursuit);
    comp->setTargetAgent1(playerSprite_->getEntity());
}

void GameWorldNode::releaseWithScare(const std::vector<EnemySprite*>& released, float delay,
                                     float appearTime, bool goDown, float pushBase) {
    auto group = retained(released);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::CallFunc::create([this, group, appearTime, goDown] {
            for (const eng::RefPtr<EnemySprite>& enemy : group) {
                // One woken by its sub-sensor is about already: one turn a frame is enough.
                if (std::find(appearedEnemyObjects_.begin(), appearedEnemyObjects_.end(),
                              enemy.get()) == appearedEnemyObjects_.end())
                    appearedEnemyObjects_.push_back(enemy.get());
                enemy->appear(appearTime);
                if (goDown)
                    enemy->goDown();
                startPursuit(enemy.get());
            }
        })));
    const float begin = delegate_ ? delegate_->delayBeginForEnemyAppear(released) : 0.0f;
    const Vec2 after = playerAfterOf(released);
    if (after != Vec2::ZERO)
        movePlayer_Special(after - playerSprite_->getPosition(), pushBase + begin);
}

float GameWorldNode::releaseInARow(const std::vector<EnemySprite*>& released, float pushDelay) {
    const float begin = delegate_ ? delegate_->delayBeginForEnemyAppear(released) : 0.0f;
    const float between = delegate_ ? delegate_->delayBetweenEnemyAppear(released) : 0.0f;
    const float fright = playerSprite_->scareEnemy(released);
    const float count = static_cast<float>(released.size());
    for (std::size_t k = 0; k < released.size(); ++k) {
        eng::RefPtr<EnemySprite> enemy(released[k]);
        runAction(eng::Sequence::create(
            eng::DelayTime::create(fright + begin + static_cast<float>(k) * between),
            eng::CallFunc::create([this, enemy] {
                enemy->appear(kInARowAppear);
                enemy->setLocalZOrder(getZOrderForPosition(enemy->getPosition()));
            })));
    }
    auto group = retained(released);
    runAction(eng::Sequence::create(eng::DelayTime::create(fright + begin + count * between),
                                    eng::CallFunc::create([this, group] {
                                        std::vector<EnemySprite*> front;
                                        for (const eng::RefPtr<EnemySprite>& enemy : group)
                                            front.push_back(enemy.get());
                                        appearedEnemyObjects_.insert(appearedEnemyObjects_.begin(),
                                                                     front.begin(), front.end());
                                    })));

    const Vec2 after = playerAfterOf(released);
    if (after != Vec2::ZERO) {
        const float pushLength = begin + count * between;
        if (pushDelay <= 0.0f) {
            movePlayer_Special(after - playerSprite_->getPosition(), pushLength);
        } else {
            // Measured from where the player stands when the push starts.
            runAction(eng::Sequence::create(
                eng::DelayTime::create(pushDelay), eng::CallFunc::create([this, after, pushLength] {
                    movePlayer_Special(after - playerSprite_->getPosition(), pushLength);
                })));
        }
    }
    return fright + begin + count * between;
}

float GameWorldNode::releaseHiddenByRange(int sensorType, float pushDelay) {
    const Vec2 position = playerSprite_->getPosition();
    std::vector<EnemySprite*> released;
    // By index, without a copy: an event with no sensor of its kind allocates nothing.
    for (std::size_t i = 0; i < hideEnemyObjects_.size();) {
        EnemySprite* enemy = hideEnemyObjects_[i];
        Sensor* sensor = enemy->getSensor();
        if (!sensor || sensor->getType() != sensorType || !firesByRange(*sensor, position)) {
            ++i;
            continue;
        }
        sensor->setActivated(true);
        hideEnemyObjects_.erase(hideEnemyObjects_.begin() + static_cast<std::ptrdiff_t>(i));
        startPursuit(enemy);
        released.push_back(enemy);
    }
    if (released.empty())
        return 0.0f;
    return releaseInARow(released, pushDelay);
}

float GameWorldNode::checkEnemyWithSensor_AfterGetKey() {
    return releaseHiddenByRange(Sensor::SensorKey, 0.0f);
}

float GameWorldNode::checkEnemyWithSensor_AfterHitLockedDoor_HaveKey() {
    return releaseHiddenByRange(Sensor::SensorLockDoor, 0.0f);
}

float GameWorldNode::checkEnemyWithSensor_AfterHitFakeDoor(GoalSprite* /*goal*/) {
    return releaseHiddenByRange(Sensor::SensorFakeGoal, kFakeDoorPushDelay);
}

float GameWorldNode::checkEnemyWithSensor_AfterOpenDoorRoom(RoomDoorSprite* /*door*/) {
    return releaseHiddenByRange(Sensor::SensorRoom, 0.0f);
}
