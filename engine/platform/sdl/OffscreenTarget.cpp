/*
 * Makes the surface first, then a software renderer that draws into it.
 */
#include "engine/platform/sdl/OffscreenTarget.h"

#include "engine/base/Log.h"

namespace eng::sdl {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        ENG_LOG_ERROR("render", "cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        // renderer_ is still null here, so isValid() reports the failure.
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
        ENG_LOG_ERROR("render", "cannot make a software renderer: %s", SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer draws into the surface, so it has to go before the surface is freed.
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
}

}  // namespace eng::sdl
