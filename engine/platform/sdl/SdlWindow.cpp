/*
 * Opens the game's window with a renderer and moves it between windowed and desktop fullscreen.
 * Creation picks a rectangle from the screen or the last saved placement, makes the window, then
 * the renderer that draws into it, and shows the result only once both exist. The windowed
 * rectangle is shared state: creation fills it, going fullscreen refreshes it, and leaving
 * fullscreen or saving the placement reads it back.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/sdl/WindowPlacement.h"

namespace eng::sdl {

namespace {

// Falls back to a display's full bounds when its usable area can't be had, and skips a display
// that gives neither, so a position in the result need not be SDL's display index. An error count
// is negative and leaves the list empty.
std::vector<SDL_Rect> usableDisplayBounds() {
    std::vector<SDL_Rect> bounds;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            bounds.push_back(r);
    }
    return bounds;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, const Options& options) {
    // Owned from the start, so each early return below destroys whatever has been made so far.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    const std::vector<SDL_Rect> displays = usableDisplayBounds();
    const SDL_Rect primary = displays.empty() ? SDL_Rect{0, 0, 0, 0} : displays.front();

    SDL_Point size = defaultWindowSize(options.scale, primary);
    const SDL_Point centred = defaultWindowPosition(size, primary);
    int x = centred.x, y = centred.y;
    // An explicit scale asks for a size; otherwise the last window comes back if it still fits.
    if (options.scale <= 0.0f) {
        if (const auto remembered = loadWindowPlacement()) {
            if (isPlacementOnScreen(*remembered, displays)) {
                x = remembered->x;
                y = remembered->y;
                size = {remembered->width, remembered->height};
            }
        }
    }

    // Hidden until a renderer exists, so a failed start never flashes an empty window.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.windowMode == WindowMode::Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    self->window_ = SDL_CreateWindow(title.c_str(), x, y, size.x, size.y, flags);
    if (!self->window_) {
        ENG_LOG_ERROR("window", "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(self->window_, 160, 240);
    // Set even when starting in fullscreen, so the first toggle has a windowed rectangle to return
    // to.
    self->windowedRect_ = {x, y, size.x, size.y};

    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED;
    if (options.vsync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    self->renderer_ = SDL_CreateRenderer(self->window_, -1, rendererFlags);
    if (!self->renderer_) {
        ENG_LOG_WARN("window", "no accelerated renderer (%s); drawing in software", SDL_GetError());
        self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!self->renderer_) {
        ENG_LOG_ERROR("window", "cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(self->renderer_, &info);
    // Asked of the renderer rather than taken from the options: the software fallback is created
    // without requesting vsync.
    self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    ENG_LOG_INFO("window", "%d x %d window, renderer %s%s", size.x, size.y, info.name,
                 self->vsync_ ? ", vsync" : "");
    SDL_ShowWindow(self->window_);
    return self;
}

// The renderer draws into the window, so it goes first. Either may be null after a failed
// create().
SdlWindow::~SdlWindow() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

bool SdlWindow::isFullscreen() const {
    // The desktop flag includes the plain fullscreen bit, so a non-zero test reports both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::toggleFullscreen() {
    if (isFullscreen()) {
        // Fullscreen is left first so that the size and position apply to the windowed state.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedRect_.w, windowedRect_.h);
        SDL_SetWindowPosition(window_, windowedRect_.x, windowedRect_.y);
        return;
    }
    // Must be read before the switch, since afterwards SDL reports the fullscreen rectangle.
    SDL_GetWindowPosition(window_, &windowedRect_.x, &windowedRect_.y);
    SDL_GetWindowSize(window_, &windowedRect_.w, &windowedRect_.h);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        ENG_LOG_WARN("window", "cannot go fullscreen: %s", SDL_GetError());
}

SDL_Point SdlWindow::getWindowSize() const {
    SDL_Point p{};
    SDL_GetWindowSize(window_, &p.x, &p.y);
    return p;
}

SDL_Point SdlWindow::getOutputSize() const {
    SDL_Point p{};
    if (SDL_GetRendererOutputSize(renderer_, &p.x, &p.y) != 0)
        SDL_GetWindowSizeInPixels(window_, &p.x, &p.y);
    return p;
}

void SdlWindow::rememberPlacement() const {
    WindowPlacement p;
    // In fullscreen the live size is the whole screen, so the kept windowed rectangle is saved
    // instead.
    if (isFullscreen()) {
        p = {windowedRect_.x, windowedRect_.y, windowedRect_.w, windowedRect_.h};
    } else {
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
    }
    if (p.width > 0 && p.height > 0)
        saveWindowPlacement(p);
}

}  // namespace eng::sdl
