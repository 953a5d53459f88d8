// The enemies' part of the frame step: chase paths the worker finished are applied first,
// then every active enemy in play steers, walks against walls (and props, for most kinds)
// and strikes when its reach meets the player's head; and the enemy freeze around scripted
// scenes.

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/steering/Component.h"
#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;
using steering::Component;

namespace {

// Closer than this (squared: 32 units) a chaser goes straight for the player.
constexpr float kPursuitRangeSQ = 1024.0f;
constexpr float kResumeDelay = 0.5f;

// The mob and kind 20 are ghosts enough to pass through furniture, though not walls.
bool passesThroughProps(int type) {
    return type == EnemySprite::TypeMob || type == 20;
}

void pursue(EnemySprite& enemy, PlayerSprite& player) {
    Component* comp = enemy.getEntity()->getComp();
    comp->turnOn(Component::BehaviorPursuit);
    comp->setTargetAgent1(player.getEntity());
}

}  // namespace

void GameWorldNode::applyFinishedPaths() {
    {
        // The worker may be searching; the paths then wait for the next frame.
        std::unique_lock<std::mutex> lock(pathMutex_, std::try_to_lock);
        if (!lock.owns_lock() || finishedPaths_.empty())
            return;
        // Swapped, not moved: both buffers keep their capacity from frame to frame.
        applyingPaths_.swap(finishedPaths_);
    }
    for (FinishedPath& finished : applyingPaths_) {
        Component* comp = finished.enemy->getEntity()->getComp();
        comp->turnOn(Component::BehaviorFollowPath);
        comp->turnOff(Component::BehaviorPursuit);
        comp->getPath()->setLooped(false);
        finished.enemy->setPath(finished.waypoints);
    }
    applyingPaths_.clear();
}

void GameWorldNode::updateEnemies(float dt) {
    applyFinishedPaths();
    if (freezeEnemy_)
        return;
    PlayerSprite* player = playerSprite_;
    const Rect head = player->getCollisionHeadRect();
    // By index: a strike reports to the game layer, whose scripts may replace the list.
    for (std::size_t i = 0; i < appearedEnemyObjects_.size(); ++i) {
        EnemySprite* enemy = appearedEnemyObjects_[i];
        if (enemy->getStatus() != EnemySprite::StatusActive || !enemy->getShouldHarmPlayer())
            continue;
        MoveEntity* agent = enemy->getEntity();
        Component* comp = agent->getComp();
        if (enemy->getShouldFollowPlayer()) {
            if (enemy->getPosition().distanceSquared(player->getPosition()) < kPursuitRangeSQ) {
                comp->turnFollowPathOff();
                pursue(*enemy, *player);
            }
            if (refreshChasePaths_ || !comp->isOn(Component::BehaviorFollowPath) ||
                comp->getPath()->isFinished())
                queuePathRequest(enemy, enemy->getPosition(), usesDoubleSizePath(enemy->getType()));
        }
        if (agent->updateCalculate(dt)) {
            const Rect leg = enemy->getCollisionLegRect();
            Vec2 step = processObjectMoveWithTiles(agent->getVelocity() * dt, leg);
            if (!passesThroughProps(enemy->getType()))
                step = processObjectMoveWithColiObjects(step, leg);
            if (!step.isZero()) {
                agent->updateObjectWithVeloc(step / dt, dt);
                enemy->setLocalZOrder(getZOrderForPosition(enemy->getPosition()));
            }
        }
        // A harmless player (the autopilot's safe mode) is walked past, not struck.
        if (!player->getIsHarmless() && enemy->getCollisionAttackRect().intersectsRect(head) &&
            player->getStatus() != PlayerSprite::StatusHit) {
            const float duration = enemy->attack(player->getPosition());
            enemy->setLocalZOrder(getZOrderForPosition(enemy->getPosition()));
            if (duration > 0.0f)
                player->hitAttack(duration);
        }
    }
}

void GameWorldNode::updateStageOneChase() {
    if (stage_ != 1)
        return;
    PlayerSprite* player = playerSprite_;
    const Vec2 p = player->getPosition();
    for (Sensor* sensor : sensors_) {
        if (!sensor->getActivated() ||
            sensor->getCenter().distanceSquared(p) <= sensor->getRangeSQ())
            continue;
        // The player has left a sensor that fired: what it woke above him comes after him.
        for (EnemySprite* enemy : appearedEnemyObjects_) {
            if (enemy->getSensor() == sensor && p.y < enemy->getPositionY() &&
                !enemy->getShouldFollowPlayer() && enemy->getRotation() == 0.0f) {
                enemy->setShouldFollowPlayer(true);
                pursue(*enemy, *player);
            }
        }
    }
}

void GameWorldNode::forEachEnemy(const std::function<void(EnemySprite&)>& fn) {
    for (auto* list :
         {&appearedEnemyObjects_, &hideEnemyObjects_, &flyingObjects_, &specialObjects_})
        for (EnemySprite* enemy : *list) fn(*enemy);
}

void GameWorldNode::pauseAllEnemy() {
    // A resume still waiting would undo this pause.
    stopActionByTag(kResumeEnemyTag);
    setFreezeEnemy(true);
    forEachEnemy([](EnemySprite& enemy) {
        Component* comp = enemy.getEntity()->getComp();
        comp->turnFollowPathOff();
        comp->turnOff(Component::BehaviorPursuit);
    });
}

void GameWorldNode::resumeAllEnemy() {
    stopActionByTag(kResumeEnemyTag);
    auto* resume = eng::Sequence::create(
        eng::DelayTime::create(kResumeDelay), eng::CallFunc::create([this] {
            forEachEnemy([this](EnemySprite& enemy) {
                if (enemy.getBaseFollowPath())
                    enemy.getEntity()->getComp()->turnOn(Component::BehaviorFollowPath);
                if (enemy.getBaseFollowPlayer())
                    pursue(enemy, *playerSprite_);
            });
            setFreezeEnemy(false);
        }));
    resume->setTag(kResumeEnemyTag);
    runAction(resume);
}
