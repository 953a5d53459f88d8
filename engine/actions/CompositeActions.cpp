/*
 * Runs actions built from other actions. In Sequence, Spawn and Repeat, step() adds to elapsed_
 * and update() converts progress to time, and both hand that time to advanceTo(), which updates
 * the parts and stops those whose end is reached. RepeatForever and Speed pass their steps on to
 * one inner action instead. Updating a part may run code that abandons the whole composite, so the
 * loops test abandoned_ and then leave the parts alone.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {
// Progress 1 means every part is over. Durations are floats but part ends are summed in
// double, so a long composite's float duration can fall short of its last end: the end is
// "all of it", not the duration.
constexpr double kEndOfAll = std::numeric_limits<double>::infinity();

// Progress of 1 or more maps to infinity, which passes every part's end whatever the rounding.
double timeAt(float t, float duration) {
    return t >= 1.0f ? kEndOfAll : t * static_cast<double>(duration);
}
}  // namespace

// --- Sequence -------------------------------------------------------------------------------

bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    double total = 0.0;
    for (FiniteTimeAction* part : parts) {
        parts_.emplace_back(part);
        total += part->getDuration();
        // Running totals: parts of 1, 2 and 0.5 seconds end at 1, 3 and 3.5.
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

namespace {
// Reverses every part; empty when one of them has no reverse.
std::vector<FiniteTimeAction*> reverseAll(const std::vector<RefPtr<FiniteTimeAction>>& parts) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& part : parts) {
        FiniteTimeAction* r = part->reverse();
        if (!r)
            return {};
        out.push_back(r);
    }
    return out;
}
}  // namespace

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts = reverseAll(parts_);
    // An empty result for a non-empty sequence means that some part has no reverse. An empty
    // sequence matches at size 0 and reverses to an empty one.
    if (parts.size() != parts_.size())
        return nullptr;
    std::reverse(parts.begin(), parts.end());
    return createWithVector(parts);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part now running needs stopping: earlier ones were stopped as they finished, and
    // later ones have not started.
    if (current_ < parts_.size() && currentStarted_)
        parts_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::abandon() {
    ActionInterval::abandon();
    for (auto& part : parts_) part->abandon();
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    advanceTo(isDone() ? kEndOfAll : elapsed_);
}

void Sequence::update(float t) {
    advanceTo(timeAt(t, duration_));
}

// Finishes each part whose end has been reached, then gives the next one its share of progress.
// With ends at 1 and 3, time 1.5 completes the first part and updates the second with (1.5 - 1) /
// 2 = 0.25. A long step can thus pass through several parts, each still receiving its final
// update(1).
void Sequence::advanceTo(double time) {
    Node* target = target_;
    while (current_ < parts_.size() && !abandoned_) {
        FiniteTimeAction* part = parts_[current_].get();
        const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        // A part is started even when its end has already passed, so a zero-length part also gets
        // its start, update and stop.
        if (time + kActionTimeEpsilon >= end) {
            part->update(1.0f);
            if (abandoned_)
                return;
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        const double length = end - start;
        // The length test avoids dividing by zero.
        part->update(length > 0.0 ? static_cast<float>((time - start) / length) : 1.0f);
        return;
    }
}

// --- Spawn ----------------------------------------------------------------------------------

bool Spawn::init(const std::vector<FiniteTimeAction*>& parts) {
    float longest = 0.0f;
    for (FiniteTimeAction* part : parts) {
        parts_.emplace_back(part);
        // The parts run side by side, so the longest one sets the duration.
        longest = std::max(longest, part->getDuration());
    }
    finished_.assign(parts_.size(), false);
    return initWithDuration(longest);
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> parts = reverseAll(parts_);
    if (parts.size() != parts_.size())
        return nullptr;
    return createWithVector(parts);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so that a Spawn run again, for instance inside a Repeat, plays all
    // its parts.
    finished_.assign(parts_.size(), false);
    for (auto& part : parts_) part->startWithTarget(target);
}

void Spawn::stop() {
    // Finished parts were already stopped in advanceTo() and must not be stopped twice.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i])
            parts_[i]->stop();
    ActionInterval::stop();
}

void Spawn::abandon() {
    ActionInterval::abandon();
    for (auto& part : parts_) part->abandon();
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    advanceTo(isDone() ? kEndOfAll : elapsed_);
}

void Spawn::update(float t) {
    advanceTo(timeAt(t, duration_));
}

void Spawn::advanceTo(double time) {
    for (std::size_t i = 0; i < parts_.size() && !abandoned_; ++i) {
        if (finished_[i])
            continue;
        FiniteTimeAction* part = parts_[i].get();
        const double length = part->getDuration();
        if (time + kActionTimeEpsilon >= length) {
            part->update(1.0f);
            if (abandoned_)
                return;
            // Marked before stop(), so a stop() of the whole Spawn made from there skips this
            // part.
            finished_[i] = true;
            part->stop();
        } else {
            part->update(static_cast<float>(time / length));
        }
    }
}

// --- Repeat ---------------------------------------------------------------------------------

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action)
        return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* inner = inner_->reverse();
    return inner ? Repeat::create(inner, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loopsDone_ = 0;
    // With zero times the inner action is never started, and stop() leaves it alone too because
    // loopsDone_ is not below times_.
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (loopsDone_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::abandon() {
    ActionInterval::abandon();
    inner_->abandon();
}

bool Repeat::isDone() const {
    // Rounds held back by the per-step bound still run, in the steps that follow.
    return ActionInterval::isDone() && loopsDone_ >= times_;
}

void Repeat::step(float dt) {
    elapsed_ += dt;
    // Asks the base class, which looks at time only. The override also waits for every round, so
    // it would never report the end while rounds remain to be run.
    advanceTo(ActionInterval::isDone() ? kEndOfAll : elapsed_);
}

void Repeat::update(float t) {
    advanceTo(timeAt(t, duration_));
}

void Repeat::advanceTo(double time) {
    const double innerLength = inner_->getDuration();
    Node* target = target_;
    for (int round = 0; loopsDone_ < times_ && !abandoned_; ++round) {
        // loopsDone_ keeps its value, so the next call carries on with the remaining rounds.
        if (round >= kMaxRoundsPerStep)
            return;
        // With an inner length of 2 and 3 times, time 5 passes the ends at 2 and 4, and the third
        // round gets (5 - 4) / 2 = 0.5.
        const double loopEnd = innerLength * (loopsDone_ + 1);
        if (time + kActionTimeEpsilon >= loopEnd) {
            inner_->update(1.0f);
            if (abandoned_)
                return;
            inner_->stop();
            // Restarted only when another round is due, so the last round ends with the inner
            // action stopped.
            if (++loopsDone_ < times_)
                inner_->startWithTarget(target);
            continue;
        }
        inner_->update(static_cast<float>((time - innerLength * loopsDone_) / innerLength));
        return;
    }
}

// --- RepeatForever --------------------------------------------------------------------------

bool RepeatForever::init(ActionInterval* action) {
    if (!action)
        return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::abandon() {
    Action::abandon();
    inner_->abandon();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A zero-length action runs once per step; longer ones may wrap several times, but a
    // bounded number: the time past the last round allowed is dropped.
    for (int round = 1; inner_->isDone() && !abandoned_; ++round) {
        if (round >= kMaxRoundsPerStep) {
            inner_->stop();
            inner_->startWithTarget(target_);
            break;
        }
        // Read before the restart and carried into the next round to keep the rhythm: a 1 second
        // action at 1.3 seconds passes on 0.3.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0.0f)
            break;
        inner_->step(static_cast<float>(std::max(0.0, over)));
        // Nothing carried over: a round shorter than the rounding allowance would otherwise
        // count as done again at once, for ever.
        if (over <= 0.0)
            break;
    }
}

void RepeatForever::update(float t) {
    inner_->update(t);
}

// --- Speed ----------------------------------------------------------------------------------

bool Speed::init(Action* action, float speed) {
    if (!action)
        return false;
    inner_ = action;
    speed_ = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Passed on so that the inner action, which may be a composite itself, also leaves its loops.
void Speed::abandon() {
    Action::abandon();
    inner_->abandon();
}

void Speed::step(float dt) {
    // Only the time step is scaled: at speed 2, a dt of 0.1 moves the inner action by 0.2.
    inner_->step(dt * speed_);
}

}  // namespace eng
