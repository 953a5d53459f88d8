#include "Levels.h"

namespace synth {

Buffer renderFinished(const SoundRecipe& recipe) {
    Buffer x = recipe.render();
    switch (recipe.kind) {
        case SoundKind::Effect:
            removeRumble(x);
            trimSilence(x, -50.0);
            normaliseEffect(x, kEffectLoudnessDb, kEffectCeiling);
            break;
        case SoundKind::LoopEffect:
            // No trimming, fades or filters: each would break the seam.
            removeOffset(x);
            normaliseEffect(x, kEffectLoudnessDb, kEffectCeiling);
            break;
        case SoundKind::Music:
            removeOffset(x);
            normaliseMusic(x, kMusicLoudnessDb, kMusicCeiling);
            break;
    }
    return x;
}

}  // namespace synth
