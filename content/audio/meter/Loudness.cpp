/*
 * Measures how loud a single channel of samples is, in LUFS, and how high it peaks, in decibels.
 * The loudness functions share one path: the signal is weighted by two filters and squared,
 * averaged over blocks or windows, and turned into LUFS only at the end, since powers can be
 * averaged and decibels cannot. The peak functions read the raw samples instead. The playback mode
 * decides what lies beyond the ends, the signal again for a loop or silence otherwise. Filter
 * state lives only within a call, so calls may come in any order.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace meter {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockSeconds = 0.4;
constexpr double kStepSeconds = 0.1;
// Blocks at or below the first gate never count. The second gate is relative, 10 LU below the mean
// of the blocks that passed the first.
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;
// Mean square to LUFS: the offset makes a 997 Hz full-scale sine on one channel -3.01 LUFS.
constexpr double kLoudnessOffset = -0.691;

// The floor of 1e-6 keeps the logarithm finite, so silence reads as -120 dB.
double toDb(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-6));
}

// A mean square of 0.1 gives -10.691. Zero has no logarithm and maps to the silent value.
double loudnessOf(double meanSquare) {
    return meanSquare > 0.0 ? kLoudnessOffset + 10.0 * std::log10(meanSquare) : kSilentLufs;
}

// A second-order filter in transposed direct form II, with coefficients already divided by a0. It
// remembers past samples, so each signal needs a fresh one.
class Biquad {
  public:
    explicit Biquad(const BiquadCoefficients& c) : c_(c) {}
    double process(double x) {
        const double y = c_.b0 * x + z1_;
        // Must come before the z2_ update, because it needs the value left by the previous sample.
        z1_ = c_.b1 * x - c_.a1 * y + z2_;
        z2_ = c_.b2 * x - c_.a2 * y;
        return y;
    }

  private:
    BiquadCoefficients c_;
    double z1_ = 0.0, z2_ = 0.0;
};

// The K-weighted signal squared. A loop is filtered twice and the second pass kept, so the
// filters enter the seam as they would on the second time round.
std::vector<double> weightedSquares(const std::vector<float>& x, double rate, Playback playback) {
    Biquad shelf(kWeightingShelf(rate));
    Biquad highPass(kWeightingHighPass(rate));
    if (playback == Playback::Loop) {
        for (float s : x) {
            highPass.process(shelf.process(s));
        }
    }
    std::vector<double> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double y = highPass.process(shelf.process(x[i]));
        out[i] = y * y;
    }
    return out;
}

// Mean square of every 400 ms block, one starting each 100 ms.
std::vector<double> blockPowers(const std::vector<float>& x, double rate, Playback playback) {
    const std::vector<double> sq = weightedSquares(x, rate, playback);
    // At 48000 Hz a block is 19200 samples and a step 4800, so neighbouring blocks overlap by
    // three quarters.
    const auto block = static_cast<std::size_t>(std::lround(kBlockSeconds * rate));
    const auto step = static_cast<std::size_t>(std::lround(kStepSeconds * rate));
    const std::size_t n = sq.size();
    std::vector<double> powers;
    // Also protects the divisions by step and block and the modulo by n below.
    if (n == 0 || block == 0 || step == 0) {
        return powers;
    }
    // The signal read as a circle (loop) or padded with silence (once).
    auto at = [&](std::size_t i) {
        if (playback == Playback::Loop) {
            return sq[i % n];
        }
        return i < n ? sq[i] : 0.0;
    };
    // A single block covers a one-shot no longer than 400 ms. At 48000 Hz, one second gives 10
    // blocks as a loop, whose late blocks wrap to the start, but (48000 - 19200) / 4800 + 1 = 7
    // when played once.
    std::size_t count = 1;
    if (playback == Playback::Loop) {
        count = std::max<std::size_t>(1, n / step);
    } else if (n > block) {
        count = (n - block) / step + 1;
    }
    for (std::size_t b = 0; b < count; ++b) {
        double sum = 0.0;
        for (std::size_t i = b * step; i < b * step + block; ++i) {
            sum += at(i);
        }
        // Divides by the full block even when part of it is padding, so a very short sound reads
        // quieter.
        powers.push_back(sum / static_cast<double>(block));
    }
    return powers;
}

// Averages power, not LUFS, over the blocks strictly above the gate. Returns 0 when none pass,
// which loudnessOf turns into the silent value.
double gatedMean(const std::vector<double>& powers, double gateLufs) {
    double sum = 0.0;
    std::size_t count = 0;
    for (double p : powers) {
        if (loudnessOf(p) > gateLufs) {
            sum += p;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Windowed-sinc interpolation taps for the points a quarter, a half and three quarters of a
// sample after each sample.
constexpr long kHalfTaps = 12;
struct Interpolator {
    double taps[3][2 * kHalfTaps];
    Interpolator() {
        for (int p = 0; p < 3; ++p) {
            const double frac = 0.25 * (p + 1);
            // The offset t is never zero, as frac is never whole, so the division is sound. It
            // reaches 11.75 at most, inside the window's 12.5, and k from -11 to 12 maps to index
            // 0 to 23.
            for (long k = -kHalfTaps + 1; k <= kHalfTaps; ++k) {
                const double t = static_cast<double>(k) - frac;
                const double sinc = std::sin(kPi * t) / (kPi * t);
                const double window = 0.5 + 0.5 * std::cos(kPi * t / (kHalfTaps + 0.5));
                taps[p][k + kHalfTaps - 1] = sinc * window;
            }
        }
    }
};

}  // namespace

// Leaves low frequencies unchanged and raises high ones by about 4 dB, a factor of 1.585. The
// tangent fits the corner frequency to the given rate, so the filter is not tied to one sample
// rate.
BiquadCoefficients kWeightingShelf(double rate) {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The numerator sums to zero, so a constant offset in the signal adds nothing once the filter
// settles.
BiquadCoefficients kWeightingHighPass(double rate) {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator is left unnormalised, as in the standard's tables.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double integratedLoudness(const std::vector<float>& x, double rate, Playback playback) {
    const std::vector<double> powers = blockPowers(x, rate, playback);
    const double absolute = gatedMean(powers, kAbsoluteGateLufs);
    if (absolute <= 0.0) {
        return kSilentLufs;
    }
    // With equal numbers of blocks at -20 and -50 LUFS the first mean is about -23, the gate
    // becomes -33, the quiet blocks drop out and the result is -20.
    const double relativeGate = std::max(kAbsoluteGateLufs, loudnessOf(absolute) + kRelativeGateLu);
    return loudnessOf(gatedMean(powers, relativeGate));
}

// No gating here. Comparing powers finds the same block as comparing LUFS, and an empty signal
// leaves 0, the silent value.
double maxMomentaryLoudness(const std::vector<float>& x, double rate, Playback playback) {
    double best = 0.0;
    for (double p : blockPowers(x, rate, playback)) {
        best = std::max(best, p);
    }
    return loudnessOf(best);
}

double samplePeakDb(const std::vector<float>& x) {
    double peak = 0.0;
    for (float s : x) {
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    return toDb(peak);
}

double truePeakDb(const std::vector<float>& x, Playback playback) {
    // Built on the first call and shared by later ones; the taps do not depend on the sample rate.
    static const Interpolator kInterpolator;
    const long n = static_cast<long>(x.size());
    auto at = [&](long j) -> double {
        if (playback == Playback::Loop) {
            // The second modulo handles negative positions: with n = 100, j = -3 gives -3, then
            // 97.
            return x[static_cast<std::size_t>(((j % n) + n) % n)];
        }
        return j < 0 || j >= n ? 0.0 : x[static_cast<std::size_t>(j)];
    };
    double peak = 0.0;
    for (long i = 0; i < n; ++i) {
        // The sample itself counts too, so the result is never below the sample peak.
        peak = std::max(peak, std::fabs(at(i)));
        for (const auto& taps : kInterpolator.taps) {
            double sum = 0.0;
            for (long k = -kHalfTaps + 1; k <= kHalfTaps; ++k) {
                sum += at(i + k) * taps[k + kHalfTaps - 1];
            }
            peak = std::max(peak, std::fabs(sum));
        }
    }
    return toDb(peak);
}

Levels measure(const std::vector<float>& x, double rate, Playback playback) {
    Levels levels;
    levels.integratedLufs = integratedLoudness(x, rate, playback);
    levels.maxMomentaryLufs = maxMomentaryLoudness(x, rate, playback);
    levels.samplePeakDb = samplePeakDb(x);
    levels.truePeakDb = truePeakDb(x, playback);
    return levels;
}

std::vector<double> shortTermLoudness(const std::vector<float>& x, double rate, double hopSeconds,
                                      Playback playback) {
    const std::vector<double> sq = weightedSquares(x, rate, playback);
    const std::size_t n = sq.size();
    const auto window = static_cast<std::size_t>(std::lround(3.0 * rate));
    // At least one sample, otherwise a tiny hop would round to 0 and the loop over starts would
    // never end.
    const auto hop = static_cast<std::size_t>(std::max(1L, std::lround(hopSeconds * rate)));
    std::vector<double> out;
    if (n == 0) {
        return out;
    }
    // Prefix sums over the signal, twice round for a loop.
    const std::size_t span = playback == Playback::Loop ? 2 * n + window : n;
    std::vector<double> prefix(span + 1, 0.0);
    for (std::size_t i = 0; i < span; ++i) {
        prefix[i + 1] = prefix[i] + sq[i % n];
    }
    // A one-shot uses only starts whose window fits: 5 seconds at 48000 Hz with a 0.1-second hop
    // gives 21 values. One shorter than 3 seconds gives a single value, still divided by the whole
    // window.
    const std::size_t starts = playback == Playback::Loop ? n : (n > window ? n - window + 1 : 1);
    for (std::size_t start = 0; start < starts; start += hop) {
        const std::size_t end = std::min(start + window, span);
        out.push_back(loudnessOf((prefix[end] - prefix[start]) / static_cast<double>(window)));
    }
    return out;
}

}  // namespace meter
