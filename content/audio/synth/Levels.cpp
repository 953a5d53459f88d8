#include "Levels.h"

namespace synth {

Buffer renderFinished(const SoundRecipe& recipe) {
    Buffer x = recipe.render();
    switch (recipe.kind) {
        case SoundKind::Effect:
            trimSilence(x, -50.0);
            normaliseEffect(x, kEffectLoudnessDb, kEffectCeiling);
            break;
        case SoundKind::LoopEffect:
            // No trimming or fades: either would break the seam.
            normaliseEffect(x, kEffectLoudnessDb, kEffectCeiling);
            break;
        case SoundKind::Music:
            normaliseMusic(x, kMusicLoudnessDb, kMusicCeiling);
            break;
    }
    return x;
}

}  // namespace synth
