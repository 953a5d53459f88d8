#pragma once

// What the stage world asks the game layer while it stages its scares. The answers are
// seconds the world waits.

#include <vector>

class EnemySprite;
class LockerSprite;

class GameWorldDelegate {
  public:
    virtual ~GameWorldDelegate() = default;

    // Zoom on the player for a locker being opened; the zoom-in time.
    virtual float shouldZoomInWhenOpenLocker(LockerSprite* locker) = 0;
    // Time between the appearances of two enemies of a group that shows itself.
    virtual float delayBetweenEnemyAppear(const std::vector<EnemySprite*>& enemies) = 0;
    // Time from the end of the scare presentation to the group's first appearance.
    virtual float delayBeginForEnemyAppear(const std::vector<EnemySprite*>& enemies) = 0;
};
