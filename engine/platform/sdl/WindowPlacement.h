#pragma once

// The window's size and place between runs, kept in a one-line file in SDL's preferences
// folder, and the checks that keep a remembered window on a screen that still exists.

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

std::optional<WindowPlacement> parseWindowPlacement(const std::string& text);
std::string formatWindowPlacement(const WindowPlacement& placement);

// A window is usable when it fits on one display and enough of its top edge (where the title
// bar is) lies on that display to grab it.
bool isPlacementOnScreen(const WindowPlacement& placement, const std::vector<SDL_Rect>& displays);

// 640 x 960 times `scale`; with scale 0 the largest size up to 640 x 960 that fits the usable
// area, keeping the aspect.
SDL_Point defaultWindowSize(float scale, const SDL_Rect& usable);

// Where a new window of `size` goes: centred in the usable area with its title bar inside it
// (a window manager pushes a window whose title bar would cover a panel down, cutting off its
// bottom). SDL_WINDOWPOS_CENTERED when nothing is known about the screen.
SDL_Point defaultWindowPosition(SDL_Point size, const SDL_Rect& usable);

// The file under SDL's preferences folder; empty when there is none.
std::string windowPlacementPath();
std::optional<WindowPlacement> loadWindowPlacement();
void saveWindowPlacement(const WindowPlacement& placement);

}  // namespace eng::sdl
