#pragma once

// What a deaf or hard-of-hearing player (or one with the phone on mute) reads while a sound
// that carries meaning plays: one line per effect file, and how long it is shown when the
// effect does not loop (about the length of the sound). Looping effects are captioned until
// they are stopped.

#include <string_view>
#include <vector>

namespace sound_captions {

struct Caption {
    std::string_view file;
    std::string_view text;
    float seconds;
};

// Null for effects that carry nothing a caption must tell (buttons, the player's own steps).
const Caption* captionFor(std::string_view file);
const std::vector<Caption>& all();

}  // namespace sound_captions
