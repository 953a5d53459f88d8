// Sounds of the ward itself: weather, blades, lockers, beds, doors and the player's heart.

#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace synth {

Buffer renderThunder() {
    Rng rng(41);
    Buffer out = silence(4.8);
    // The crack: a bright burst with crackle.
    addAt(out, noiseBurst(rng, 0.4, 0.002, 0.06, 900.0, 9000.0), 0.0, 0.9);
    for (int k = 0; k < 14; ++k) {
        addAt(out, noiseBurst(rng, 0.03, 0.0005, 0.006, 1500.0, 8000.0), rng.range(0.0, 0.3),
              rng.range(0.3, 0.8));
    }
    // The roll arrives later (sound from the far end of the stroke): rumbling low noise whose
    // swells come and go.
    const double bumps[][3] = {{0.45, 0.5, 1.0}, {1.1, 0.7, 0.8}, {1.9, 0.9, 0.6}, {2.8, 1.2, 0.4}};
    Buffer roll = silence(4.4);
    Biquad lp1, lp2;
    lp1.lowpass(700.0, 0.7);
    lp2.lowpass(420.0, 0.7);
    for (size_t i = 0; i < roll.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = 0.0;
        for (const auto& b : bumps) {
            const double d = (t - b[0]) / b[1];
            env += b[2] * std::exp(-d * d);
        }
        env *= attackRelease(t, 0.2, 1.5, 4.4);
        // Saturation turns the rumble's swells into the crackle of a real roll.
        roll[i] =
            static_cast<float>(std::tanh(lp2.process(lp1.process(rng.bipolar())) * env * 6.0));
    }
    addAt(out, roll, 0.3, 1.0);
    addAt(out, thump(1.2, 70.0, 32.0, 0.3, 0.5), 0.35, 0.5);
    applyReverb(out, 0.9, 0.4, 0.35, 0.9, 1.5, 0.05);
    return out;
}

Buffer renderKnife() {
    Rng rng(42);
    Buffer out = silence(0.7);
    // Swish through the air, rising.
    addAt(out,
          sweptNoise(
              rng, 0.16, [](double t) { return 500.0 * std::pow(9.0, t / 0.16); }, 2.2,
              [](double t) { return std::sin(kPi * std::min(t / 0.16, 1.0)); }),
          0.0, 2.0);
    // The blade rings as it bites.
    MetalSpec ring{2350.0, 0.5, 0.18, 0.85, 6};
    addAt(out, metalHit(rng, ring), 0.12, 0.35);
    // And the wet stab.
    addAt(out, thump(0.15, 180.0, 70.0, 0.01, 0.04), 0.13, 0.8);
    addAt(out, noiseBurst(rng, 0.12, 0.002, 0.03, 200.0, 1400.0), 0.13, 0.8);
    applyReverb(out, 0.35, 0.5, 0.15, 1.0, 0.2);
    return out;
}

Buffer renderLocker() {
    Rng rng(43);
    Buffer out = silence(1.2);
    // Latch, then the sheet-steel door swinging on a dry hinge and banging.
    MetalSpec latch{1700.0, 0.12, 0.03, 0.9, 5};
    addAt(out, metalHit(rng, latch), 0.0, 0.6);
    addAt(out,
          creak(
              rng, 0.45, [](double t) { return 70.0 - 60.0 * t; },
              [](double t) { return attackRelease(t, 0.05, 0.15, 0.45) * 0.5; }, 1100.0, 14.0),
          0.03, 1.0);
    MetalSpec door{165.0, 1.0, 0.35, 0.55, 8};
    addAt(out, metalHit(rng, door), 0.42, 1.0);
    addAt(out, thump(0.3, 120.0, 60.0, 0.02, 0.06), 0.42, 0.6);
    applyReverb(out, 0.5, 0.5, 0.25, 1.0, 0.4);
    return out;
}

