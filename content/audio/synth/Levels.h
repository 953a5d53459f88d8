#pragma once

// The finishing stage every sound goes through: each leaves at the loudness of its role (see
// MixBands.h) with its peaks held under a ceiling.

#include "SoundCatalog.h"

namespace synth {

// Sample ceilings, under the true-peak ceiling of the mix by the overshoot that MP3 coding
// and the points between samples add.
constexpr double kEffectCeiling = 0.72;  // -2.9 dBFS
constexpr double kMusicCeiling = 0.6;    // -4.4 dBFS
// MP3 coding at the game's rates takes about this much off the loudness (its low-pass removes
// highs that the loudness weighting favours), so renders aim this much over their target.
constexpr double kCodingLossLu = 0.4;

Buffer renderFinished(const SoundRecipe& recipe);

}  // namespace synth
