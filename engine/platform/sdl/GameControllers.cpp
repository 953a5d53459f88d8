/*
 * Keeps one open SDL handle per connected controller, keyed by joystick instance id, so that a
 * removal event or the destructor can close it.
 */
#include "engine/platform/sdl/GameControllers.h"

#include "engine/base/Log.h"

namespace eng::sdl {

void GameControllers::loadSystemMappings() {
    static const char* const kCandidates[] = {
        "/usr/share/sdl2/gamecontrollerdb.txt",
        "/usr/local/share/sdl2/gamecontrollerdb.txt",
        "/usr/share/gamecontrollerdb/gamecontrollerdb.txt",
    };
    for (const char* path : kCandidates) {
        SDL_RWops* file = SDL_RWFromFile(path, "rb");
        if (!file)
            continue;
        // The 1 makes SDL close the file, whether or not its mappings could be read.
        const int added = SDL_GameControllerAddMappingsFromRW(file, 1);
        if (added >= 0)
            ENG_LOG_INFO("input", "%d controller mappings from %s", added, path);
    }
}

GameControllers::~GameControllers() {
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

bool GameControllers::handleDeviceEvent(const SDL_Event& event, bool& removed) {
    removed = false;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        const int index = event.cdevice.which;
        // An added event carries a device index, a removed event the instance id. Keying the map
        // by id lets both reach the same entry.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // SDL counts opens of the same controller, so a second open would need a second close.
        if (open_.count(id))
            return true;
        if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
            open_[id] = controller;
            ENG_LOG_INFO("input", "controller connected: %s", SDL_GameControllerName(controller));
        }
        return true;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const auto it = open_.find(event.cdevice.which);
        if (it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            ENG_LOG_INFO("input", "controller disconnected");
        }
        removed = true;
        return true;
    }
    return false;
}

}  // namespace eng::sdl
