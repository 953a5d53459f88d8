/*
 * Folds window events into two flags, derives one background state from them, and calls the
 * application only when that state flips.
 */
#include "engine/platform/sdl/LifecycleTracker.h"

namespace eng::sdl {

bool LifecycleTracker::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
        default:
            return false;
    }
    const bool background = minimized_ || !focused_;
    // If FOCUS_LOST and MINIMIZED both arrive, the first flips the state and the second stops
    // here. Coming back needs both flags cleared.
    if (background == background_)
        return false;
    background_ = background;
    if (background)
        app_.applicationDidEnterBackground();
    else
        app_.applicationWillEnterForeground();
    return true;
}

}  // namespace eng::sdl
