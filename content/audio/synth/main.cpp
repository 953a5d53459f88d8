// mw_sound_synth: renders one of the game's sounds and writes it as MP3 (and a reference WAV).
//   mw_sound_synth --list
//   mw_sound_synth FILE OUT.mp3 [OUT.wav]

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Levels.h"
#include "Mp3Encoder.h"
#include "SoundCatalog.h"
#include "WavWriter.h"

namespace {

// Leaves an identical file untouched, so nothing downstream rebuilds needlessly.
void writeIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
            if (old == bytes) {
                return;
            }
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace synth;
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const SoundRecipe& r : soundCatalog()) {
            std::printf("%s\n", r.file);
        }
        return 0;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s --list | FILE OUT.mp3 [OUT.wav]\n", argv[0]);
        return 2;
    }
    const SoundRecipe* recipe = findSound(argv[1]);
    if (recipe == nullptr) {
        std::fprintf(stderr, "unknown sound %s\n", argv[1]);
        return 2;
    }
    try {
        const Buffer x = renderFinished(*recipe);
        Mp3Options options;
        options.kbps = recipe->kind == SoundKind::Music ? 64 : 56;
        options.wrapAround = recipe->kind != SoundKind::Effect;
        writeIfChanged(argv[2], encodeMp3(x, options));
        if (argc == 4) {
            writeWav(argv[3], x);
        }
        std::printf("%-22s %6.2f s  peak %6.2f dBFS  momentary %6.2f dB  rms %6.2f dB\n",
                    recipe->file, static_cast<double>(x.size()) / kSampleRate, gainToDb(peakOf(x)),
                    momentaryLoudnessDb(x), integratedLoudnessDb(x));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", recipe->file, e.what());
        return 1;
    }
    return 0;
}
