#pragma once

// When screenshots are taken during a run and where they go.

#include <string>

#include "engine/resources/Image.h"

namespace eng::sdl {

// `frame` counts from 1.
inline bool isScreenshotFrame(int frame, int every) {
    return every > 0 && frame % every == 0;
}

// DIR/frame_000060.png
std::string screenshotPath(const std::string& dir, int frame);

// Writes the PNG, making the folder if needed; false (logged) on failure.
bool saveScreenshot(const Image& image, const std::string& path);

}  // namespace eng::sdl
