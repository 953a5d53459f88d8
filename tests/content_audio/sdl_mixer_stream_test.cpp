#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DecodedSound.h"
#include "ExpectedSounds.h"

namespace content_test {
namespace {

// Streams each music file through SDL_mixer exactly as the game does (looping forever) into
// SDL's disk audio driver, which renders as fast as it can, and checks the output runs past
// the end of the file straight into its first sample again.
class MixerStream : public ::testing::Test {
  protected:
    void SetUp() override {
        rawPath_ = (std::filesystem::temp_directory_path() /
                    ("mw_mixer_" + std::to_string(::getpid()) + ".raw"))
                       .string();
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", rawPath_.c_str(), 1);
        SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) {
            GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
        }
        initialised_ = true;
    }
    void TearDown() override {
        if (initialised_) {
            SDL_Quit();
        }
        std::error_code ignored;
        std::filesystem::remove(rawPath_, ignored);
    }

    // Opens a fresh device (the driver truncates its file), plays `path` looping until at least
    // `samples` have been written or 20 s pass, and returns everything written.
    std::vector<short> renderLooping(const std::string& path, long samples) {
        std::vector<short> out;
        if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
            ADD_FAILURE() << "cannot open the disk device: " << Mix_GetError();
            return out;
        }
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (rate != 22050 || channels != 1 || format != AUDIO_S16SYS || music == nullptr) {
            ADD_FAILURE() << path << ": device " << rate << " Hz x" << channels << ", "
                          << Mix_GetError();
        } else {
            Mix_PlayMusic(music, -1);
            const Uint32 start = SDL_GetTicks();
            const auto bytes = static_cast<std::uintmax_t>(samples) * 2;
            std::error_code ec;
            while (SDL_GetTicks() - start < 20000 &&
                   !(std::filesystem::file_size(rawPath_, ec) >= bytes && !ec)) {
                SDL_Delay(10);
            }
            Mix_HaltMusic();
        }
        Mix_FreeMusic(music);
        Mix_CloseAudio();
        if (FILE* f = std::fopen(rawPath_.c_str(), "rb")) {
            out.resize(static_cast<size_t>(samples) * 2);
            out.resize(std::fread(out.data(), 2, out.size(), f));
            std::fclose(f);
        }
        return out;
    }

    std::string rawPath_;
    bool initialised_ = false;
};

TEST_F(MixerStream, MusicRunsFromItsLastSampleStraightIntoItsFirst) {
    for (const ExpectedSound& e : expectedSounds(true)) {
        if (e.use != Use::Music) {
            continue;
        }
        const std::string path = contentPath("sounds/") + e.file;
        const DecodedSound decoded = decodeMp3(path);
        ASSERT_TRUE(decoded.error.empty()) << decoded.error;
        std::vector<int> expected;
        for (float s : decoded.samples) {
            expected.push_back(static_cast<int>(std::lround(s * 32768.0f)));
        }
        const long n = static_cast<long>(expected.size());
        // Five seconds to spare: a loaded machine's device can open with over a second of silence.
        const std::vector<short> out = renderLooping(path, n * 3 / 2 + 5 * 22050);
        const long got = static_cast<long>(out.size());

        // The device may start with silence: align on a stretch of the music that has sound.
        constexpr long kProbe = 2205, kProbeLength = 64;
        auto matchesAt = [&](long k) {
            for (long i = 0; i < kProbeLength; ++i) {
                if (std::abs(out[static_cast<size_t>(k + i)] -
                             expected[static_cast<size_t>(kProbe + i)]) > 1) {
                    return false;
                }
            }
            return true;
        };
        long begin = -1;
        for (long k = kProbe; k + kProbeLength < got && begin < 0; ++k) {
            begin = matchesAt(k) ? k - kProbe : -1;
        }
        ASSERT_GE(begin, 0) << e.file << ": the stream never matched the file";
        ASSERT_GE(got - begin, n + n / 2) << e.file << ": too little was rendered";
        long worst = 0, worstAt = 0;
        for (long i = 0; i < n + n / 2; ++i) {
            const long d = std::abs(out[static_cast<size_t>(begin + i)] -
                                    expected[static_cast<size_t>(i % n)]);
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 1) << e.file << ": differs by " << worst << " at sample " << worstAt
                            << " (the loop point is " << n << ")";
    }
}

}  // namespace
}  // namespace content_test
