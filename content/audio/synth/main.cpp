// mw_sound_synth: renders one of the game's sounds and writes it as MP3 (and a reference WAV).
//   mw_sound_synth --list
//   mw_sound_synth FILE OUT.mp3 [OUT.wav]
//   mw_sound_synth --table SOUND_DIR [OUT.txt]  measures the shipped files against the mix and
//                                               prints the table (kept in OUT.txt); exits 1, and
//                                               removes OUT.txt, when a sound is off

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Dsp.h"
#include "LevelTable.h"
#include "Levels.h"
#include "Loudness.h"
#include "Mp3Encoder.h"
#include "SoundCatalog.h"
#include "WavWriter.h"

namespace {

// Leaves an identical file untouched, so nothing downstream rebuilds needlessly.
void writeIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    {
        // The inner scope closes the reader before the same path is opened for writing. A missing
        // file fails the test below and goes straight on to the write.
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
    // One test after the write covers both a failed open and a failed write, since either leaves
    // the stream in a failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

// Modes are told apart by argument count as well as by the first word, so a bare --table falls
// through to the usage text. Exit code 2 means bad arguments or an unknown sound; 1 means a failed
// render or write, or a table that is off.
int main(int argc, char** argv) {
    using namespace synth;
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const SoundRecipe& r : soundCatalog()) {
            std::printf("%s\n", r.file);
        }
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--table") {
        const LevelTable table = measureLevels(argv[2]);
        std::fputs(table.text.c_str(), stdout);
        if (argc == 4) {
            // The old table goes first, so a run that finds a sound off leaves no file that could
            // pass for a good result. The write below therefore starts from a missing file.
            std::remove(argv[3]);
            if (table.ok) {
                writeIfChanged(argv[3], {table.text.begin(), table.text.end()});
            }
        }
        if (!table.ok) {
            std::fprintf(stderr, "a sound is outside its loudness band or over the peak ceiling\n");
        }
        return table.ok ? 0 : 1;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s --list | --table DIR [STAMP] | FILE OUT.mp3 [OUT.wav]\n",
                     argv[0]);
        return 2;
    }
    const SoundRecipe* recipe = findSound(argv[1]);
    if (recipe == nullptr) {
        std::fprintf(stderr, "unknown sound %s\n", argv[1]);
        return 2;
    }
    try {
        // The MP3, the WAV and the meter all take this one buffer, so the printed levels describe
        // the samples before encoding, not the decoded MP3.
        const Buffer x = renderFinished(*recipe);
        Mp3Options options;
        // Music gets 64 kbps and every other kind 56. Wrap-around is on for all kinds but Effect,
        // matching the Loop and Once choice made for the meter below.
        options.kbps = recipe->kind == SoundKind::Music ? 64 : 56;
        options.wrapAround = recipe->kind != SoundKind::Effect;
        writeIfChanged(argv[2], encodeMp3(x, options));
        if (argc == 4) {
            writeWav(argv[3], x);
        }
        const meter::Levels levels = meter::measure(
            x, kSampleRate,
            recipe->kind == SoundKind::Effect ? meter::Playback::Once : meter::Playback::Loop);
        // The cast makes the division a floating-point one, so one and a half times kSampleRate
        // samples print as 1.50 s.
        std::printf("%-22s %6.2f s  %6.1f LUFS  peak %6.1f dBFS  true peak %6.1f dBTP\n",
                    recipe->file, static_cast<double>(x.size()) / kSampleRate,
                    levels.integratedLufs, levels.samplePeakDb, levels.truePeakDb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", recipe->file, e.what());
        return 1;
    }
    return 0;
}
