/*
 * Holds a fixed table from effect file name to caption text and display time, and looks captions
 * up in it by name.
 */
#include "game/services/SoundCaptions.h"

namespace sound_captions {

const std::vector<Caption>& all() {
    // Built on the first call and never changed, so pointers from captionFor stay valid. The views
    // point at string literals, which last for the whole run. Looping effects have 0 seconds.
    static const std::vector<Caption> table = {
        {"SE_CutIn_Horror4.mp3", "[a scream]", 1.5f},
        {"SE_CutIn_Horror6.mp3", "[a piercing shriek]", 1.5f},
        {"SE_Scream.mp3", "[a distant scream]", 2.0f},
        {"SE_Ghost.mp3", "[a ghostly wail]", 2.0f},
        {"SE_Laugh.mp3", "[someone laughs close by]", 2.0f},
        {"SE_Baby.mp3", "[a baby cries]", 2.0f},
        {"SE_Knife.mp3", "[a blade slashes]", 1.0f},
        {"SE_Thunder.mp3", "[thunder rumbles]", 2.0f},
        {"SE_LockerLoop.mp3", "[a locker rattles]", 0.0f},
        {"SE_Locker.mp3", "[a locker bursts open]", 1.2f},
        {"SE_MoveBed.mp3", "[a bed rolls]", 1.5f},
        {"SE_OpenSlow.mp3", "[a door creaks open]", 1.5f},
        {"SE_HeartBeatLoop.mp3", "[your heart pounds]", 0.0f},
        {"SE_MouthDie.mp3", "[something swallows you]", 1.5f},
        {"SE_Die.mp3", "[you are struck down]", 1.5f},
    };
    return table;
}

const Caption* captionFor(std::string_view file) {
    // Compares the whole name, case included, so a name with a folder in front finds nothing. Were
    // a file listed twice, the first entry would win.
    for (const Caption& caption : all())
        if (caption.file == file)
            return &caption;
    return nullptr;
}

}  // namespace sound_captions
