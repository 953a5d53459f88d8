#pragma once

// The game's window and its renderer: sized for the screen (or as remembered), resizable,
// high-DPI aware, toggling to desktop fullscreen and back to the same windowed size.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/sdl/CommandLine.h"

namespace eng::sdl {

class SdlWindow {
  public:
    // Null (logged) when no window or renderer can be made. The video subsystem must be up.
    static std::unique_ptr<SdlWindow> create(const std::string& title, const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getRenderer() const { return renderer_; }
    Uint32 getWindowId() const { return SDL_GetWindowID(window_); }
    bool hasVsync() const { return vsync_; }

    bool isFullscreen() const;
    void toggleFullscreen();
    // Window size in SDL's window coordinates (what mouse events use).
    SDL_Point getWindowSize() const;
    // Output size in pixels (larger than the window size on high-DPI screens).
    SDL_Point getOutputSize() const;
    // Writes the windowed size and place for the next start.
    void rememberPlacement() const;

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    SDL_Rect windowedRect_{};  // restored when leaving fullscreen
};

}  // namespace eng::sdl
