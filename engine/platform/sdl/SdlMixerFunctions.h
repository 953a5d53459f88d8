#pragma once

// The SDL_mixer functions the audio backend calls, bound when a device is first wanted: the
// mixer library and its codecs and synthesisers are not loaded by runs that play no sound.

#include <SDL_mixer.h>

namespace eng::sdl {

// clang-format off
#define ENG_MIXER_FUNCTIONS(X) \
    X(Mix_AllocateChannels) \
    X(Mix_CloseAudio) \
    X(Mix_FreeChunk) \
    X(Mix_FreeMusic) \
    X(Mix_GetChunk) \
    X(Mix_HaltChannel) \
    X(Mix_HaltMusic) \
    X(Mix_Init) \
    X(Mix_LoadMUS) \
    X(Mix_LoadWAV) \
    X(Mix_OpenAudio) \
    X(Mix_Pause) \
    X(Mix_PauseMusic) \
    X(Mix_PausedMusic) \
    X(Mix_PlayChannel) \
    X(Mix_PlayMusic) \
    X(Mix_Playing) \
    X(Mix_PlayingMusic) \
    X(Mix_Quit) \
    X(Mix_Resume) \
    X(Mix_ResumeMusic) \
    X(Mix_SetPanning) \
    X(Mix_Volume) \
    X(Mix_VolumeMusic)
// clang-format on

struct SdlMixerFunctions {
#define ENG_MIXER_FUNCTION(name) decltype(&::name) name = nullptr;
    ENG_MIXER_FUNCTIONS(ENG_MIXER_FUNCTION)
#undef ENG_MIXER_FUNCTION
};

// Null (logged once) when the library or one of its functions cannot be had.
const SdlMixerFunctions* sdlMixerFunctions();

}  // namespace eng::sdl
