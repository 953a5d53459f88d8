#pragma once

// The character the user steers. The world moves it and tests its three rectangles; the player
// keeps its own status, animations, footsteps and counters, and runs the timed actions
// (being struck, falling into a mouth, doors, lockers, being frozen, scares) whose outcome it
// reports to its delegate, the game layer.

#include <vector>

#include "engine/base/Geometry.h"
#include "game/actors/BaseMoveSprite.h"
#include "game/actors/FootstepPacer.h"
#include "game/play/PlayerDelegate.h"

class HPComponent;
class ItemComponent;

class PlayerSprite : public BaseMoveSprite {
  public:
    enum Status : int {
        StatusStay = 0,
        StatusWalk = 2,
        StatusDoor = 3,  // walking through the exit door or a trap door
        StatusHit = 4,   // struck by an attack
        StatusDead = 5,
        StatusOpenLocker = 6,
        StatusOpenLockDoor = 7,
        StatusFrozen = 8,
        StatusFalling = 9,  // into a mouth
    };

    enum WalkingOnType : int {
        WalkingOnFloor = 0,
        WalkingOnBlood = 1,
        WalkingOnHands = 2,
    };

    // Tags of the player's cancellable sequences.
    static constexpr int kHeartBeatTag = 10023;
    // Lead enemy type of a scare whose group is empty.
    static constexpr int kNoLeadEnemy = -1;

    static PlayerSprite* create() { return eng::createAndInit<PlayerSprite>(); }
    // Registers "player_go_down", "player_go_up", "player_stay" and "player_die" unless the
    // cache has them.
    static void makeAnimation();

    bool init() override;

    virtual bool getIsWatching() const { return isWatching_; }
    virtual void setIsWatching(bool watching) { isWatching_ = watching; }
    virtual Status getStatus() const { return status_; }
    virtual void setStatus(Status status) { status_ = status; }
    // Not owned. Every action that reports needs it; the game layer sets it at once.
    virtual PlayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(PlayerDelegate* delegate) { delegate_ = delegate; }
    virtual WalkingOnType getWalkingOn() const { return walkingOn_; }
    // Set by the world each move from the props under the player's feet.
    virtual void setWalkingOn(WalkingOnType on) { walkingOn_ = on; }

    // A move up or down makes the player walk, whatever it was doing.
    bool shouldUpdateAnimateByDirection(MoveDirection d) override;

    HPComponent* getHP() const { return hp_; }
    ItemComponent* getItemPower() const { return itemPower_; }
    ItemComponent* getItemKey() const { return itemKey_; }

    // The body, head and feet rectangles in the parent's coordinates.
    eng::Rect getCollisionRect() const;
    eng::Rect getCollisionHeadRect() const;
    eng::Rect getCollisionLegRect() const;

    // Walk animations; a dead player is not animated.
    void goUp();
    void goDown();
    // Only from standing or walking: the player stands; a player that had a direction shows
    // the stay animation (animate) or stops its walk animation (not animate).
    void stay(bool animate);
    // Hidden and dead; a second call does nothing.
    void die();

    // A harmless player cannot be struck or swallowed: the autopilot's safe mode proves a
    // stage's route without the enemies and mouths on it. Attack and mouth code that would
    // start an attack or close a mouth on the player checks it first.
    bool getIsHarmless() const { return isHarmless_; }
    void setIsHarmless(bool harmless) { isHarmless_ = harmless; }

    // Struck by an attack lasting `duration`: hidden and reported dead 0.35 s before the end,
    // dead at the end. Refused (false) unless standing, walking or frozen, and while harmless.
    bool hitAttack(float duration);
    // Shrinks, spins and slides into the mouth over `duration`, then dies. Refused while
    // already falling and while harmless. The template reads the mouth's bounding box where
    // MouthSprite is known.
    template <class Mouth = MouthSprite>
    bool fallIntoMouth(Mouth* mouth, float duration) {
        return fallIntoMouthAt(mouth, mouth->getBoundingBox(), duration);
    }
    bool fallIntoMouthAt(MouthSprite* mouth, const eng::Rect& mouthBox, float duration);
    // The next three keep the player busy and let it walk again when their time ends, unless
    // something else has changed the status meanwhile.
    // Returns the time the player waits: the larger of delay and the delegate's answer.
    float openLockDoor(const eng::Vec2& position, float delay);
    // Returns the time the player waits: delay plus the delegate's answer.
    float openLocker(LockerSprite* locker, float delay);
    void freeze(float duration);
    // Walks out to `position` and reports when the walk has ended.
    void openFinishDoor(const eng::Vec2& position);
    void openTrapDoor(GoalSprite* goal);
    // Asks the delegate how long the scare lasts, returns that at once, and after it plays the
    // lead enemy's sound and the heartbeat. The template reads the lead enemy's type where
    // EnemySprite is known.
    template <class Enemy = EnemySprite>
    float scareEnemy(const std::vector<Enemy*>& enemies) {
        return scareEnemyLedBy(enemies,
                               enemies.empty() ? kNoLeadEnemy : enemies.front()->getType());
    }
    float scareEnemyLedBy(const std::vector<EnemySprite*>& enemies, int leadEnemyType);
    // The sound a scare led by an enemy of that type plays; null for none.
    static const char* scareSoundForEnemyType(int enemyType);
    void scareGhost(PlantSprite* plant);
    void reportChangeTilePosition(const eng::Vec2& tile);
    // count beats, 0.8 s before the first and 0.15 s more before each next; restarts a
    // running heartbeat.
    void playHeartBeat(int count);
    // The footstep timer, every frame: steps follow the walking speed (see FootstepPacer).
    void updateWalk(float dt);

  private:
    void scheduleFootsteps();
    // After `seconds`, walking again if the status is still `status`.
    void returnToWalkAfter(float seconds, Status status);

    bool isWatching_ = false;
    bool isHarmless_ = false;
    HPComponent* hp_ = nullptr;  // components are owned by the node
    ItemComponent* itemPower_ = nullptr;
    ItemComponent* itemKey_ = nullptr;
    Status status_ = StatusStay;
    PlayerDelegate* delegate_ = nullptr;
    eng::Rect collisionRect_{9, 2, 13, 28};
    eng::Rect headRect_{10, 18, 8, 14};
    eng::Rect legRect_{6, 0, 16, 14};
    // 0 plays the right foot next, 1 the left.
    float footstepToggle_ = 0.0f;
    FootstepPacer footsteps_;
    WalkingOnType walkingOn_ = WalkingOnFloor;
};
