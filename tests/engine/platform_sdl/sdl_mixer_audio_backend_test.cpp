/*
 * Runs the SDL_mixer backend against a real mixer and checks it from both sides, through its own
 * methods and through SDL_mixer's global channel state. The suite first writes two tone files into
 * a temporary folder, and each test opens a backend of its own. The tests cover effect ids,
 * volumes, missing files, music state and the loss and return of the audio device. The last test
 * needs no device and checks the silent backend chosen for muted runs.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// Low byte first, as WAV files need, whatever the byte order of the machine. put32 builds on it
// and writes the low half first.
void put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit tone of `seconds`.
void writeTone(const std::string& path, float seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining headers plus 2 bytes
    // per sample. Three seconds are 66150 samples, so 132336.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    // Format 1 is plain PCM, and the next 1 is the channel count. The byte rate and the block size
    // below follow from one channel of 2 bytes per sample and must change with it.
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    // The peak of 8000 stays well inside 16 bits. Going through int16_t first keeps the sign of
    // negative samples in the bits that put16 writes.
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                       8000 * std::sin(2.0f * 3.14159f * 440.0f * i / rate))));
}

class MixerBackendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Per process: ctest runs the cases of this suite side by side.
        dir_ =
            std::filesystem::temp_directory_path() / ("mw_mixer_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        writeTone((dir_ / "long.wav").string(), 3.0f);
        writeTone((dir_ / "short.wav").string(), 0.05f);
    }

    // A skip in SetUp() keeps the test body from running, so the tests use backend_ without
    // checking it for null.
    void SetUp() override {
        // The test presets select SDL's dummy audio driver: a device that plays in silence.
        backend_ = SdlMixerAudioBackend::open();
        if (!backend_)
            GTEST_SKIP() << "no SDL audio driver can be opened here";
    }

    static std::string file(const char* name) { return (dir_ / name).string(); }

    static inline std::filesystem::path dir_;
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    std::unique_ptr<SdlMixerAudioBackend> backend_;
};

}  // namespace

// An id stands for one playing of a sound, not for a mixer channel. Passing -1 to Mix_Playing and
// Mix_Paused counts over all channels, so the counts show whether the stale id reached the new
// effect.
TEST_F(MixerBackendTest, EffectsGetDistinctIdsAndStaleIdsTouchNothing) {
    const unsigned a = backend_->playEffect(file("long.wav"), false, 1.0f, 0.0f, 1.0f);
    ASSERT_GT(a, 0u);
    backend_->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The next effect likely reuses the channel; the old id must not stop it.
    const unsigned b = backend_->playEffect(file("long.wav"), true, 1.0f, -1.0f, 0.5f);
    ASSERT_GT(b, 0u);
    EXPECT_NE(a, b);
    backend_->stopEffect(a);
    backend_->pauseEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    backend_->pauseEffect(b);
    EXPECT_EQ(Mix_Paused(-1), 1);
    backend_->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    backend_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// The channel volume is the effects volume times the effect's own gain: 128 * 0.5 * 0.5 = 32.
// Raising the effects volume to 1 must reach the effect already playing and keep its gain, giving
// 64.
TEST_F(MixerBackendTest, VolumesScaleTheChannelByGain) {
    backend_->setEffectsVolume(0.5f);
    const unsigned id = backend_->playEffect(file("long.wav"), false, 1.0f, 0.0f, 0.5f);
    ASSERT_GT(id, 0u);
    int playing = -1;
    // Mix_AllocateChannels(-1) only reports the number of channels. Just one effect is playing, so
    // the search finds its channel.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
        if (Mix_Playing(ch))
            playing = ch;
    }
    ASSERT_GE(playing, 0);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 4);
    backend_->setEffectsVolume(1.0f);
    EXPECT_EQ(Mix_Volume(playing, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerBackendTest, MissingFilesAreSilentAndLoggedOnce) {
    int lines = 0;
    // The sink captures the local `lines` by reference, so the old one must be put back before the
    // test returns. The checks in between are EXPECTs, which do not leave early.
    const LogSink old = setLogSink(
        [&](LogLevel, std::string_view tag, std::string_view) { lines += tag == "audio"; });
    EXPECT_EQ(backend_->playEffect(file("absent.wav"), false, 1, 0, 1), 0u);
    EXPECT_EQ(backend_->playEffect(file("absent.wav"), false, 1, 0, 1), 0u);
    backend_->playMusic(file("absent-music.wav"), true);
    backend_->playMusic(file("absent-music.wav"), true);
    setLogSink(old);
    // Four failed calls on two different files make two lines, one for each file.
    EXPECT_EQ(lines, 2);
    EXPECT_FALSE(backend_->isMusicPlaying());
}

// A paused tune counts as not playing here, although Mix_PlayingMusic() itself ignores pausing.
TEST_F(MixerBackendTest, MusicPausesResumesAndStops) {
    backend_->playMusic(file("long.wav"), true);
    EXPECT_TRUE(backend_->isMusicPlaying());
    backend_->pauseMusic();
    EXPECT_FALSE(backend_->isMusicPlaying());
    backend_->resumeMusic();
    EXPECT_TRUE(backend_->isMusicPlaying());
    backend_->stopMusic();
    EXPECT_FALSE(backend_->isMusicPlaying());
}

// The backend keeps the wanted music and its state apart from the device. The tune is paused when
// the device goes and resumed while there is none, so after the reopening it has to play, not stay
// paused.
TEST_F(MixerBackendTest, LostDeviceIsReopenedAndTheMusicGoesOn) {
    backend_->playMusic(file("long.wav"), true);
    backend_->pauseMusic();
    SDL_AudioDeviceEvent removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    backend_->handleDeviceEvent(removed);
    EXPECT_FALSE(backend_->isDeviceOpen());
    // Without a device nothing plays, but calls are harmless.
    EXPECT_EQ(backend_->playEffect(file("short.wav"), false, 1, 0, 1), 0u);
    backend_->resumeMusic();
    EXPECT_TRUE(backend_->isMusicPlaying());

    SDL_AudioDeviceEvent added{};
    added.type = SDL_AUDIODEVICEADDED;
    backend_->handleDeviceEvent(added);
    ASSERT_TRUE(backend_->isDeviceOpen());
    EXPECT_TRUE(backend_->isMusicPlaying());
    // Asks the mixer itself, since isMusicPlaying() was already true without a device and proves
    // nothing about sound.
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_GT(backend_->playEffect(file("short.wav"), false, 1, 0, 1), 0u);
}

// The silent backend still hands out fresh non-zero ids and tracks the music state, so callers see
// the same behaviour as with sound. It does so for files that this test never creates.
TEST(AudioBackendChoice, MutedRunsGetTheSilentBackend) {
    auto backend = createAudioBackend(true);
    EXPECT_NE(dynamic_cast<eng::SilentAudioBackend*>(backend.get()), nullptr);
    const unsigned a = backend->playEffect("x.mp3", false, 1, 0, 1);
    EXPECT_GT(a, 0u);
    EXPECT_NE(backend->playEffect("x.mp3", false, 1, 0, 1), a);
    backend->playMusic("m.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
}
