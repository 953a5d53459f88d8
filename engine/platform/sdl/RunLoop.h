#pragma once

// The platform's main loop: makes the window (or the offscreen target for --headless),
// installs the backends, starts the application and runs frames until the window closes
// or --frames have been shown.

#include <functional>

#include "engine/platform/Application.h"
#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/FrameClient.h"

namespace eng::sdl {

// What the program adds to every frame, in frame numbers counted from 1 as input scripts
// count them.
struct FrameHooks {
    // Just before frame `frame` runs, after the platform's and the script's input for it have
    // been queued: a program's own input source feeds here, and a recorder sees everything.
    std::function<void(int frame)> beforeFrame;
    // After frame `frame` has run; true ends the run.
    std::function<bool(int frame)> afterFrame;
};

// The exit code of the process: 0, or 1 when the platform or the application failed to start.
int run(Application& app, const Options& options, FrameClient& client,
        const FrameHooks& hooks = {});

}  // namespace eng::sdl
