/*
 * Checks the loudness of the shipped sounds against the bands in MixBands.h, then the relations
 * those bands exist to protect. Each sound is decoded by shippedSound, measured by the meter
 * functions and compared with the band of its role. Further tests compare sounds with each other:
 * scares against the rest, a synthesised walk against the music, and the stage music against
 * itself at a delay. The last group ties names to files, both for the footstep takes and for the
 * names quoted in the game's sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DecodedSound.h"
#include "ExpectedSounds.h"
#include "Loudness.h"
#include "MixBands.h"
#include "SoundMeter.h"
#include "game/services/SoundTakes.h"

namespace content_test {
namespace {

meter::Playback playbackOf(const ExpectedSound& e) {
    // Any use other than Effect is measured as a loop, so the level and scare tests treat a sound
    // the same way.
    return e.use == Use::Effect ? meter::Playback::Once : meter::Playback::Loop;
}

class MixLevel : public ::testing::TestWithParam<ExpectedSound> {};

TEST_P(MixLevel, SitsInsideTheBandOfItsRoleWithoutReachingFullScale) {
    const ExpectedSound& e = GetParam();
    const DecodedSound& s = shippedSound(e.file);
    // A fatal check, because the measurements below mean nothing for a sound that failed to
    // decode.
    ASSERT_TRUE(s.error.empty()) << e.file << ": " << s.error;
    const meter::Levels levels =
        meter::measure(s.samples, static_cast<double>(s.rate), playbackOf(e));
    const meter::LoudnessBand& band = meter::bandFor(e.role);
    // Printed on a pass as well, so the run's output doubles as a table of where each sound sits
    // in its band.
    std::printf("  %-22s %-15s %6.1f LUFS  true peak %5.1f dBTP  band %5.1f to %5.1f\n", e.file,
                band.name, levels.integratedLufs, levels.truePeakDb, band.minLufs, band.maxLufs);
    // Both ends are inclusive: a band of -30 to -26 accepts -30.0 and refuses -30.1. The true peak
    // is a separate limit, since a sound of modest average loudness can still have one sharp peak.
    EXPECT_GE(levels.integratedLufs, band.minLufs) << e.file;
    EXPECT_LE(levels.integratedLufs, band.maxLufs) << e.file;
    EXPECT_LE(levels.truePeakDb, meter::kTruePeakCeilingDb) << e.file;
}

INSTANTIATE_TEST_SUITE_P(Sounds, MixLevel, ::testing::ValuesIn(expectedSounds()), soundTestName);

TEST(MixBands, KeepTheRolesInOrderWithoutOverlapping) {
    using meter::SoundRole;
    const auto& ui = meter::bandFor(SoundRole::Ui);
    const auto& steps = meter::bandFor(SoundRole::Footsteps);
    const auto& music = meter::bandFor(SoundRole::MusicAmbience);
    const auto& enemies = meter::bandFor(SoundRole::Enemies);
    const auto& scares = meter::bandFor(SoundRole::Scares);
    // The comparisons are strict, so a sound at the top of one band cannot tie with one at the
    // bottom of the next. They order all five roles only because the loop below also shows that no
    // band has its minimum above its maximum.
    EXPECT_LT(ui.maxLufs, steps.minLufs);
    EXPECT_LT(steps.maxLufs, music.minLufs);
    EXPECT_LT(music.maxLufs, enemies.minLufs);
    EXPECT_LT(enemies.maxLufs, scares.minLufs);
    for (const auto& band : meter::kLoudnessBands) {
        EXPECT_LE(band.minLufs, band.targetLufs) << band.name;
        EXPECT_GE(band.maxLufs, band.targetLufs) << band.name;
    }
}

TEST(MixLevel, TheScaresHoldTheLoudestMomentsOfTheGame) {
    // Every scare's loudest 400 ms is louder than the loudest 400 ms of any other sound.
    double quietestScare = 0.0, loudestOther = -120.0;
    std::string scare, other;
    for (const ExpectedSound& e : expectedSounds()) {
        const DecodedSound& s = shippedSound(e.file);
        ASSERT_TRUE(s.error.empty()) << e.file;
        const double loudest =
            meter::maxMomentaryLoudness(s.samples, static_cast<double>(s.rate), playbackOf(e));
        // Keeps the quietest scare and the loudest other sound, with their names for the failure
        // message. Scares at -12 and -15 leave -15, others at -20 and -17 leave -17, and -15 > -17
        // passes. The second branch tests the role again so that a scare which is not the quietest
        // is not counted among the others.
        if (e.role == SoundRole::Scares && loudest < quietestScare) {
            quietestScare = loudest;
            scare = e.file;
        } else if (e.role != SoundRole::Scares && loudest > loudestOther) {
            loudestOther = loudest;
            other = e.file;
        }
    }
    EXPECT_GT(quietestScare, loudestOther) << scare << " against " << other;
}

// Right and left takes in turn, one step every `stepSeconds`, for `steps` steps.
std::vector<float> walk(double stepSeconds, int steps) {
    // Even steps use the right foot and odd ones the left, and k / 2 moves each foot through its
    // own takes. With three takes, step 5 is the left foot's take 2 and step 6 is the right foot's
    // take 0 again.
    const auto right = sound_takes::takesOf("SE_FootR.mp3");
    const auto left = sound_takes::takesOf("SE_FootL.mp3");
    const long rate = shippedSound("SE_FootR.mp3").rate;
    const auto step = static_cast<size_t>(stepSeconds * static_cast<double>(rate));
    // The extra second leaves room for the last step to ring out. A take must not be longer than
    // one step interval plus that second, because the mixing loop writes without checking the end
    // of the buffer.
    std::vector<float> out(step * static_cast<size_t>(steps) + static_cast<size_t>(rate), 0.0f);
    for (int k = 0; k < steps; ++k) {
        const auto& takes = k % 2 == 0 ? right : left;
        const DecodedSound& take =
            shippedSound(std::string(takes[static_cast<size_t>(k / 2) % takes.size()]));
        for (size_t i = 0; i < take.samples.size(); ++i) {
            // Added rather than assigned, so a take longer than the step interval overlaps the
            // next one as two sounds playing together would.
            out[step * static_cast<size_t>(k) + i] += take.samples[i];
        }
    }
    return out;
}

TEST(MixLevel, WalkingAtFullSpeedStaysClearlyUnderTheQuietestMusic) {
    const std::vector<float> steps = walk(meter::kWalkStepSeconds, 20);
    const double walking =
        meter::integratedLoudness(steps, static_cast<double>(shippedSound("SE_FootR.mp3").rate));
    double quietestMusic = 0.0;
    for (const ExpectedSound& e : expectedSounds(true)) {
        if (e.use != Use::Music) {
            continue;
        }
        const DecodedSound& s = shippedSound(e.file);
        ASSERT_TRUE(s.error.empty()) << e.file;
        quietestMusic = std::min(quietestMusic,
                                 meter::integratedLoudness(s.samples, static_cast<double>(s.rate),
                                                           meter::Playback::Loop));
    }
    // The margin is subtracted from the quietest music, so one quiet track tightens the limit for
    // the footsteps. With a margin of 6 and music at -30, walking may reach -36 at most.
    EXPECT_LE(walking, quietestMusic - meter::kWalkUnderMusicDb)
        << "walking " << walking << " LUFS, music from " << quietestMusic << " LUFS";
}

TEST(StageMusic, DoesNotRepeatWithinItsLoop) {
    // The swells, rests and events of the stage music must not come back at a regular interval
    // the player could learn: its level over time may not resemble itself shifted by any lag
    // from 5 s to half the loop.
    const DecodedSound& s = shippedSound("BGM_InGame.mp3");
    ASSERT_TRUE(s.error.empty()) << s.error;
    constexpr double kHop = 0.5;
    const std::vector<double> contour = meter::shortTermLoudness(
        s.samples, static_cast<double>(s.rate), kHop, meter::Playback::Loop);
    // The smallest lag is given in hops: 5.0 / 0.5 is 10. The reported lag is in hops too, so a
    // lag of 24 prints as 12 s.
    const RepeatReport repeat = strongestRepeat(contour, static_cast<size_t>(5.0 / kHop));
    EXPECT_LT(repeat.correlation, 0.5) << "resembles itself " << repeat.lag * kHop << " s later";
}

TEST(StageMusic, RepeatDetectorNoticesAPatternThatComesBack) {
    // Guards the test above: the stage music played as three copies of its first 40 s repeats.
    const DecodedSound& s = shippedSound("BGM_InGame.mp3");
    ASSERT_TRUE(s.error.empty()) << s.error;
    // The copies return after a third of the loop, which is inside the range of lags searched, up
    // to half of it.
    const auto third = static_cast<long>(s.samples.size() / 3);
    std::vector<float> thrice;
    for (int k = 0; k < 3; ++k) {
        thrice.insert(thrice.end(), s.samples.begin(), s.samples.begin() + third);
    }
    const std::vector<double> contour =
        meter::shortTermLoudness(thrice, static_cast<double>(s.rate), 0.5, meter::Playback::Loop);
    // The same 10 hops, or 5 s, as the smallest lag in the test above.
    EXPECT_GT(strongestRepeat(contour, 10).correlation, 0.9);
}

TEST(SoundNames, EveryTakeTheGameMayPlayIsAShippedFootstep) {
    for (const sound_takes::TakeSet& set : sound_takes::kTakeSets) {
        const ExpectedSound* named = findExpectedSound(set.file);
        ASSERT_NE(named, nullptr) << set.file;
        // Must stop the test when it fails, since front() on an empty set is undefined.
        ASSERT_FALSE(set.takes.empty());
        EXPECT_EQ(set.takes.front(), set.file);
        for (std::string_view take : set.takes) {
            const ExpectedSound* e = findExpectedSound(take);
            ASSERT_NE(e, nullptr) << take << " is not a sound the build makes";
            EXPECT_EQ(e->role, named->role) << take;
            EXPECT_EQ(e->maxSeconds, named->maxSeconds) << take;
            EXPECT_TRUE(shippedSound(std::string(take)).error.empty()) << take;
        }
    }
}

TEST(SoundNames, TheTakesOfAStepAreAudiblyDifferent) {
    // Aligned at their onsets, any two takes differ by a tenth of their energy or more.
    for (const sound_takes::TakeSet& set : sound_takes::kTakeSets) {
        for (size_t a = 0; a < set.takes.size(); ++a) {
            for (size_t b = a + 1; b < set.takes.size(); ++b) {
                const auto& x = shippedSound(std::string(set.takes[a])).samples;
                const auto& y = shippedSound(std::string(set.takes[b])).samples;
                double diff = 0.0, energy = 0.0;
                for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                    // The shorter take is padded with silence, so the extra tail of the longer one
                    // counts as difference. The energy is that of take a alone: samples of 0.5
                    // against 0.4 give 0.01 to 0.25, a ratio of 0.04, which is too alike.
                    const double u = i < x.size() ? x[i] : 0.0;
                    const double v = i < y.size() ? y[i] : 0.0;
                    diff += (u - v) * (u - v);
                    energy += u * u;
                }
                EXPECT_GT(diff, 0.1 * energy) << set.takes[a] << " and " << set.takes[b];
            }
        }
    }
}

TEST(SoundNames, EveryFileTheGameCodeNamesIsShipped) {
    // Matches only a complete string literal, with the quotes outside group 1 so that the bare
    // file name is collected. A name joined from pieces at run time, or one with a folder in
    // front, is not found.
    const std::regex name(R"re("((BGM|SE)_[A-Za-z0-9_]+\.mp3)")re");
    std::set<std::string> named;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(MW_SOURCE_ROOT) + "/game")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
            named.insert((*it)[1].str());
        }
    }
    // Without this, a wrong source path or a pattern that matches nothing would leave the set
    // empty and the loop below would pass unseen.
    EXPECT_GT(named.size(), 20u) << "the scan found too few names to be reading the game";
    for (const std::string& file : named) {
        EXPECT_NE(findExpectedSound(file), nullptr) << file << " is named in game/ but not listed";
        EXPECT_TRUE(shippedSound(file).error.empty()) << file << " is named in game/ but not built";
    }
}

}  // namespace
}  // namespace content_test
