#pragma once

// Window focus and minimising, reduced to the application's two lifecycle calls: one call
// per change between foreground and background, however many window events make it up.

#include <SDL.h>

#include "engine/platform/Application.h"

namespace eng::sdl {

class LifecycleTracker {
  public:
    explicit LifecycleTracker(Application& app) : app_(app) {}

    // Returns true when the event moved the application to the background or back.
    bool handleWindowEvent(const SDL_WindowEvent& event);
    bool isInBackground() const { return background_; }

  private:
    Application& app_;
    bool focused_ = true;
    bool minimized_ = false;
    bool background_ = false;
};

}  // namespace eng::sdl
