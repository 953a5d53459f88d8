/*
 * Keeps the window's place and size between runs and works out a first place when there is none.
 * Loading reads the text file and parses it, refusing implausible numbers; isPlacementOnScreen()
 * is a separate check against the displays, which loading does not make itself. Failures give an
 * empty result or a logged warning, so a missing file or folder does not stop the program.
 */
#include "engine/platform/sdl/WindowPlacement.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace eng::sdl {

namespace {
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 960;
constexpr int kMinGrabWidth = 64;    // of the top edge, to drag the window back
constexpr int kTitleBarHeight = 24;  // room that window managers put above the top edge
}  // namespace

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text) {
    std::istringstream in(text);
    WindowPlacement p;
    // Missing, non-numeric or overflowing numbers fail here. Text after the fourth number is
    // ignored.
    if (!(in >> p.x >> p.y >> p.width >> p.height))
        return std::nullopt;
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384)
        return std::nullopt;
    // Far beyond any desktop; keeps x + width and y + height inside an int.
    constexpr int kMaxCoordinate = 1 << 20;
    if (std::abs(p.x) > kMaxCoordinate || std::abs(p.y) > kMaxCoordinate)
        return std::nullopt;
    return p;
}

std::string formatWindowPlacement(const WindowPlacement& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + "\n";
}

bool isPlacementOnScreen(const WindowPlacement& p, const std::vector<SDL_Rect>& displays) {
    for (const SDL_Rect& d : displays) {
        // Too large for this display, but another one may still hold it.
        if (p.width > d.w || p.height > d.h)
            continue;
        const int left = std::max(p.x, d.x);
        const int right = std::min(p.x + p.width, d.x + d.w);
        const bool topInside = p.y >= d.y && p.y < d.y + d.h - kTitleBarHeight;
        // A window 640 wide at x = -600 shows only 40 pixels on a display starting at 0 and fails;
        // at x = -100 it shows 540 and passes. Without overlap the difference is zero or negative,
        // which fails for any window with a width.
        if (topInside && right - left >= std::min(kMinGrabWidth, p.width))
            return true;
    }
    return false;
}

SDL_Point defaultWindowSize(float scale, const SDL_Rect& usable) {
    // A given scale is used as it is, even if the window then exceeds the usable area.
    if (scale > 0.0f) {
        return {static_cast<int>(std::lround(kBaseWidth * scale)),
                static_cast<int>(std::lround(kBaseHeight * scale))};
    }
    float fit = 1.0f;
    if (usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar and frame.
        const float availH = static_cast<float>(usable.h) - kTitleBarHeight * 2;
        // A usable area of 1440 x 900 leaves 852 in height, so fit is 852 / 960 = 0.8875 and the
        // window becomes 568 x 852.
        fit = std::min({1.0f, static_cast<float>(usable.w) / kBaseWidth, availH / kBaseHeight});
        // Keeps the size positive on a tiny area, where availH can even be negative.
        fit = std::max(fit, 0.1f);
    }
    return {static_cast<int>(std::floor(kBaseWidth * fit)),
            static_cast<int>(std::floor(kBaseHeight * fit))};
}

SDL_Point defaultWindowPosition(SDL_Point size, const SDL_Rect& usable) {
    if (usable.w <= 0 || usable.h <= 0)
        return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
    // A window wider than the area starts at its left edge rather than beyond it.
    const int x = usable.x + std::max(0, (usable.w - size.x) / 2);
    // For a height of 852 in an area of 900, free is 24, so the window starts 24 + 12 = 36 below
    // the area's top.
    const int free = usable.h - kTitleBarHeight - size.y;
    const int y = usable.y + kTitleBarHeight + std::max(0, free / 2);
    return {x, y};
}

std::string windowPlacementPath() {
    // Beside the settings store, so that one folder holds everything the game saves.
    char* folder = SDL_GetPrefPath(KeyValueStore::kOrganisation, KeyValueStore::kApplication);
    if (!folder)
        return {};
    std::string path = std::string(folder) + "window.txt";
    // SDL allocated the folder string, so it goes back through SDL_free() once it has been copied.
    SDL_free(folder);
    return path;
}

std::optional<WindowPlacement> loadWindowPlacement() {
    const std::string path = windowPlacementPath();
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parseWindowPlacement(text.str());
}

void saveWindowPlacement(const WindowPlacement& placement) {
    const std::string path = windowPlacementPath();
    if (path.empty())
        return;
    std::ofstream out(path, std::ios::trunc);
    out << formatWindowPlacement(placement);
    // A file that could not be opened also ends up here, since the stream is then already in a
    // failed state.
    if (!out)
        ENG_LOG_WARN("window", "cannot remember the window in %s", path.c_str());
}

}  // namespace eng::sdl
