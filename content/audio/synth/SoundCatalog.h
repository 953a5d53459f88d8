#pragma once

// Every sound the game asks for, by file name, with its recipe and how it is finished.

#include <string_view>
#include <vector>

#include "Signal.h"

namespace synth {

enum class SoundKind {
    Effect,      // trimmed and normalised to the effect loudness
    LoopEffect,  // an effect played looping: kept seamless, normalised like effects
    Music,       // a seamless loop at the quieter music loudness
};

struct SoundRecipe {
    const char* file;  // as the game names it, e.g. "SE_Knife.mp3"
    SoundKind kind;
    Buffer (*render)();
};

const std::vector<SoundRecipe>& soundCatalog();
const SoundRecipe* findSound(std::string_view file);

}  // namespace synth
