// The host's answers. A phone host calls these on its own thread, so they only queue work;
// a per-frame timer on the director's scheduler runs it on the game loop.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "host/bridge/NativeInterface.h"

namespace {

constexpr const char* kPumpKey = "host events";
constexpr float kChanceTimeDelay = 1.0f / 60.0f;

// Scheduler target of the bridge's timers. Static, so its first reference is never given up.
class HostEventPump : public eng::Ref {};
HostEventPump& pump() {
    static HostEventPump instance;
    return instance;
}

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

void post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(queueMutex());
    queue().push_back(std::move(work));
}

void drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        work.swap(queue());
    }
    for (auto& w : work) w();
}

void postChanceTime(bool done) {
    eng::Director& director = eng::Director::getInstance();
    if (!director.getRunningScene())
        return;
    // Each answer gets its own timer, so two answers in one frame are both delivered.
    static unsigned serial = 0;
    const std::string key = "ChanceTime " + std::to_string(++serial);
    director.getScheduler().schedule(
        [done](float) {
            eng::Value value(done);
            eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
                host::kChanceTimeEvent, &value);
        },
        &pump(), key, 0.0f, 0, kChanceTimeDelay, false);
}

}  // namespace

namespace host {
void installHostEventPump() {
    eng::Scheduler& scheduler = eng::Director::getInstance().getScheduler();
    if (!scheduler.isScheduled(kPumpKey, &pump()))
        scheduler.schedule([](float) { drain(); }, &pump(), kPumpKey, 0.0f,
                           eng::Scheduler::REPEAT_FOREVER, 0.0f, false);
}
}  // namespace host

void hintNormCompleted(int done) {
    if (done) {
        ENG_LOG_DEBUG(host::kLogTag, "ヒントを得るためのノルマ達成");
        post([] {
            eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
                host::kShareDeHintEvent);
        });
    } else {
        ENG_LOG_DEBUG(host::kLogTag, "ヒントを得るためのノルマをこなしていない");
    }
}

void tweetCompleted(int result) {
    const bool done = result == 1;
    post([done] { postChanceTime(done); });
}
