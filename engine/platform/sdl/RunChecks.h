#pragma once

// Checks of the folders and files a run was told to use, made before anything starts: a
// resource folder that is missing or holds no game would otherwise run a blank game, and a
// screenshot with nowhere to go would be lost at the end of the run.

#include <string>

#include "engine/platform/sdl/CommandLine.h"

namespace eng::sdl {

// Empty when the paths can be used; otherwise one line naming the flag and the path.
std::string checkRunPaths(const Options& options);

}  // namespace eng::sdl
