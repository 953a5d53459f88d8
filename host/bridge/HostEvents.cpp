// The host's answers. A phone host calls these on its own thread, so they only hand work to
// the director's scheduler, which runs it on the game loop.

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "host/bridge/NativeInterface.h"

namespace {

constexpr float kChanceTimeDelay = 1.0f / 60.0f;

// Scheduler target of the bridge's timers. Static, so its first reference is never given up.
class HostEventTimers : public eng::Ref {};
HostEventTimers& timers() {
    static HostEventTimers instance;
    return instance;
}

void post(std::function<void()> work) {
    eng::Director::getInstance().getScheduler().performFunctionInMainThread(std::move(work));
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
        &timers(), key, 0.0f, 0, kChanceTimeDelay, false);
}

}  // namespace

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
