#pragma once

// Listen-free measurements of decoded sounds.

#include <cstddef>
#include <vector>

namespace content_test {

double peakDb(const std::vector<float>& x);
// Seconds before the first sample within `belowPeakDb` of the peak (and the same at the end).
double leadingSilenceSeconds(const std::vector<float>& x, long rate, double belowPeakDb);
double trailingSilenceSeconds(const std::vector<float>& x, long rate, double belowPeakDb);

// How the jump from the last sample back to the first compares with the sound's own motion.
// The largest first and second differences within 4 samples of the seam (reading the sound
// as a circle) are divided by the 99.9th percentile of the same statistic taken inside it, so
// coding noise that is everywhere does not count as a click at the seam.
struct SeamReport {
    double stepRatio = 0.0;
    double curveRatio = 0.0;
    // Level change from the last 100 ms to the first 100 ms, divided by the 99th percentile
    // of the same change measured at points inside the sound.
    double levelRatio = 0.0;
};
SeamReport measureSeam(const std::vector<float>& x, long rate);

// How strongly a level contour (read as a circle) resembles itself shifted by `minLag` steps
// or more: the largest autocorrelation of its deviations from the mean, 1 for a contour that
// repeats exactly within itself, near 0 for one that never does.
struct RepeatReport {
    double correlation = 0.0;
    std::size_t lag = 0;
};
RepeatReport strongestRepeat(const std::vector<double>& contour, std::size_t minLag);

}  // namespace content_test
