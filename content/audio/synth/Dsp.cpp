/*
 * Supplies the sample-by-sample building blocks of the synthesiser: seeded noise, band-limited
 * oscillators, filters, an interpolating delay line and a reverb. Each step, push or process call
 * moves an object's state on by one sample, so an instance serves a single signal, fed in time
 * order. Setting a filter's cutoff leaves its history alone, so it can be retuned in mid-signal.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits fit a double exactly, and scaling by 2^-53 keeps the largest result just below
// 1.0.
double Rng::uniform() {
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::bipolar() {
    return uniform() * 2.0 - 1.0;
}

// Runs from -1 up to 0 over the sample after the wrap and from 0 up to +1 over the one before.
// Subtracted from a saw, it brings both sides of the jump, -1 and +1, to 0.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) {
        return 0.0;
    }
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Phasor::step(double hz) {
    const double before = phase;
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    return before;
}

double sawFromPhasor(Phasor& p, double hz) {
    const double dt = std::fabs(hz) / kSampleRate;
    const double t = p.step(hz);
    return 2.0 * t - 1.0 - polyBlep(t, dt);
}

double squareFromPhasor(Phasor& p, double hz, double width) {
    const double dt = std::fabs(hz) / kSampleRate;
    const double t = p.step(hz);
    double v = t < width ? 1.0 : -1.0;
    v += polyBlep(t, dt);
    // Shifts the phase so that the falling edge sits at zero: with width 0.5, t = 0.5 gives 1.0,
    // wrapped to 0.
    double t2 = t + 1.0 - width;
    t2 -= std::floor(t2);
    v -= polyBlep(t2, dt);
    return v;
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

namespace {
// Staying below half the sample rate keeps sin(w), and so alpha, positive for a positive q, which
// the filters need to be stable.
double clampHz(double hz) {
    return std::clamp(hz, 10.0, kSampleRate * 0.45);
}
}  // namespace

void Biquad::lowpass(double hz, double q) {
    const double w = 2.0 * kPi * clampHz(hz) / kSampleRate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
    const double w = 2.0 * kPi * clampHz(hz) / kSampleRate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
    const double w = 2.0 * kPi * clampHz(hz) / kSampleRate;
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::peak(double hz, double q, double gainDb) {
    const double w = 2.0 * kPi * clampHz(hz) / kSampleRate;
    // Divided by 40 because a acts twice at the centre, in numerator and denominator: 12 dB gives
    // a near 2 and a gain near 4.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    // Flush denormals so long silent tails stay cheap.
    y1_ = std::fabs(y) < 1e-20 ? 0.0 : y;
    return y;
}

void OnePole::lowpass(double hz) {
    a_ = 1.0 - std::exp(-2.0 * kPi * hz / kSampleRate);
}

double OnePole::process(double x) {
    y_ += a_ * (x - y_);
    return y_;
}

void DelayLine::push(double x) {
    pos_ = (pos_ + 1) % buf_.size();
    buf_[pos_] = x;
}

double DelayLine::read(double delay) const {
    // The cap leaves room for the older neighbour b, and adding n first keeps the unsigned index
    // from going below zero. A delay of 2.25 mixes 0.75 of the sample two back with 0.25 of the
    // one three back.
    delay = std::clamp(delay, 0.0, static_cast<double>(buf_.size() - 2));
    const auto whole = static_cast<size_t>(delay);
    const double frac = delay - static_cast<double>(whole);
    const size_t n = buf_.size();
    const double a = buf_[(pos_ + n - whole) % n];
    const double b = buf_[(pos_ + n - whole - 1) % n];
    return a + (b - a) * frac;
}

Reverb::Reverb(double room, double damp, double preDelaySeconds)
    : pre_(samplesFor(preDelaySeconds) + 1),
      preSamples_(samplesFor(preDelaySeconds)),
      feedback_(0.7 + 0.28 * std::clamp(room, 0.0, 1.0)),
      damp_(std::clamp(damp, 0.0, 1.0) * 0.6) {
    // Freeverb's tunings, given for 44.1 kHz.
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[] = {556, 441, 341, 225};
    // Keeps the echo times at this rate: 1116 samples become 558, still about 25 ms.
    const double scale = kSampleRate / 44100.0;
    for (int len : kCombs) {
        combs_.push_back({std::vector<double>(static_cast<size_t>(len * scale), 0.0), 0, 0.0});
    }
    for (int len : kAllpasses) {
        allpasses_.push_back({std::vector<double>(static_cast<size_t>(len * scale), 0.0), 0});
    }
}

double Reverb::process(double x) {
    pre_.push(x);
    const double in = (preSamples_ > 0 ? pre_.read(preSamples_) : x) * 0.05;
    double out = 0.0;
    for (Comb& c : combs_) {
        const double y = c.buf[c.pos];
        // This low-pass inside the loop makes highs fade sooner than lows. It never adds gain, so
        // feedback_, at most 0.98, still makes the tail decay.
        c.store = y * (1.0 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.buf.size();
        out += y;
    }
    for (Allpass& a : allpasses_) {
        const double b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5;
        a.pos = (a.pos + 1) % a.buf.size();
        out = b - out;
    }
    return out;
}

}  // namespace synth
