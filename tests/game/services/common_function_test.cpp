/*
 * Checks the CommonFunction helpers for timer text, angles, the release date, playback and volume.
 * The first three tests run tables of inputs against expected results. The sound test calls the
 * wrappers and then looks for their effect in SoundManager or in the recording audio backend, with
 * the manager destroyed before and after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "game/services/CommonFunction.h"
#include "game/services/SoundManager.h"
#include "tests/game/services/ServicesTestSupport.h"

TEST(CommonFunction, TimerTextShowsSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hundredths are cut, not rounded, and minutes are not split off: 12.345 gives 12:34 and 61.25
    // gives 61:25.
    const Case cases[] = {
        {12.345f, "12:34"}, {0.0f, "00:00"}, {5.5f, "05:50"}, {61.25f, "61:25"}, {130.0f, "130:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(CommonFunction::getFormatTimerString(c.seconds), c.text);
}

TEST(CommonFunction, AngleIsZeroUpAndGrowsClockwise) {
    struct Case {
        eng::Vec2 to;
        float degrees;
    };
    const eng::Vec2 from{10, 10};
    // The start is (10, 10), so (20, 10) lies to the right at 90 degrees, while a point to the
    // left gives -90 and not 270.
    const Case cases[] = {
        {{10, 20}, 0.0f},  {{20, 20}, 45.0f}, {{20, 10}, 90.0f},
        {{10, 0}, 180.0f}, {{0, 10}, -90.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(CommonFunction::getAngle(from, c.to), c.degrees, 1e-3f);
}

TEST(CommonFunction, ReleaseDateIsLocalMidnightOfTheNinthOfSeptember2013) {
    const char* old = std::getenv("TZ");
    // Copied, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        std::time_t expected;
    };
    // POSIX zone strings need no zone database.
    const Case cases[] = {{"UTC0", 1378684800}, {"JST-9", 1378652400}, {"EST5EDT", 1378699200}};
    // Local midnight falls nine hours before UTC midnight for JST-9 and four hours after it for
    // EST5EDT, where daylight time applies in September.
    for (const Case& c : cases) {
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        EXPECT_EQ(CommonFunction::getEntryReleaseDate(), c.expected) << c.tz;
    }
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

namespace {
class CommonFunctionSound : public services_test::SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundManager::destroyInstance();
    }
    void TearDown() override {
        SoundManager::destroyInstance();
        SoundFixture::TearDown();
    }
};
}  // namespace

TEST_F(CommonFunctionSound, PlayGoesThroughTheSwitchesTheRestAroundThem) {
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Title.mp3");
    EXPECT_TRUE(recorder->getMusicLoop());
    const unsigned door = CommonFunction::myEffectPlayWithFile("SE_Door.mp3", true);
    EXPECT_EQ(SoundManager::getInstance()->getPlaying().count("SE_Door.mp3"), 1u);

    SoundManager::getInstance()->setSoundEnable(false);
    SoundManager::getInstance()->setBackgroundMusicEnable(false);
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Door.mp3"), 0u);

    // Stopping and setting volumes still work with both switches off.
    CommonFunction::stopBackPlayMusic();
    EXPECT_EQ(recorder->getMusicState(), eng::RecordingAudioBackend::State::Stopped);
    CommonFunction::myEffectSetVolume(0.3f);
    CommonFunction::myBackgroundMusicSetVolume(0.4f);
    EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(recorder->getMusicVolume(), 0.4f);
    // Earlier events are dropped so that the counts below cover just the two stop calls.
    recorder->clearEvents();
    CommonFunction::stopEffect(door);
    CommonFunction::stopAllMyEffects();
    EXPECT_EQ(recorder->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::StopEffect).size(),
              1u);
    EXPECT_EQ(
        recorder->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::StopAllEffects).size(), 1u);
}
