#pragma once

// Stage 14: the first stretcher is drawn as a bed and carries a creature lying on it, its
// sensor travelling along, until the sensor fires; shakers rattle unseen; the patrolling
// pop-ups move smoothly.

#include <vector>

#include "game/play/GameLayer.h"

class StretcherSprite;

class GameLayer_Stage14 : public GameLayer {
  public:
    // A creature this close to the bed's start (squared: 100 units) lies on it.
    static constexpr float kOnBedRangeSQ = 10000.0f;
    // Where the rider lies, from the bed's position.
    static constexpr float kRiderOffsetX = 32.0f;
    static constexpr const char* kBedFrame = "main_bed.png";

    static GameLayer_Stage14* create(int stage) {
        return eng::createAndInit<GameLayer_Stage14>(stage);
    }

    float beginOfGame() override;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override;
    // The base step, then the rider follows the bed and its sensor is checked every frame.
    void updateLogic(float dt) override;

    StretcherSprite* getBedStretcher() const { return bedStretcher_; }
    EnemySprite* getTrappedEnemy() const { return trappedEnemy_; }
    bool getReleased() const { return released_; }

  private:
    void carryRider();

    StretcherSprite* bedStretcher_ = nullptr;  // in the world
    EnemySprite* trappedEnemy_ = nullptr;      // in the world
    bool released_ = false;
};