Buffer renderLockerLoop() {
    // A locker door rattling in its frame: ten knocks a second, each with its own pitch and
    // weight, rendered periodically so the loop point cannot be heard.
    const double period = 1.2;
    const int hits = 12;
    const int loop = samplesFor(period);
    const int fade = samplesFor(0.05);
    Rng pattern(44);
    struct Knock {
        double at, hz, gain;
    };
    std::vector<Knock> knocks;
    for (int k = 0; k < hits; ++k) {
        knocks.push_back({k * period / hits + pattern.range(0.0, 0.012),
                          pattern.range(190.0, 260.0), pattern.range(0.55, 1.0)});
    }
    Buffer render(static_cast<size_t>(3 * loop), 0.0f);
    Rng rng(45);
    for (int copy = 0; copy < 3; ++copy) {
        for (const Knock& k : knocks) {
            MetalSpec m{k.hz, 0.25, 0.05, 0.5, 7};
            const double at = copy * period + k.at;
            addAt(render, metalHit(rng, m), at, k.gain);
            addAt(render, noiseBurst(rng, 0.02, 0.0005, 0.004, 2000.0, 8000.0), at + 0.004,
                  k.gain * 0.4);
        }
    }
    render.resize(static_cast<size_t>(3 * loop));
    applyReverb(render, 0.35, 0.5, 0.2, 1.0, 0.0);
    return extractLoop(render, loop, fade);
}

Buffer renderMoveBed() {
    Rng rng(46);
    const double len = 1.15;
    Buffer out = silence(len);
    // Casters on tiles: low rumble with the wheels' once-per-turn bump.
    Biquad lp;
    lp.lowpass(240.0, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double bump = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::sin(2 * kPi * 6.5 * t), 4.0);
        out[i] = static_cast<float>(lp.process(rng.bipolar()) * bump *
                                    attackRelease(t, 0.06, 0.45, len) * 3.5);
    }
    // Squeaking caster and the frame clattering over tile joints.
    addAt(out,
          creak(
              rng, 0.8, [](double t) { return 420.0 + 90.0 * std::sin(t * 9.0); },
              [](double t) { return attackRelease(t, 0.1, 0.3, 0.8) * 0.25; }, 2100.0, 18.0),
          0.15, 1.0);
    for (double at : {0.1, 0.42, 0.77, 0.98}) {
        MetalSpec frame{330.0 + rng.range(-40.0, 40.0), 0.3, 0.06, 0.6, 6};
        addAt(out, metalHit(rng, frame), at, 0.3);
    }
    applyReverb(out, 0.45, 0.5, 0.2, 1.0, 0.2);
    return out;
}

Buffer renderOpenSlow() {
    Rng rng(47);
    const double len = 1.5;
    Buffer out = silence(len);
    // A heavy door dragged open: the creak slows, speeds and slows as the hinge binds.
    addAt(out,
          creak(
              rng, len, [](double t) { return 28.0 + 40.0 * std::sin(kPi * t / 1.5); },
              [](double t) { return attackRelease(t, 0.15, 0.3, 1.5); }, 720.0, 12.0),
          0.0, 1.0);
    addAt(out,
          creak(
              rng, len, [](double t) { return 14.0 + 10.0 * t; },
              [](double t) { return attackRelease(t, 0.2, 0.4, 1.5) * 0.7; }, 210.0, 6.0),
          0.0, 1.0);
    applyReverb(out, 0.7, 0.5, 0.35, 1.0, 0.8);
    return out;
}

Buffer renderHeartBeat() {
    // One "lub-dub", shorter than the 0.8 s between beats so consecutive beats never overlap.
    Rng rng(48);
    Buffer out = silence(0.7);
    Buffer lub = thump(0.3, 80.0, 46.0, 0.03, 0.07);
    Buffer dub = thump(0.25, 72.0, 42.0, 0.03, 0.055);
    addAt(out, lub, 0.0, 0.6);
    addAt(out, bodyKnock(rng, 0.2, 260.0, 0.05), 0.0, 1.6);
    addAt(out, dub, 0.26, 0.45);
    addAt(out, bodyKnock(rng, 0.18, 300.0, 0.045), 0.26, 1.1);
    // Driven so its overtones carry on small speakers that cannot play 45 Hz.
    Biquad lp;
    lp.lowpass(1100.0, 0.7);
    for (float& s : out) {
        s = static_cast<float>(lp.process(std::tanh(4.0 * s)));
    }
    return out;
}

}  // namespace synth
