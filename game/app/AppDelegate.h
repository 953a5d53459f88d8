#pragma once

// The application object the platform drives: start-up (view, search paths, the host's
// window size, preloads, shared atlases, first scene), going to the background and coming
// back.

#include <functional>

#include "engine/platform/Application.h"

namespace eng {
class Scene;
}

class AppDelegate : public eng::Application {
  public:
    // Builds the first scene; `stage` is the one asked for on the command line (0: none).
    using FirstSceneFactory = std::function<eng::Scene*(int stage)>;

    // `stage` 0 starts on the first screen.
    explicit AppDelegate(int stage = 0);

    // Until the title screen exists the start-up scene is shown.
    void setFirstSceneFactory(FirstSceneFactory factory) { firstScene_ = std::move(factory); }

    bool applicationDidFinishLaunching() override;
    // Pauses a stage in play (which opens its pause overlay), freezes the director and all
    // sound.
    void applicationDidEnterBackground() override;
    // Resumes everything, except that an interrupted stage stays frozen behind its pause
    // overlay until the player resumes it.
    void applicationWillEnterForeground() override;

  private:
    int stage_;
    FirstSceneFactory firstScene_;
};
