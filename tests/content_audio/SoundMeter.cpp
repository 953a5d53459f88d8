/*
 * Measures level, edge silence, loop seams and repetition on plain sample vectors, keeping no
 * state between calls. The helpers at the top convert to decibels, pick percentiles and take RMS
 * levels, and the public functions combine them. Seam results are ratios against the sound's own
 * interior, so one limit can serve both quiet and busy material.
 */
#include "SoundMeter.h"

#include <algorithm>
#include <cmath>

namespace content_test {

namespace {

double toDb(double v) {
    // The floor of 1e-9 makes digital silence read -180 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Takes its own copy because nth_element reorders it. The index is rounded down: for 10 values and
// p = 0.99, 8.91 becomes 8, the second largest.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

double rmsOf(const std::vector<float>& x, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count && i < x.size(); ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    // Divides by the requested count, so a range running past the end is treated as if padded with
    // zeros.
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(count, 1)));
}

}  // namespace

double peakDb(const std::vector<float>& x) {
    double p = 0.0;
    for (float s : x) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return toDb(p);
}

double leadingSilenceSeconds(const std::vector<float>& x, long rate, double belowPeakDb) {
    // The offset is added, so callers pass a negative number: a peak of 0.5 (-6 dB) with -40 gives
    // a threshold of 0.005. For an all-zero sound the threshold is still above zero, so its whole
    // length counts as silence.
    const double thr = std::pow(10.0, (peakDb(x) + belowPeakDb) / 20.0);
    size_t i = 0;
    while (i < x.size() && std::fabs(x[i]) < thr) {
        ++i;
    }
    return static_cast<double>(i) / static_cast<double>(rate);
}

double trailingSilenceSeconds(const std::vector<float>& x, long rate, double belowPeakDb) {
    const double thr = std::pow(10.0, (peakDb(x) + belowPeakDb) / 20.0);
    size_t n = 0;
    while (n < x.size() && std::fabs(x[x.size() - 1 - n]) < thr) {
        ++n;
    }
    return static_cast<double>(n) / static_cast<double>(rate);
}

SeamReport measureSeam(const std::vector<float>& x, long rate) {
    SeamReport r;
    const size_t n = x.size();
    constexpr long kReach = 4;
    if (n < 64) {
        return r;
    }
    auto at = [&](long i) {
        const long m = static_cast<long>(n);
        // In C++ -1 % 100 is -1, so the length is added and reduced again to reach 99, the last
        // sample.
        return static_cast<double>(x[static_cast<size_t>(((i % m) + m) % m)]);
    };
    // Largest step and curvature between samples p - kReach and p + kReach.
    auto windowMax = [&](long p, double& step, double& curve) {
        step = curve = 0.0;
        for (long i = p - kReach; i <= p + kReach; ++i) {
            step = std::max(step, std::fabs(at(i) - at(i - 1)));
            curve = std::max(curve, std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)));
        }
    };
    std::vector<double> steps, curves;
    // Starting at 10 keeps the look-back of two samples inside the sound, and the stride of 9
    // makes the windows meet without overlapping. None of them crosses the seam.
    for (long p = 2 * kReach + 2; p + kReach < static_cast<long>(n); p += 2 * kReach + 1) {
        double s = 0.0, c = 0.0;
        windowMax(p, s, c);
        steps.push_back(s);
        curves.push_back(c);
    }
    double seamStep = 0.0, seamCurve = 0.0;
    // Centred on sample 0, this window reads the last six samples and the first five.
    windowMax(0, seamStep, seamCurve);
    r.stepRatio = seamStep / std::max(percentile(steps, 0.999), 1e-6);
    r.curveRatio = seamCurve / std::max(percentile(curves, 0.999), 1e-6);
    const auto w = static_cast<size_t>(0.1 * static_cast<double>(rate));
    const double seamJump = std::fabs(toDb(rmsOf(x, n - w, w)) - toDb(rmsOf(x, 0, w)));
    std::vector<double> jumps;
    for (size_t i = w; i + w <= n; i += w / 10) {
        jumps.push_back(std::fabs(toDb(rmsOf(x, i - w, w)) - toDb(rmsOf(x, i, w))));
    }
    // The 0.1 dB floor stops a very steady sound from inflating the ratio: a 0.05 dB seam change
    // then reads at most 0.5.
    r.levelRatio = seamJump / std::max(percentile(jumps, 0.99), 0.1);
    return r;
}

RepeatReport strongestRepeat(const std::vector<double>& contour, std::size_t minLag) {
    RepeatReport best;
    const std::size_t n = contour.size();
    if (n == 0) {
        return best;
    }
    double mean = 0.0;
    for (double v : contour) {
        mean += v;
    }
    mean /= static_cast<double>(n);
    double energy = 0.0;
    for (double v : contour) {
        energy += (v - mean) * (v - mean);
    }
    if (energy <= 0.0) {
        best.correlation = 1.0;  // a flat contour repeats at every lag
        best.lag = minLag;
        return best;
    }
    // Starts at the lowest possible correlation, so the first lag tried normally wins. If minLag
    // exceeds half the length, no lag is tried and -1 with lag 0 is returned.
    best.correlation = -1.0;
    // On a circle a shift of 7 in 10 correlates the same as a shift of 3, so lags past the half
    // add nothing. The strict comparison below keeps the shortest of equal lags.
    for (std::size_t lag = minLag; lag <= n / 2; ++lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            sum += (contour[i] - mean) * (contour[(i + lag) % n] - mean);
        }
        if (sum / energy > best.correlation) {
            best.correlation = sum / energy;
            best.lag = lag;
        }
    }
    return best;
}

}  // namespace content_test
