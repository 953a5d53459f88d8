#pragma once

#include <string>

#include "Signal.h"

namespace synth {

// 16-bit mono PCM WAV at the synthesiser's rate: the pre-encoding reference for listening.
void writeWav(const std::string& path, const Buffer& mono);

}  // namespace synth
