#pragma once

// Position, scale and rotation over time. The "To" kinds read the node's value when they
// start and end exactly on their target; the "By" kinds add to it.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves the node by its delta over its duration, on top of whatever else moves the node
// meanwhile (another by-move, a steering agent, a scripted push): each step adds only the
// part of the delta due since the step before.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta) {
        return createAndInit<MoveBy>(duration, delta);
    }
    bool init(float duration, const Vec2& delta) {
        delta_ = delta;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return MoveBy::create(duration_, -delta_); }

  protected:
    Vec2 delta_;
    // Where the node started, plus every move made by others since.
    Vec2 start_;
    // Where this action last put the node.
    Vec2 previous_;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position) {
        return createAndInit<MoveTo>(duration, position);
    }
    bool init(float duration, const Vec2& position) {
        end_ = position;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return nullptr; }

  private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) {
        return createAndInit<ScaleTo>(duration, scale, scale);
    }
    static ScaleTo* create(float duration, float sx, float sy) {
        return createAndInit<ScaleTo>(duration, sx, sy);
    }
    bool init(float duration, float sx, float sy) {
        endX_ = sx;
        endY_ = sy;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) {
        return createAndInit<ScaleBy>(duration, scale, scale);
    }
    static ScaleBy* create(float duration, float sx, float sy) {
        return createAndInit<ScaleBy>(duration, sx, sy);
    }
    bool init(float duration, float sx, float sy) {
        byX_ = sx;
        byY_ = sy;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override {
        if (byX_ == 0.0f || byY_ == 0.0f)
            return nullptr;
        return ScaleBy::create(duration_, 1.0f / byX_, 1.0f / byY_);
    }

  private:
    float byX_ = 1, byY_ = 1;
};

// Turns the short way round to the given angle (degrees, clockwise).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees) {
        return createAndInit<RotateTo>(duration, degrees);
    }
    bool init(float duration, float degrees) {
        end_ = degrees;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees) {
        return createAndInit<RotateBy>(duration, degrees);
    }
    bool init(float duration, float degrees) {
        delta_ = degrees;
        return initWithDuration(duration);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return RotateBy::create(duration_, -delta_); }

  private:
    float delta_ = 0, start_ = 0;
};

}  // namespace eng
