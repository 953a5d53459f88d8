// Footsteps on the ward's hard floor and the wet variants. Steps repeat every 0.2 s or faster,
// so each stays well under that and carries only a small room. Each has a few takes, played in
// turn at random, so no two steps in a row are the same sound.

#include <cmath>
#include <cstdint>
#include <iterator>

#include "Recipes.h"
#include "Voices.h"

namespace synth {

namespace {

struct StepShape {
    double heelHz;
    double brightness;  // low-pass of the scuff
    double toeDelay;
    double toeGain;
    std::uint64_t seed;
};

// How the takes of one step differ: a heel a little higher or lower, a scuff brighter or duller,
// the toe earlier or later and lighter or heavier.
struct TakeShift {
    double pitch;
    double brightness;
    double toeDelay;
    double toeGain;
};
constexpr TakeShift kTakes[] = {
    {1.0, 1.0, 0.0, 1.0},
    {0.93, 1.15, 0.006, 1.3},
    {1.07, 0.85, -0.004, 0.75},
    {0.97, 1.06, 0.01, 1.1},
};

const TakeShift& shiftOf(int take) {
    return kTakes[static_cast<size_t>(take) % std::size(kTakes)];
}

StepShape takeOf(StepShape s, int take) {
    const TakeShift& t = shiftOf(take);
    s.heelHz *= t.pitch;
    s.brightness *= t.brightness;
    s.toeDelay += t.toeDelay;
    s.toeGain *= t.toeGain;
    s.seed += 100 * static_cast<std::uint64_t>(take);
    return s;
}

// Soft saturation: a step is mostly transient, and without this the peak ceiling would keep it
// well under the shared effect loudness.
Buffer rounded(Buffer x) {
    const double norm = 1.0 / peakOf(x);
    for (float& s : x) {
        s = static_cast<float>(std::tanh(2.0 * s * norm));
    }
    return x;
}

Buffer footstep(const StepShape& s) {
    Rng rng(s.seed);
    Buffer out = silence(0.13);
    addAt(out, thump(0.09, s.heelHz * 1.8, s.heelHz, 0.01, 0.022), 0.0, 0.7);
    addAt(out, bodyKnock(rng, 0.06, s.heelHz * 3.2, 0.014), 0.0, 0.6);
    addAt(out, noiseBurst(rng, 0.06, 0.001, 0.012, 250.0, s.brightness), 0.0, 0.9);
    addAt(out, noiseBurst(rng, 0.05, 0.003, 0.01, 900.0, s.brightness * 1.3), s.toeDelay,
          s.toeGain);
    applyReverb(out, 0.25, 0.6, 0.18, 1.0, 0.03);
    return rounded(out);
}

// Liquid droplets: short sines whose pitch rises as the bubble closes.
Buffer droplet(double startHz, double endHz, double seconds) {
    Buffer out = silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = startHz * std::pow(endHz / startHz, t / seconds);
        phase += 2 * kPi * hz / kSampleRate;
        out[i] = static_cast<float>(std::sin(phase) * attackDecay(t, 0.004, seconds / 4));
    }
    fadeOut(out, seconds / 4);
    return out;
}

Buffer squelch(Rng& rng, double seconds, double fromHz, double toHz, double q) {
    return sweptNoise(
        rng, seconds, [=](double t) { return fromHz * std::pow(toHz / fromHz, t / seconds); }, q,
        [=](double t) { return attackDecay(t, 0.004, seconds / 3); });
}

}  // namespace

// The right foot lands a touch heavier and darker, so the alternation is audible.
Buffer renderFootRight(int take) {
    return footstep(takeOf({95.0, 2600.0, 0.035, 0.35, 11}, take));
}

Buffer renderFootLeft(int take) {
    return footstep(takeOf({118.0, 3300.0, 0.028, 0.35, 12}, take));
}

Buffer renderBloodStep(int take) {
    const TakeShift& t = shiftOf(take);
    Rng rng(21 + 100 * static_cast<std::uint64_t>(take));
    Buffer out = silence(0.16);
    addAt(out, thump(0.08, 160.0 * t.pitch, 85.0 * t.pitch, 0.01, 0.02), 0.0, 0.6);
    addAt(out, squelch(rng, 0.12, 1600.0 * t.brightness, 380.0 * t.pitch, 2.5), 0.0, 2.2);
    addAt(out, droplet(700.0 * t.pitch, 1500.0 * t.brightness, 0.04), 0.05 + t.toeDelay,
          0.25 * t.toeGain);
    addAt(out, droplet(900.0 * t.brightness, 1900.0 * t.pitch, 0.03), 0.09 + t.toeDelay, 0.18);
    applyReverb(out, 0.2, 0.6, 0.12, 1.0, 0.03);
    return rounded(out);
}

Buffer renderHandsStep(int take) {
    const TakeShift& t = shiftOf(take);
    Rng rng(22 + 100 * static_cast<std::uint64_t>(take));
    Buffer out = silence(0.17);
    // Flesh gives way under the heel: a soft slap, a low squish, then sticky release clicks.
    addAt(out, noiseBurst(rng, 0.03, 0.001, 0.006, 600.0, 5000.0 * t.brightness), 0.0, 0.5);
    addAt(out, squelch(rng, 0.14, 420.0 * t.pitch, 140.0 * t.pitch, 3.5), 0.005, 3.0);
    addAt(out, thump(0.1, 110.0 * t.pitch, 60.0 * t.pitch, 0.02, 0.03), 0.0, 0.5);
    addAt(out,
          creak(
              rng, 0.08, [r = 140.0 * t.brightness](double) { return r; },
              [](double u) { return attackDecay(u, 0.01, 0.02); }, 1900.0 * t.pitch, 6.0),
          0.08 + t.toeDelay, 0.6 * t.toeGain);
    applyReverb(out, 0.2, 0.6, 0.1, 1.0, 0.03);
    return rounded(out);
}

Buffer renderBloodSplat() {
    Rng rng(23);
    Buffer out = silence(1.0);
    addAt(out, thump(0.4, 130.0, 48.0, 0.03, 0.12), 0.0, 0.9);
    addAt(out, noiseBurst(rng, 0.15, 0.001, 0.03, 200.0, 2500.0), 0.0, 0.5);
    addAt(out, squelch(rng, 0.45, 2600.0, 300.0, 1.8), 0.01, 2.0);
    const double drops[][3] = {{0.12, 800, 1700}, {0.2, 1100, 2300},  {0.31, 650, 1400},
                               {0.42, 950, 2000}, {0.55, 1250, 2500}, {0.7, 800, 1800}};
    for (const auto& d : drops) {
        addAt(out, droplet(d[1], d[2], 0.05), d[0], 0.25);
    }
    applyReverb(out, 0.45, 0.5, 0.2, 1.0, 0.3);
    return out;
}

}  // namespace synth
