#pragma once

// Actions change a node over time. The time contract:
// - runAction() starts the action at once (it reads the node's current state); its first step
//   comes in the next action tick that begins after the call (an action started during a
//   tick, from an update, timer or another action, waits for the next frame's). That step
//   counts the whole frame's dt, so an action of duration d run between frames finishes in
//   the d * 60th frame at 1/60 s.
// - elapsed time accumulates; a part of a sequence that ends mid-frame hands the overshoot to
//   the next part, and every zero-length part reached in one frame runs, in order.
// An action instance runs on one node at a time; build a new one for each node.

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Create.h"

namespace eng {

class Node;

// Float durations summed in double land on or a hair above an exact boundary; comparisons
// allow this much so that rounding never delays a boundary by a frame.
inline constexpr double kActionTimeEpsilon = 1e-6;
// A repeating action catches up on a long frame by running several rounds in one step, but
// never more than this many: rounds of next to no length would otherwise never let the frame
// end.
inline constexpr int kMaxRoundsPerStep = 4096;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual void startWithTarget(Node* target) {
        target_ = target;
        abandoned_ = false;
    }
    // The action was removed from its node while running: composites stop walking their
    // parts, so nothing after a callback that stopped the action runs.
    virtual void abandon() { abandoned_ = true; }
    bool isAbandoned() const { return abandoned_; }
    // Called once when the action is done (not when it is removed before that).
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state for progress t in [0, 1].
    virtual void update(float t) = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    Node* target_ = nullptr;  // not owned: the action manager retains it
    bool abandoned_ = false;

  private:
    friend class ActionManager;
    int tag_ = INVALID_TAG;
    std::uint64_t addedTick_ = 0;
};

class FiniteTimeAction : public Action {
  public:
    // A new action that undoes this one (MoveBy, ScaleBy, RotateBy, TintBy, FadeIn/FadeOut,
    // Show/Hide, DelayTime and sequences, spawns and repeats of those); null for kinds that
    // have no reverse.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

  protected:
    float duration_ = 0.0f;
};

// Happens at once: runs on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    bool isDone() const override { return done_; }
    void step(float) override {
        done_ = true;
        update(1.0f);
    }

  private:
    bool done_ = false;
};

// Runs over its duration; update() sees elapsed / duration clamped to [0, 1].
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        elapsed_ = 0.0;
    }
    bool isDone() const override { return elapsed_ + kActionTimeEpsilon >= duration_; }
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

  protected:
    bool initWithDuration(float d) {
        duration_ = d < 0.0f ? 0.0f : d;
        return true;
    }
    double elapsed_ = 0.0;
};

}  // namespace eng
