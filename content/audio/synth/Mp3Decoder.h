#pragma once

// Decodes a shipped MP3 as the game's audio path does (libmpg123 with gapless playback on),
// mixed to mono, so levels are measured on what the player hears rather than on the render.

#include <string>
#include <vector>

namespace synth {

struct DecodedMp3 {
    long rate = 0;
    std::vector<float> samples;  // mono, -1..1
    std::string error;           // empty on success
};

DecodedMp3 decodeMp3File(const std::string& path);

}  // namespace synth
