/*
 * Loads SDL_mixer on the first call and keeps the outcome, so later calls get the same table of
 * function pointers, or null again without another try.
 */
#include "engine/platform/sdl/SdlMixerFunctions.h"

#include <optional>

#include "engine/platform/LazyLibrary.h"

namespace eng::sdl {

const SdlMixerFunctions* sdlMixerFunctions() {
    static LazyLibrary library("SDL2_mixer", {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
    static const std::optional<SdlMixerFunctions> bound = []() -> std::optional<SdlMixerFunctions> {
        if (!library.open())
            return std::nullopt;
        SdlMixerFunctions f;
        bool all = true;
// Binding stands left of && so that each name is tried even after one has failed.
#define ENG_BIND_MIXER(name) all = ENG_BIND_FUNCTION(library, f, name) && all;
        ENG_MIXER_FUNCTIONS(ENG_BIND_MIXER)
#undef ENG_BIND_MIXER
        if (!all)
            return std::nullopt;
        return f;
    }();
    return bound ? &*bound : nullptr;
}

}  // namespace eng::sdl
