#pragma once

// Every sound the game asks for, by file name, with its recipe and how it is finished.

#include <functional>
#include <string_view>
#include <vector>

#include "MixBands.h"
#include "Signal.h"

namespace synth {

enum class SoundKind {
    Effect,      // trimmed, then normalised to the loudness of its role
    LoopEffect,  // an effect played looping: kept seamless, normalised like effects
    Music,       // a seamless loop
};

struct SoundRecipe {
    const char* file;  // as the game names it, e.g. "SE_Knife.mp3"
    SoundKind kind;
    meter::SoundRole role;  // sets the loudness it is finished to
    std::function<Buffer()> render;
};

const std::vector<SoundRecipe>& soundCatalog();
const SoundRecipe* findSound(std::string_view file);

}  // namespace synth
