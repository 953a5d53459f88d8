/*
 * Checks which backend the opener hands over and that SDL's audio subsystem stays up just as long
 * as a device is owned. SDL_WasInit() reports process-wide state, so each test has to leave audio
 * closed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/sdl/AudioBackendOpener.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

using namespace eng;
using namespace eng::sdl;

TEST(AudioBackendOpener, AMutedRunGetsTheSilentBackend) {
    AudioBackendOpener opener(true);
    auto backend = opener.take();
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The test presets select SDL's dummy audio driver: a device that plays in silence.
TEST(AudioBackendOpener, HandsOverTheDeviceItOpenedMeanwhile) {
    AudioBackendOpener opener(false);
    auto backend = opener.take();
    ASSERT_NE(backend, nullptr);
    auto* mixer = dynamic_cast<SdlMixerAudioBackend*>(backend.get());
    // Without a usable driver take() still returns a backend, only of another type.
    if (!mixer)
        GTEST_SKIP() << "no SDL audio driver can be opened here";
    EXPECT_TRUE(mixer->isDeviceOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // After take() the device belongs to the backend: destroying it closes audio while the opener
    // still lives.
    backend.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioBackendOpener, ADeviceNeverTakenIsClosedWithTheOpener) {
    { AudioBackendOpener opener(false); }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
