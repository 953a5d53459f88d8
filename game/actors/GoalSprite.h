#pragma once

// The exit door of a stage (type 5) and the trap door that leads nowhere (type 30). Either can
// carry a padlock while the stage's keys are missing; both play a short idle animation, can be
// faded out and in by the stage scripts, and open with an animation the player walks through.

#include "game/actors/CollisableSprite.h"

class GoalSprite : public CollisableSprite {
  public:
    enum Status : int {
        StatusClosed = 0,
        StatusLocked = 1,
        StatusBusy = 2,  // unlocking, rattling or opening
        StatusOpen = 4,
    };
    enum VisibilityStatus : int {
        VisibilityHidden = 0,
        VisibilityFadingOut = 1,
        VisibilityFadingIn = 2,
        VisibilityShown = 3,
    };
    // The padlock, a child of the door.
    static constexpr int kLockTag = 1;

    static GoalSprite* create(Type type);
    // Registers "goal_anim", "goal_open", "goal_trap_anim" and "goal_trap_open" unless the
    // cache has them.
    static void makeAnimation();

    using CollisableSprite::init;
    // False for a type other than 5 and 30, or when the door's frame is not loaded.
    bool init(Type type) override;

    virtual int getStatus() const { return status_; }
    virtual int getVisibilityStatus() const { return visibilityStatus_; }
    eng::Sprite* getLock() const { return lock_; }

    // Locked; the padlock is shown (made once, kept when locked again).
    void setLocked();
    // Each returns the length of the sequence it starts, or 0 when refused.
    // Locked only: the padlock squashes twice and drops away; closed after 0.8 s.
    float unlock();
    // Locked only: the padlock rattles with a looping sound; locked again after 0.5 s.
    float unlock_withoutKey();
    // Closed only: the opening animation, then open and the custom event "goal_open".
    float openDoor();
    // Hidden only: fades in over 0.7 s.
    float show();
    // Shown only: fades out over 0.7 s.
    float hide();
    // Shown only: transparent at once.
    float hideImmediately();
    // The idle loop; stops every other action of the door.
    void animation();

  private:
    bool isTrapDoor() const { return getType() == TypeTrapDoor; }

    eng::Sprite* lock_ = nullptr;  // child
    int status_ = StatusClosed;
    int visibilityStatus_ = VisibilityShown;
};
