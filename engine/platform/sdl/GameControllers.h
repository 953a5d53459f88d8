#pragma once

// Opens game controllers as they are plugged in and closes them when they go. SDL reports
// the controllers present at start as plug-ins too.

#include <SDL.h>

#include <map>

namespace eng::sdl {

class GameControllers {
  public:
    // Adds the mapping file a Debian package may ship; SDL's built-in mappings stay.
    static void loadSystemMappings();

    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // True for a device event; `removed` is set when a controller went away.
    bool handleDeviceEvent(const SDL_Event& event, bool& removed);
    int count() const { return static_cast<int>(open_.size()); }

  private:
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace eng::sdl
