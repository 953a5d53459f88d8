#pragma once

// Decodes an MP3 the way the game's audio path does (libmpg123, gapless on), mixed to mono.

#include <string>
#include <vector>

namespace content_test {

struct DecodedSound {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // mono, -1..1
    int clippedSamples = 0;      // samples at full scale
    std::string error;           // empty on success

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

DecodedSound decodeMp3(const std::string& path);

// Where the build puts the game's resources.
std::string contentPath(const std::string& relative);

// A shipped sound ("sounds/" + file under the resource root), decoded once per test run.
const DecodedSound& shippedSound(const std::string& file);

}  // namespace content_test
