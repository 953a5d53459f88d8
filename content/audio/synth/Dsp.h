#pragma once

// Small deterministic DSP kit for the sound synthesiser: a seeded noise source, RBJ biquads,
// one-pole smoothers, a delay line and a mono Schroeder/Freeverb-style reverb.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

int samplesFor(double seconds);

// xorshift64*: the same seed gives the same sound on every machine.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

// Band-limited sawtooth step correction (polyBLEP), phase and increment in cycles.
double polyBlep(double phase, double increment);

struct Phasor {
    double phase = 0.0;
    // Advances by one sample at `hz` and returns the phase before the step.
    double step(double hz);
};

double sawFromPhasor(Phasor& p, double hz);
double squareFromPhasor(Phasor& p, double hz, double width = 0.5);

class Biquad {
  public:
    void lowpass(double hz, double q);
    void highpass(double hz, double q);
    void bandpass(double hz, double q);  // 0 dB peak gain
    void peak(double hz, double q, double gainDb);
    double process(double x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

  private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
  public:
    void lowpass(double hz);
    double process(double x);

  private:
    double a_ = 1.0;
    double y_ = 0.0;
};

class DelayLine {
  public:
    explicit DelayLine(int maxSamples) : buf_(static_cast<size_t>(maxSamples) + 2, 0.0) {}
    void push(double x);
    // Fractional read `delay` samples behind the last push.
    double read(double delay) const;

  private:
    std::vector<double> buf_;
    size_t pos_ = 0;
};

// Parallel damped combs into series allpasses; `room` sets the tail (0..1), `damp` the darkness.
class Reverb {
  public:
    Reverb(double room, double damp, double preDelaySeconds = 0.0);
    double process(double x);

  private:
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    DelayLine pre_;
    int preSamples_;
    double feedback_;
    double damp_;
};

}  // namespace synth
