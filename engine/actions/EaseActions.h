/*
 * Wraps an interval action so that each progress value passes through ease() on its way to the
 * wrapped action. The base class holds that action and forwards start, stop and abandon to it,
 * while subclasses supply the curve, mostly through two macros over the free functions in the ease
 * namespace. Init must succeed before the action is started, because it sets the inner action the
 * other calls work on.
 */
#pragma once

// Easing: runs an action with its progress reshaped by a curve. Every curve maps 0 to 0 and
// 1 to 1; back and elastic curves overshoot in between.

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace eng {

class ActionEase : public ActionInterval {
  public:
    // Null fails before a duration is read from it. The wrapper takes over the inner action's
    // duration, so easing changes the pace within the run and not its length.
    bool init(ActionInterval* action) {
        if (!action)
            return false;
        inner_ = action;
        return initWithDuration(action->getDuration());
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void stop() override {
        inner_->stop();
        ActionInterval::stop();
    }
    void abandon() override {
        ActionInterval::abandon();
        inner_->abandon();
    }
    // From t = 1 on the curve is skipped and exactly 1 is passed, because actions such as MoveTo
    // snap to their end value only when progress equals 1. A curve's rounding, as in sineIn's
    // cosine of a rounded half pi, could miss that test.
    void update(float t) override { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }
    ActionInterval* getInnerAction() const { return inner_.get(); }
    virtual float ease(float t) const = 0;

  private:
    RefPtr<ActionInterval> inner_;
};

// Curves with a rate (EaseIn: t^rate).
class EaseRateAction : public ActionEase {
  public:
    bool init(ActionInterval* action, float rate) {
        rate_ = rate;
        return ActionEase::init(action);
    }
    float getRate() const { return rate_; }

  protected:
    // EaseIn and EaseInOut use this as the exponent and EaseOut uses its inverse; a rate of 1
    // leaves progress linear.
    float rate_ = 2.0f;
};

namespace ease {
float in(float t, float rate);
float out(float t, float rate);
float inOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backOut(float t);
float elasticOut(float t, float period);
}  // namespace ease

// The expression is pasted into ease(float t), so it may name t, and in the rate variant also
// rate_.
#define ENG_EASE_ACTION(Name, expr)                                                         \
    class Name : public ActionEase {                                                        \
      public:                                                                               \
        static Name* create(ActionInterval* action) { return createAndInit<Name>(action); } \
        float ease(float t) const override { return expr; }                                 \
    };

#define ENG_EASE_RATE_ACTION(Name, expr)                          \
    class Name : public EaseRateAction {                          \
      public:                                                     \
        static Name* create(ActionInterval* action, float rate) { \
            return createAndInit<Name>(action, rate);             \
        }                                                         \
        float ease(float t) const override { return expr; }       \
    };

ENG_EASE_RATE_ACTION(EaseIn, ease::in(t, rate_))
ENG_EASE_RATE_ACTION(EaseOut, ease::out(t, rate_))
ENG_EASE_RATE_ACTION(EaseInOut, ease::inOut(t, rate_))
ENG_EASE_ACTION(EaseExponentialIn, ease::exponentialIn(t))
ENG_EASE_ACTION(EaseExponentialOut, ease::exponentialOut(t))
ENG_EASE_ACTION(EaseExponentialInOut, ease::exponentialInOut(t))
ENG_EASE_ACTION(EaseSineIn, ease::sineIn(t))
ENG_EASE_ACTION(EaseSineOut, ease::sineOut(t))
ENG_EASE_ACTION(EaseSineInOut, ease::sineInOut(t))
ENG_EASE_ACTION(EaseBackOut, ease::backOut(t))

#undef ENG_EASE_ACTION
#undef ENG_EASE_RATE_ACTION

class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f) {
        return createAndInit<EaseElasticOut>(action, period);
    }
    bool init(ActionInterval* action, float period) {
        // The curve divides by the period, so zero, negative and NaN values fall back to 0.3.
        period_ = period > 0.0f ? period : 0.3f;
        return ActionEase::init(action);
    }
    float ease(float t) const override { return ease::elasticOut(t, period_); }

  private:
    float period_ = 0.3f;
};

}  // namespace eng
