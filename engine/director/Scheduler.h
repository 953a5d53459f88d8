#pragma once

// Per-frame updates and interval timers for targets, ticked once per frame by the director.
//
// Order within a tick: the action manager, then per-frame updates (lower priority first, equal
// priorities in order of scheduling), then interval timers (in order of scheduling).
// Anything scheduled during a tick first runs in the next tick, and that first tick counts its
// whole dt: a timer with delay d scheduled at time t fires in the frame that reaches t + d.
// A timer fires once for every interval a frame spans; each firing is handed its interval (its
// delay, for a delayed first firing), an every-frame timer the frame's dt.
// Entries removed during a tick are skipped at once and dropped after it. The target is
// retained while its callback runs, so a callback may remove its own node.
// Once warmed up, a tick allocates nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class ActionManager;

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    // Replaces the target's update, keeping its place if the priority is unchanged.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);
    // Replaces a timer with the same key and target. interval 0 fires every frame; repeat is
    // the number of firings after the first.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const Ref* target);
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const { return paused_.count(target) != 0; }

    // Scales every dt, the action manager's included.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setActionManager(ActionManager* manager) { actionManager_ = manager; }

    // Any thread: runs fn on the main thread at the end of the next tick (after the timers),
    // in the order posted. Waits while the director is paused.
    void performFunctionInMainThread(std::function<void()> fn);

    void update(float dt);

  private:
    // Shared, so a tick calls it without copying it (a copy may allocate) and it survives
    // its entry being replaced while it runs.
    using SharedCallback = std::shared_ptr<const Callback>;
    struct UpdateEntry {
        Ref* target;
        int priority;
        SharedCallback callback;
        std::uint64_t addedTick;
        bool removed = false;
    };
    struct TimerEntry {
        Ref* target;
        std::string key;
        SharedCallback callback;
        float interval;
        unsigned repeat;
        float delay;
        std::uint64_t addedTick;
        double elapsed = 0.0;
        unsigned timesFired = 0;
        bool removed = false;
    };
    void compact();
    // Releases the removed entries, last: a dying callback may release a node whose
    // destructor calls back into the scheduler.
    void releaseRemoved();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // sorted by priority, stable
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::unordered_set<const Ref*> paused_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;  // guarded by postedMutex_
    // An emptied list with capacity, swapped in for posted_ when a tick takes it; guarded by
    // postedMutex_.
    std::vector<std::function<void()>> postedSpare_;
    std::vector<std::unique_ptr<UpdateEntry>> removedUpdates_;
    std::vector<std::unique_ptr<TimerEntry>> removedTimers_;
    ActionManager* actionManager_ = nullptr;
    float timeScale_ = 1.0f;
    std::uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace eng
