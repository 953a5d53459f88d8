/*
 * Renders a recipe, cleans it up according to its kind and sets its loudness last, since the
 * earlier steps can change the level.
 */
#include "Levels.h"

namespace synth {

Buffer renderFinished(const SoundRecipe& recipe) {
    Buffer x = recipe.render();
    const double target = meter::bandFor(recipe.role).targetLufs + kCodingLossLu;
    switch (recipe.kind) {
        case SoundKind::Effect:
            // Rumble goes before trimming, so that low-frequency residue does not count as sound
            // at the edges.
            removeRumble(x);
            trimSilence(x, -50.0);
            normaliseLoudness(x, target, kEffectCeiling, meter::Playback::Once);
            break;
        case SoundKind::LoopEffect:
            // No trimming, fades or filters: each would break the seam.
            removeOffset(x);
            normaliseLoudness(x, target, kEffectCeiling, meter::Playback::Loop);
            break;
        case SoundKind::Music:
            removeOffset(x);
            normaliseLoudness(x, target, kMusicCeiling, meter::Playback::Loop);
            break;
    }
    return x;
}

}  // namespace synth
