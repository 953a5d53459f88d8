#include "SoundMeter.h"

#include <algorithm>
#include <cmath>

namespace content_test {

namespace {

double toDb(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// Second-order high-pass at 60 Hz, Q 0.5 (RBJ).
std::vector<double> bassCut(const std::vector<float>& x, long rate) {
    const double w = 2.0 * 3.14159265358979 * 60.0 / static_cast<double>(rate);
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * 0.5);
    const double a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = (1 + c) / 2 / a0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = v;
        y[i] = v;
    }
    return y;
}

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

double momentaryLoudnessDb(const std::vector<float>& x, long rate) {
    const std::vector<double> y = bassCut(x, rate);
    const auto w = static_cast<size_t>(0.3 * static_cast<double>(rate));
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < y.size(); ++i) {
        sum += y[i] * y[i];
        if (i >= w) {
            sum -= y[i - w] * y[i - w];
        }
        best = std::max(best, sum);
    }
    return toDb(std::sqrt(best / static_cast<double>(w)));
}

double integratedLoudnessDb(const std::vector<float>& x, long rate) {
    const std::vector<double> y = bassCut(x, rate);
    double sum = 0.0;
    for (double v : y) {
        sum += v * v;
    }
    return toDb(std::sqrt(sum / static_cast<double>(std::max<size_t>(y.size(), 1))));
}

double leadingSilenceSeconds(const std::vector<float>& x, long rate, double belowPeakDb) {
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
    for (long p = 2 * kReach + 2; p + kReach < static_cast<long>(n); p += 2 * kReach + 1) {
        double s = 0.0, c = 0.0;
        windowMax(p, s, c);
        steps.push_back(s);
        curves.push_back(c);
    }
    double seamStep = 0.0, seamCurve = 0.0;
    windowMax(0, seamStep, seamCurve);
    r.stepRatio = seamStep / std::max(percentile(steps, 0.999), 1e-6);
    r.curveRatio = seamCurve / std::max(percentile(curves, 0.999), 1e-6);
    const auto w = static_cast<size_t>(0.1 * static_cast<double>(rate));
    const double seamJump = std::fabs(toDb(rmsOf(x, n - w, w)) - toDb(rmsOf(x, 0, w)));
    std::vector<double> jumps;
    for (size_t i = w; i + w <= n; i += w / 10) {
        jumps.push_back(std::fabs(toDb(rmsOf(x, i - w, w)) - toDb(rmsOf(x, i, w))));
    }
    r.levelRatio = seamJump / std::max(percentile(jumps, 0.99), 0.1);
    return r;
}

}  // namespace content_test
