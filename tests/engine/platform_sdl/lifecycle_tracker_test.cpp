#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/LifecycleTracker.h"

using namespace eng::sdl;

namespace {

class RecordingApp : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls += "B"; }
    void applicationWillEnterForeground() override { calls += "F"; }
    std::string calls;
};

SDL_WindowEvent windowEvent(SDL_WindowEventID id) {
    SDL_WindowEvent e{};
    e.type = SDL_WINDOWEVENT;
    e.event = static_cast<Uint8>(id);
    return e;
}

std::string feed(std::initializer_list<SDL_WindowEventID> events) {
    RecordingApp app;
    LifecycleTracker tracker(app);
    for (SDL_WindowEventID id : events) tracker.handleWindowEvent(windowEvent(id));
    return app.calls;
}

}  // namespace

TEST(LifecycleTracker, OneCallPerTransitionHoweverManyEventsMakeIt) {
    EXPECT_EQ(feed({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}), "BF");
    // Minimising also takes the focus: still one background call.
    EXPECT_EQ(feed({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN,
                    SDL_WINDOWEVENT_FOCUS_LOST}),
              "B");
    // Restored but not focused yet: still in the background until the focus returns.
    EXPECT_EQ(feed({SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_GAINED}),
              "BF");
    // Minimised without losing focus (some window managers), then restored.
    EXPECT_EQ(feed({SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}), "BF");
    // Already in front: gaining focus or being shown changes nothing.
    EXPECT_EQ(feed({SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESIZED}),
              "");
}
