#pragma once

// A locker standing against a wall. It may hide a key or an enemy; its door (a child drawn
// above it) rattles when the world shakes it and folds down when it is opened.

#include "engine/base/Geometry.h"
#include "game/actors/CollisableSprite.h"

namespace eng {
class FiniteTimeAction;
}  // namespace eng

class LockerSprite : public CollisableSprite {
  public:
    enum LockerType : int {
        LockerEmpty = 0,
        LockerKey = 1,
        LockerEnemy = 2,
    };
    enum Status : int {
        StatusClosed = 0,
        StatusOpening = 1,
        StatusOpen = 2,
        StatusShaking = 3,
        StatusShaken = 4,  // closed again after shaking
    };
    static constexpr int kDoorTag = 1;
    // Length of the door's rattle before an opening swings it.
    static constexpr float kShakeLength = 1.1f;

    static LockerSprite* create() { return eng::createAndInit<LockerSprite>(); }

    // Closed, empty, with its door; false when the locker's pictures are not loaded.
    bool init() override;

    virtual LockerType getLockerType() const { return lockerType_; }
    virtual void setLockerType(LockerType type) { lockerType_ = type; }
    virtual Status getStatus() const { return status_; }

    eng::Sprite* getDoor() const { return door_; }
    // The area in front of the door, in the parent's coordinates.
    eng::Rect getCollisionOpenRect() const;

    // After `delay` the door rattles for 1.1 s, then swings open (status 2) and fades.
    // Returns 1.1, or 0 while an opening is already under way.
    float open(float delay);
    // Swings the door open at once; returns the sequence's length (1.0 s), or 0 while an
    // opening is already under way.
    float fastOpen();
    // The door flickers for 1.2 s without moving; refused while it is already shaking.
    void shake();

  private:
    // The swing: folds the door down while it shows its inside, then status 2 and a fade.
    eng::FiniteTimeAction* swingAndFade();
    void startLoopSound();
    void stopLoopSound();

    LockerType lockerType_ = LockerEmpty;
    Status status_ = StatusClosed;
    eng::Sprite* door_ = nullptr;  // child
    eng::Rect openRect_{6, 16, 4, 16};
    // Handle of the rattling loop while it plays.
    unsigned loopSound_ = 0;
    bool loopPlaying_ = false;
};
