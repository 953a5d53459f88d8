/*
 * Checks the decoded form of each shipped sound: format, length, clipping, silence at the ends of
 * effects and the join of loops. The parameterised suites draw on expectedSounds, with false for
 * effects, true for loops and no argument for both. Two plain tests at the end check that the seam
 * measurement can fail and that the two feet differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DecodedSound.h"
#include "ExpectedSounds.h"
#include "SoundMeter.h"

namespace content_test {
namespace {

// How far the seam may exceed the loop's own rare extremes (see measureSeam).
constexpr double kSeamMargin = 1.5;

const DecodedSound& decoded(const std::string& file) {
    return shippedSound(file);
}

class EverySound : public ::testing::TestWithParam<ExpectedSound> {};

TEST_P(EverySound, DecodesToMonoWithinItsLengthAndUnclipped) {
    const ExpectedSound& e = GetParam();
    const DecodedSound& s = decoded(e.file);
    ASSERT_TRUE(s.error.empty()) << e.file << ": " << s.error;
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.rate, 22050);
    // Half an MP3 frame of slack; loops are checked exactly below.
    EXPECT_GE(s.seconds(), e.minSeconds - 0.013) << e.file;
    EXPECT_LE(s.seconds(), e.maxSeconds + 0.013) << e.file;
    EXPECT_EQ(s.clippedSamples, 0) << e.file;
    // Half a decibel of headroom, on top of no sample being counted as clipped.
    EXPECT_LT(peakDb(s.samples), -0.5) << e.file;
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(expectedSounds()), soundTestName);

class EveryEffect : public ::testing::TestWithParam<ExpectedSound> {};

TEST_P(EveryEffect, StartsAtOnceAndEndsWithoutDeadAir) {
    const ExpectedSound& e = GetParam();
    const DecodedSound& s = decoded(e.file);
    ASSERT_TRUE(s.error.empty()) << s.error;
    // The two ends use different thresholds: the start must rise above -50 dB within 20 ms, while
    // a fading tail may sink to -60 dB before it counts as silence.
    EXPECT_LT(leadingSilenceSeconds(s.samples, s.rate, -50.0), 0.02) << e.file;
    EXPECT_LT(trailingSilenceSeconds(s.samples, s.rate, -60.0), 0.1) << e.file;
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryEffect, ::testing::ValuesIn(expectedSounds(false)),
                         soundTestName);

class EveryLoop : public ::testing::TestWithParam<ExpectedSound> {};

TEST_P(EveryLoop, IsExactlyOnePeriodAndSeamless) {
    const ExpectedSound& e = GetParam();
    const DecodedSound& s = decoded(e.file);
    ASSERT_TRUE(s.error.empty()) << s.error;
    // Exact length proves the encoder delay and padding were cut by the decoder.
    EXPECT_EQ(static_cast<long>(s.samples.size()), std::lround(e.minSeconds * s.rate)) << e.file;
    const SeamReport seam = measureSeam(s.samples, s.rate);
    // All three ratios must stay under the margin, as a join can match in level and still jump in
    // value or bend sharply.
    EXPECT_LT(seam.stepRatio, kSeamMargin) << e.file;
    EXPECT_LT(seam.curveRatio, kSeamMargin) << e.file;
    EXPECT_LT(seam.levelRatio, kSeamMargin) << e.file;
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryLoop, ::testing::ValuesIn(expectedSounds(true)),
                         soundTestName);

TEST(SeamDetector, NoticesALoopCutAtTheWrongPlace) {
    // Guards the seam test itself: the stage music cut short is not a loop.
    const DecodedSound& s = decoded("BGM_InGame.mp3");
    ASSERT_TRUE(s.error.empty()) << s.error;
    bool caught = false;
    // One cut may happen to land where the ends meet well, so three are tried and a single
    // detection is enough.
    for (double fraction : {0.31, 0.47, 0.73}) {
        std::vector<float> cut(s.samples.begin(),
                               s.samples.begin() + static_cast<long>(s.samples.size() * fraction));
        const SeamReport seam = measureSeam(cut, s.rate);
        // The exact opposite of the checks in EveryLoop: a cut is caught when at least one of them
        // would have failed.
        caught = caught || seam.stepRatio >= kSeamMargin || seam.curveRatio >= kSeamMargin ||
                 seam.levelRatio >= kSeamMargin;
    }
    EXPECT_TRUE(caught);
}

TEST(Footsteps, LeftAndRightAreDistinct) {
    const DecodedSound& l = decoded("SE_FootL.mp3");
    const DecodedSound& r = decoded("SE_FootR.mp3");
    ASSERT_TRUE(l.error.empty() && r.error.empty());
    // Only the stretch both feet share is compared, so a difference in length alone does not make
    // them distinct. Samples of 0.5 and 0.3 give 0.04 to 0.25, a ratio of 0.16, which passes.
    const size_t n = std::min(l.samples.size(), r.samples.size());
    double diff = 0.0, energy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        diff += std::pow(l.samples[i] - r.samples[i], 2.0);
        energy += std::pow(l.samples[i], 2.0);
    }
    EXPECT_GT(diff, 0.1 * energy);
}

}  // namespace
}  // namespace content_test
