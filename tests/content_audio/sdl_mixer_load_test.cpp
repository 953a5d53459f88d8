/*
 * Loads the shipped sounds through SDL_mixer on SDL's dummy audio driver, so no sound hardware is
 * needed. The fixture opens the device and records the format it got, which the tests use to turn
 * chunk bytes into time. Effects and loops are loaded as chunks to check their length, and loops
 * also as music streams to check their type.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DecodedSound.h"
#include "ExpectedSounds.h"

namespace content_test {
namespace {

// The engine plays effects as chunks and music as streams through SDL_mixer.
class MixerLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before SDL_Init, which chooses the driver.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) {
            GTEST_SKIP() << "no audio subsystem: " << SDL_GetError();
        }
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
            SDL_Quit();
            GTEST_SKIP() << "cannot open the dummy device: " << Mix_GetError();
        }
        // TearDown runs even after a skip in SetUp, so this flag keeps it from closing a device
        // that was never opened.
        opened_ = true;
        Mix_QuerySpec(&rate_, &format_, &channels_);
    }
    void TearDown() override {
        if (opened_) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_Quit();
        }
    }
    bool opened_ = false;
    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
};

TEST_F(MixerLoad, EveryEffectLoadsAsAChunkOfTheRightLength) {
    for (const ExpectedSound& e : expectedSounds()) {
        const std::string path = contentPath("sounds/") + e.file;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << e.file << ": " << Mix_GetError();
        // Chunks are converted to the device's format on loading. For 16-bit mono a frame is 16 /
        // 8 * 1 = 2 bytes, so 44100 bytes at 22050 Hz are one second.
        const int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
        const double seconds = static_cast<double>(chunk->alen) / frameBytes / rate_;
        EXPECT_GE(seconds, e.minSeconds - 0.015) << e.file;
        EXPECT_LE(seconds, e.maxSeconds + 0.015) << e.file;
        Mix_FreeChunk(chunk);
    }
}

TEST_F(MixerLoad, MusicLoadsAsAStream) {
    for (const ExpectedSound& e : expectedSounds(true)) {
        const std::string path = contentPath("sounds/") + e.file;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << e.file << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
        Mix_FreeMusic(music);
    }
}

TEST_F(MixerLoad, LoopsDecodeToExactlyOnePeriod) {
    if (rate_ != 22050 || channels_ != 1) {
        GTEST_SKIP() << "the device runs at " << rate_ << " Hz, " << channels_ << " channels";
    }
    // Without the encoder delay and padding cut, each pass of a loop would carry a gap.
    for (const ExpectedSound& e : expectedSounds(true)) {
        Mix_Chunk* chunk = Mix_LoadWAV((contentPath("sounds/") + e.file).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // Two bytes per mono sample, which is why other device settings are skipped above:
        // resampling would change the count.
        EXPECT_EQ(static_cast<long>(chunk->alen / 2), std::lround(e.minSeconds * 22050)) << e.file;
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
}  // namespace content_test
