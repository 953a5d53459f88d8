/*
 * Each class keeps the arguments of its create() call through init() and applies them to the
 * target, or hands them control, in update(), whose progress argument is ignored. Show, Hide and
 * ToggleVisibility also build their own opposites in reverse(); the other classes here do not
 * override it.
 */
#pragma once

// Actions that happen at once: callbacks and visibility, flip, place and removal switches.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn) {
        return createAndInit<CallFunc>(std::move(fn));
    }
    bool init(std::function<void()> fn) {
        // The parameter is already this call's own copy, so it can be moved from.
        fn_ = std::move(fn);
        return true;
    }
    void update(float) override {
        // Calling an empty std::function throws std::bad_function_call, so an empty callback turns
        // the action into a no-op.
        if (fn_)
            fn_();
    }

  private:
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> fn) {
        return createAndInit<CallFuncN>(std::move(fn));
    }
    bool init(std::function<void(Node*)> fn) {
        fn_ = std::move(fn);
        return true;
    }
    void update(float) override {
        if (fn_)
            fn_(target_);
    }

  private:
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
  public:
    static Show* create() { return createAndInit<Show>(); }
    bool init() { return true; }
    void update(float) override;
    FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create() { return createAndInit<Hide>(); }
    bool init() { return true; }
    void update(float) override;
    FiniteTimeAction* reverse() const override { return Show::create(); }
};

// Defined below Hide because Hide::create() needs the complete class. It is inline so that several
// source files can include this header without duplicate definitions.
inline FiniteTimeAction* Show::reverse() const {
    return Hide::create();
}

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create() { return createAndInit<ToggleVisibility>(); }
    bool init() { return true; }
    void update(float) override;
    // Toggling undoes itself: visible becomes hidden, then visible again, so the reverse is simply
    // another toggle.
    FiniteTimeAction* reverse() const override { return ToggleVisibility::create(); }
};

// Removes the node from its parent, by default with cleanup (which stops this action too).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true) { return createAndInit<RemoveSelf>(cleanup); }
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    void update(float) override;

  private:
    bool cleanup_ = true;
};

// Flips a sprite; other nodes are left alone.
class FlipX : public ActionInstant {
  public:
    static FlipX* create(bool flipped) { return createAndInit<FlipX>(flipped); }
    bool init(bool flipped) {
        flipped_ = flipped;
        return true;
    }
    void update(float) override;

  private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
  public:
    static FlipY* create(bool flipped) { return createAndInit<FlipY>(flipped); }
    bool init(bool flipped) {
        flipped_ = flipped;
        return true;
    }
    void update(float) override;

  private:
    bool flipped_ = false;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position) { return createAndInit<Place>(position); }
    bool init(const Vec2& position) {
        // Stored by value, so the caller's vector need not outlive the call.
        position_ = position;
        return true;
    }
    void update(float) override;

  private:
    Vec2 position_;
};

}  // namespace eng
