#pragma once

// The platform's main loop: makes the window (or the offscreen target for --headless),
// installs the backends, starts the application and runs frames until the window closes
// or --frames have been shown.

#include "engine/platform/Application.h"
#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/FrameClient.h"

namespace eng::sdl {

// The exit code of the process: 0, or 1 when the platform or the application failed to start.
int run(Application& app, const Options& options, FrameClient& client);

}  // namespace eng::sdl
