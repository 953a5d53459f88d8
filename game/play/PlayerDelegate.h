#pragma once

// What the player (and the world, on the player's behalf) reports to the game layer, and the
// few questions it asks it. Answers that are floats are seconds the caller waits.

#include <vector>

#include "engine/base/Geometry.h"

class EnemySprite;
class GoalSprite;
class LockerSprite;
class MouthSprite;
class PlantSprite;

class PlayerDelegate {
  public:
    virtual ~PlayerDelegate() = default;

    // The world has used up one power item.
    virtual void playerDidUseItemPower() = 0;
    // Tile coordinates (column, row) of the tile the player's feet moved onto.
    virtual void playerDidChangeTilePosition(const eng::Vec2& tile) = 0;
    virtual void playerDidCollectItemPower() = 0;
    virtual void playerDidCollectItemKey() = 0;
    // The walk out through the exit door has ended.
    virtual void playerDidOpenFinishDoor() = 0;
    virtual void playerDidOpenTrapDoor(GoalSprite* goal) = 0;
    virtual void playerShouldScareGhost(PlantSprite* plant) = 0;
    // The group may be empty. Returns how long the scare presentation lasts.
    virtual float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) = 0;
    virtual void playerWillBeginHitEnemyAttack() = 0;
    virtual void playerDidDieByAttack() = 0;
    // The door takes `delay` seconds; the player waits the larger of that and the answer.
    virtual float playerDidOpenLockDoor(float delay) = 0;
    // Added to the player's own waiting time at the locker.
    virtual float playerDidOpenLocker(LockerSprite* locker) = 0;
    // The fall has ended.
    virtual void playerDidFallIntoMouth(MouthSprite* mouth) = 0;
};
