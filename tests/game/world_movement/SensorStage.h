#pragma once

// The world stage with enemies: their animations registered, a world delegate whose release
// delays a test sets, and helpers to stand the player in and out of a sensor.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/actors/EnemySprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/Sensor.h"
#include "game/play/GameWorldDelegate.h"
#include "tests/game/world_movement/WorldPlayStage.h"

namespace world_play_test {

class FixedReleaseDelays : public GameWorldDelegate {
  public:
    float shouldZoomInWhenOpenLocker(LockerSprite*) override { return 0.0f; }
    float delayBetweenEnemyAppear(const std::vector<EnemySprite*>&) override { return between; }
    float delayBeginForEnemyAppear(const std::vector<EnemySprite*>&) override { return begin; }

    float begin = 0.5f;
    float between = 0.6f;
};

class SensorStage : public WorldPlayStage {
  protected:
    void SetUp() override {
        WorldPlayStage::SetUp();
        EnemySprite::makeAnimation();
    }

    GameWorldNode* loadWithDelays(const std::string& map, int stage = 1) {
        GameWorldNode* loaded = load(map, stage);
        if (loaded)
            loaded->setDelegate(&delays);
        return loaded;
    }

    bool isHidden(const EnemySprite* enemy) const {
        return contains(world->getHideEnemyObjects(), enemy);
    }
    bool hasAppeared(const EnemySprite* enemy) const {
        return contains(world->getAppearedEnemyObjects(), enemy);
    }
    // The hidden enemies of a kind, in map order.
    std::vector<EnemySprite*> hiddenOfType(int type) const {
        std::vector<EnemySprite*> found;
        for (EnemySprite* enemy : world->getHideEnemyObjects())
            if (enemy->getType() == type)
                found.push_back(enemy);
        return found;
    }
    EnemySprite* firstHiddenWithSensor(Sensor::Type type) const {
        for (EnemySprite* enemy : world->getHideEnemyObjects())
            if (enemy->getSensor() && enemy->getSensor()->getType() == type)
                return enemy;
        return nullptr;
    }
    void giveKey(int count = 1) { player->getItemKey()->setCurrentQuantity(count); }
    // The feet at the point, standing still.
    void standWithFeetAt(eng::Vec2 point) { putPlayer(positionWithFeetAt(point)); }
    // World frames only: pushes and the world's actions go on, the joystick does nothing.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->updateCall(static_cast<float>(kFrame));
            advanceFrames(1);
        }
    }
    void worldSeconds(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }
    int scares() const {
        const std::vector<std::string> names = delegate->names();
        return static_cast<int>(std::count(names.begin(), names.end(), std::string("scareEnemy")));
    }

    FixedReleaseDelays delays;

  private:
    static bool contains(const std::vector<EnemySprite*>& list, const EnemySprite* enemy) {
        return std::find(list.begin(), list.end(), enemy) != list.end();
    }
};

}  // namespace world_play_test
