#pragma once

// An RGBA surface with a software renderer on it: the render target of headless runs. Needs
// no window and no video driver.

#include <SDL.h>

namespace eng::sdl {

class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False when the surface or the renderer could not be made (logged).
    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* getRenderer() const { return renderer_; }
    // What the renderer draws into (RGBA32); SdlRenderBackend blends some pictures into it itself.
    SDL_Surface* getSurface() const { return surface_; }
    int getWidth() const { return surface_ ? surface_->w : 0; }
    int getHeight() const { return surface_ ? surface_->h : 0; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng::sdl
