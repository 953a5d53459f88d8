#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Loudness.h"

namespace content_test {
namespace {

constexpr double kRate = 22050.0;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, double peakDb, double seconds, double phase = 0.0) {
    const double amplitude = std::pow(10.0, peakDb / 20.0);
    std::vector<float> x(static_cast<size_t>(std::lround(seconds * kRate)));
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<float>(amplitude *
                                  std::sin(2 * kPi * hz * static_cast<double>(i) / kRate + phase));
    }
    return x;
}

std::vector<float> joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(KWeighting, MatchesTheStandardsCoefficientsAt48kHz) {
    const meter::BiquadCoefficients shelf = meter::kWeightingShelf(48000.0);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-9);
    const meter::BiquadCoefficients highPass = meter::kWeightingHighPass(48000.0);
    EXPECT_DOUBLE_EQ(highPass.b0, 1.0);
    EXPECT_DOUBLE_EQ(highPass.b1, -2.0);
    EXPECT_DOUBLE_EQ(highPass.b2, 1.0);
    EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-9);
}

TEST(IntegratedLoudness, ASineOfOneKilohertzReadsItsLevelLessThreeDecibels) {
    // The calibration point of the scale, at the game's sample rate.
    EXPECT_NEAR(meter::integratedLoudness(sine(997.0, -20.0, 5.0), kRate), -23.01, 0.1);
    EXPECT_NEAR(meter::integratedLoudness(sine(997.0, -6.0, 5.0), kRate), -9.01, 0.1);
}

TEST(IntegratedLoudness, WeighsTheSpectrumAsTheEarDoes) {
    // The shelf lifts the highs by about 4 dB; the high-pass takes most of the deep bass away.
    const double mid = meter::integratedLoudness(sine(997.0, -20.0, 5.0), kRate);
    EXPECT_NEAR(meter::integratedLoudness(sine(4000.0, -20.0, 5.0), kRate) - mid, 3.6, 0.6);
    EXPECT_LT(meter::integratedLoudness(sine(30.0, -20.0, 5.0), kRate) - mid, -3.0);
}

TEST(IntegratedLoudness, GatesOutSilenceAndPassagesFarBelowTheRest) {
    // Long enough that the few blocks straddling the end of the tone barely count.
    const std::vector<float> tone = sine(997.0, -20.0, 20.0);
    const double alone = meter::integratedLoudness(tone, kRate);
    EXPECT_NEAR(meter::integratedLoudness(joined(tone, std::vector<float>(5 * 22050, 0.0f)), kRate),
                alone, 0.05);
    // 30 dB under the tone falls under the relative gate; 6 dB under does not.
    EXPECT_NEAR(meter::integratedLoudness(joined(tone, sine(997.0, -50.0, 5.0)), kRate), alone,
                0.05);
    // As long again at 6 dB under counts: the average of the two powers.
    EXPECT_NEAR(meter::integratedLoudness(joined(tone, sine(997.0, -26.0, 20.0)), kRate),
                alone + 10.0 * std::log10((1.0 + std::pow(10.0, -0.6)) / 2.0), 0.05);
    EXPECT_EQ(meter::integratedLoudness(std::vector<float>(22050, 0.0f), kRate),
              meter::kSilentLufs);
    EXPECT_EQ(meter::integratedLoudness({}, kRate), meter::kSilentLufs);
}

TEST(IntegratedLoudness, ASoundShorterThanABlockCountsAsOneBlockHoldingIt) {
    // A tenth of a second in a 400 ms block carries a quarter of the block's power.
    EXPECT_NEAR(meter::integratedLoudness(sine(997.0, -20.0, 0.1), kRate), -23.01 - 6.02, 0.2);
}

TEST(IntegratedLoudness, ALoopIsReadRoundItsSeam) {
    // Loud for a second, quiet for three: looping, every part is met by as many blocks as any
    // other, so the level is the plain average power (read once, the ends count less).
    const std::vector<float> x = joined(sine(1000.0, -20.0, 1.0), sine(1000.0, -23.0, 3.0));
    const double loop = meter::integratedLoudness(x, kRate, meter::Playback::Loop);
    const double meanSquare = 0.5 * (0.25 * 0.01 + 0.75 * std::pow(10.0, -2.3));
    // -0.691 and the K-weighting's gain at 1 kHz cancel.
    EXPECT_NEAR(loop, 10.0 * std::log10(meanSquare), 0.05);
}

TEST(Peaks, TheTruePeakFindsWhatFallsBetweenSamples) {
    // A quarter of the sample rate at 45 degrees: every sample sits 3 dB under the crest.
    const std::vector<float> x = sine(kRate / 4.0, -6.0, 1.0, kPi / 4.0);
    EXPECT_NEAR(meter::samplePeakDb(x), -9.01, 0.05);
    EXPECT_NEAR(meter::truePeakDb(x), -6.0, 0.3);
    // On an ordinary tone the two agree.
    const std::vector<float> low = sine(441.0, -6.0, 1.0);
    EXPECT_NEAR(meter::truePeakDb(low), meter::samplePeakDb(low), 0.05);
}

TEST(ShortTermLoudness, FollowsALevelChangeOverTime) {
    const std::vector<float> x = joined(sine(997.0, -20.0, 6.0), sine(997.0, -30.0, 6.0));
    const std::vector<double> contour = meter::shortTermLoudness(x, kRate, 1.0);
    ASSERT_EQ(contour.size(), 10u);  // windows starting 0..9 s
    EXPECT_NEAR(contour.front(), -23.0, 0.2);
    EXPECT_NEAR(contour.back(), -33.0, 0.2);
}

}  // namespace
}  // namespace content_test
