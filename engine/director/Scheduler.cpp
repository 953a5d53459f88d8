#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/RefPtr.h"

namespace eng {

namespace {
// Float durations summed in double land a hair above the exact boundary or on it; this keeps
// a boundary that is reached from falling one frame late through rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->removed) {
            if (entry->priority == priority) {
                entry->callback = std::make_shared<const Callback>(std::move(callback));
                return;
            }
            entry->removed = true;
        }
    }
    if (paused)
        paused_.insert(target);
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{
        target, priority, std::make_shared<const Callback>(std::move(callback)), tick_});
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& entry : updates_)
        if (entry->target == target)
            entry->removed = true;
    if (!updating_)
        compact();
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    unschedule(key, target);
    if (paused)
        paused_.insert(target);
    timers_.push_back(std::make_unique<TimerEntry>(
        TimerEntry{target, key, std::make_shared<const Callback>(std::move(callback)),
                   std::max(0.0f, interval), repeat, std::max(0.0f, delay), tick_}));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    for (auto& entry : timers_)
        if (entry->target == target && entry->key == key)
            entry->removed = true;
    if (!updating_)
        compact();
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto& entry : updates_)
        if (entry->target == target)
            entry->removed = true;
    for (auto& entry : timers_)
        if (entry->target == target)
            entry->removed = true;
    if (!updating_)
        compact();
}

void Scheduler::unscheduleAll() {
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
    }
    for (auto& entry : updates_) entry->removed = true;
    for (auto& entry : timers_) entry->removed = true;
    if (!updating_)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& e) {
        return !e->removed && e->target == target && e->key == key;
    });
}

void Scheduler::pauseTarget(const Ref* target) {
    paused_.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) {
    paused_.erase(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

namespace {
template <typename Entry>
void moveRemoved(std::vector<std::unique_ptr<Entry>>& list,
                 std::vector<std::unique_ptr<Entry>>& removed) {
    bool any = false;
    for (auto& e : list)
        if (e->removed) {
            removed.push_back(std::move(e));
            any = true;
        }
    if (any)
        std::erase_if(list, [](const auto& e) { return !e; });
}

// One at a time off the back: whatever a release removes in turn joins the same list.
template <typename Entry>
void releaseAll(std::vector<std::unique_ptr<Entry>>& removed) {
    while (!removed.empty()) {
        std::unique_ptr<Entry> last = std::move(removed.back());
        removed.pop_back();
    }
}
}  // namespace

void Scheduler::compact() {
    // The lists are whole again before any callback dies.
    moveRemoved(updates_, removedUpdates_);
    moveRemoved(timers_, removedTimers_);
    releaseRemoved();
}

void Scheduler::releaseRemoved() {
    releaseAll(removedUpdates_);
    releaseAll(removedTimers_);
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    ++tick_;
    const bool outerUpdate = !updating_;
    updating_ = true;

    if (actionManager_)
        actionManager_->update(dt);

    // Indices, not iterators: callbacks may schedule more entries.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* entry = updates_[i].get();
        if (entry->removed || entry->addedTick == tick_ || isTargetPaused(entry->target))
            continue;
        RefPtr<Ref> keep(entry->target);
        const SharedCallback callback = entry->callback;  // survives the entry being replaced
        (*callback)(dt);
    }

    for (std::size_t i = 0; i < timers_.size(); ++i) {
        TimerEntry* entry = timers_[i].get();
        if (entry->removed || entry->addedTick == tick_ || isTargetPaused(entry->target))
            continue;
        entry->elapsed += dt;
        // A frame longer than the interval fires the timer once for every interval it spans,
        // so no time is lost; an every-frame timer fires once. An interval of next to nothing
        // fires a bounded number of times and the rest of the frame is dropped.
        for (int firings = 0;; ++firings) {
            if (firings >= kMaxRoundsPerStep) {
                entry->elapsed = 0.0;
                break;
            }
            // A delay replaces the first interval; without one the first firing waits one.
            const bool useDelay = entry->timesFired == 0 && entry->delay > 0.0f;
            const double due = useDelay ? entry->delay : entry->interval;
            if (entry->elapsed + kTimeEpsilon < due)
                break;
            // The time this firing stands for: its interval (or delay), or the frame's time
            // for an every-frame timer. The elapsed time would count a carried overshoot twice.
            const double firedAfter = due > 0.0 ? due : entry->elapsed;
            // The overshoot carries into the next interval.
            entry->elapsed = entry->interval > 0.0f ? std::max(0.0, entry->elapsed - due) : 0.0;
            ++entry->timesFired;
            if (entry->repeat != REPEAT_FOREVER && entry->timesFired > entry->repeat)
                entry->removed = true;
            RefPtr<Ref> keep(entry->target);
            const SharedCallback callback = entry->callback;
            (*callback)(static_cast<float>(firedAfter));
            // Nothing left over means nothing more is due (an interval below the epsilon
            // would otherwise fire for ever).
            if (entry->removed || entry->interval <= 0.0f || entry->elapsed <= 0.0 ||
                isTargetPaused(entry->target))
                break;
        }
    }

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (!posted_.empty()) {
            posted.swap(posted_);
            posted_.swap(postedSpare_);
        }
    }
    if (!posted.empty()) {
        for (auto& fn : posted) fn();
        posted.clear();
        // Its capacity serves the next tick.
        std::lock_guard<std::mutex> lock(postedMutex_);
        if (postedSpare_.capacity() < posted.capacity())
            postedSpare_.swap(posted);
    }

    if (outerUpdate) {
        updating_ = false;
        compact();
    }
}

}  // namespace eng
