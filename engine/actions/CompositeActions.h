#pragma once

// Waiting and combining: delay, sequence, spawn, repeat, repeat-forever and speed.
// Sequence and Spawn take their parts as arguments; a trailing nullptr is accepted and
// ignored, as are null parts.

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace eng {

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration) { return createAndInit<DelayTime>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    FiniteTimeAction* reverse() const override { return DelayTime::create(duration_); }
};

namespace detail {
inline void collectActions(std::vector<FiniteTimeAction*>& out, FiniteTimeAction* a) {
    if (a)
        out.push_back(a);
}
inline void collectActions(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}
}  // namespace detail

// Runs its parts one after another. Parts that end within one step all finish in it, in
// order, and the next part starts with the time left over.
class Sequence : public ActionInterval {
  public:
    template <typename... Parts>
    static Sequence* create(Parts... parts) {
        std::vector<FiniteTimeAction*> list;
        (detail::collectActions(list, parts), ...);
        return createWithVector(list);
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& parts) {
        return createAndInit<Sequence>(parts);
    }
    bool init(const std::vector<FiniteTimeAction*>& parts);
    // The parts reversed, last first.
    FiniteTimeAction* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void step(float dt) override;
    void update(float t) override;

  private:
    void advanceTo(double time);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // cumulative end time of each part
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    template <typename... Parts>
    static Spawn* create(Parts... parts) {
        std::vector<FiniteTimeAction*> list;
        (detail::collectActions(list, parts), ...);
        return createWithVector(list);
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& parts) {
        return createAndInit<Spawn>(parts);
    }
    bool init(const std::vector<FiniteTimeAction*>& parts);
    FiniteTimeAction* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void step(float dt) override;
    void update(float t) override;

  private:
    void advanceTo(double time);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

// Runs an action `times` times back to back.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times) {
        return createAndInit<Repeat>(action, times);
    }
    bool init(FiniteTimeAction* action, unsigned times);
    FiniteTimeAction* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    void advanceTo(double time);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned loopsDone_ = 0;
};

// Restarts its action whenever it ends, carrying the overshoot into the next round. Never
// done; remove it to stop it.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action) {
        return createAndInit<RepeatForever>(action);
    }
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void abandon() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    RefPtr<ActionInterval> inner_;
};

// Runs an action at a rate; the rate may change while it runs.
class Speed : public Action {
  public:
    static Speed* create(Action* action, float speed) {
        return createAndInit<Speed>(action, speed);
    }
    bool init(Action* action, float speed);

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* getInnerAction() const { return inner_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    bool isDone() const override { return inner_->isDone(); }
    void step(float dt) override;
    void update(float t) override { inner_->update(t); }

  private:
    RefPtr<Action> inner_;
    float speed_ = 1.0f;
};

}  // namespace eng
