#pragma once

// The finishing stage every sound goes through, and the levels the game mixes at.

#include "SoundCatalog.h"

namespace synth {

// Effects share one loudness; music sits well under it so effects cut through.
constexpr double kEffectLoudnessDb = -16.0;  // loudest 300 ms window
constexpr double kMusicLoudnessDb = -27.0;   // whole loop
// Peak ceilings leave room for the small overshoot MP3 decoding adds.
constexpr double kEffectCeiling = 0.84;  // -1.5 dBFS
constexpr double kMusicCeiling = 0.5;    // -6 dBFS

Buffer renderFinished(const SoundRecipe& recipe);

}  // namespace synth
