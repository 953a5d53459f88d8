// Screams, moans, laughter and cries: source-filter voices with pitch and vowel contours,
// placed in a large reverberant ward so they read as "somewhere else in the building".

#include <algorithm>
#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace synth {

namespace {

double smoothStep(double a, double b, double t) {
    const double x = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

}  // namespace

Buffer renderScream() {
    Rng rng(31);
    VoiceSpec v;
    v.seconds = 1.7;
    v.pitchHz = [](double t) {
        return 620.0 + 430.0 * smoothStep(0.0, 0.25, t) - 380.0 * smoothStep(1.1, 1.7, t);
    };
    v.vowel = [](double t) { return 0.15 + 0.55 * smoothStep(0.1, 0.5, t); };
    v.amplitude = [](double t) {
        return attackRelease(t, 0.06, 0.5, 1.7) * (0.8 + 0.2 * std::sin(t * 9.0));
    };
    v.vibratoHz = 6.5;
    v.vibratoCents = 70.0;
    v.breath = 0.15;
    v.jitter = 0.03;
    v.formantShift = 1.15;
    Buffer out = formantVoice(rng, v);
    // A second, rougher layer an octave-and-a-bit down thickens it into a shriek.
    VoiceSpec rough = v;
    rough.pitchHz = [p = v.pitchHz](double t) { return p(t) * 0.74; };
    rough.jitter = 0.08;
    addAt(out, formantVoice(rng, rough), 0.0, 0.3);
    applyReverb(out, 0.8, 0.45, 0.55, 0.8, 1.2, 0.03);
    return out;
}

Buffer renderGhost() {
    Rng rng(32);
    VoiceSpec v;
    v.seconds = 2.6;
    v.pitchHz = [](double t) {
        return 190.0 - 45.0 * smoothStep(0.3, 2.4, t) + 12 * std::sin(t * 2.1);
    };
    v.vowel = [](double t) { return 0.45 + 0.08 * std::sin(t * 3.0); };
    v.amplitude = [](double t) { return attackRelease(t, 0.7, 1.1, 2.6); };
    v.vibratoHz = 3.2;
    v.vibratoCents = 90.0;
    v.breath = 0.6;
    v.jitter = 0.02;
    v.formantShift = 0.95;
    Buffer out = formantVoice(rng, v);
    // A detuned twin makes the moan hollow and unplaceable.
    VoiceSpec twin = v;
    twin.pitchHz = [p = v.pitchHz](double t) { return p(t) * 1.012; };
    twin.formantShift = 1.05;
    addAt(out, formantVoice(rng, twin), 0.04, 0.8);
    // Whispered breath on top.
    addAt(out,
          sweptNoise(
              rng, 2.4, [](double t) { return 3200.0 + 900.0 * std::sin(t * 4.0); }, 3.0,
              [](double t) { return attackRelease(t, 0.4, 0.8, 2.4) * 0.6; }),
          0.2, 1.0);
    applyReverb(out, 0.9, 0.35, 0.7, 0.6, 1.6, 0.06);
    return out;
}

Buffer renderLaugh() {
    Rng rng(33);
    Buffer out = silence(1.6);
    const int syllables = 6;
    for (int k = 0; k < syllables; ++k) {
        const double start = k * 0.17;
        const double len = k == syllables - 1 ? 0.32 : 0.13;
        const double base = 360.0 - 18.0 * k;
        VoiceSpec v;
        v.seconds = len;
        v.pitchHz = [=](double t) { return base * (1.0 - 0.18 * t / len); };
        v.vowel = [](double) { return 0.05; };
        v.amplitude = [=](double t) { return attackRelease(t, 0.012, len * 0.5, len); };
        v.vibratoCents = 20.0;
        v.breath = 0.35;
        v.formantShift = 1.3;  // a child's throat
        addAt(out, formantVoice(rng, v), start + 0.02, 1.0);
        // The "h" before each "a".
        addAt(out, noiseBurst(rng, 0.03, 0.005, 0.012, 1200.0, 6000.0), start, 0.35);
    }
    applyReverb(out, 0.75, 0.5, 0.45, 0.85, 1.0, 0.02);
    return out;
}

Buffer renderBaby() {
    Rng rng(34);
    Buffer out = silence(2.2);
    auto cry = [&](double start, double len, double peakHz) {
        VoiceSpec v;
        v.seconds = len;
        v.pitchHz = [=](double t) {
            return peakHz * (0.82 + 0.18 * smoothStep(0.0, 0.2, t)) -
                   peakHz * 0.2 * smoothStep(len * 0.6, len, t);
        };
        // "w" closes to "u" at the start, opens to "a".
        v.vowel = [=](double t) { return 0.55 - 0.55 * smoothStep(0.0, 0.15, t); };
        v.amplitude = [=](double t) { return attackRelease(t, 0.05, 0.25, len); };
        v.vibratoHz = 7.5;
        v.vibratoCents = 55.0;
        v.jitter = 0.05;
        v.breath = 0.2;
        v.formantShift = 1.55;
        addAt(out, formantVoice(rng, v), start, 1.0);
    };
    cry(0.0, 0.85, 480.0);
    // Gasping in between.
    addAt(out, noiseBurst(rng, 0.18, 0.08, 0.05, 1500.0, 5000.0), 0.9, 0.25);
    cry(1.1, 0.95, 520.0);
    applyReverb(out, 0.7, 0.5, 0.4, 0.85, 0.9, 0.02);
    return out;
}

Buffer renderDie() {
    Rng rng(35);
    Buffer out = silence(1.1);
    // The body's thud stays under the rest: its low peak would otherwise cap the loudness.
    addAt(out, thump(0.5, 140.0, 45.0, 0.03, 0.15), 0.0, 0.55);
    addAt(out, noiseBurst(rng, 0.2, 0.001, 0.05, 300.0, 2200.0), 0.0, 0.8);
    addAt(out,
          sweptNoise(
              rng, 0.35, [](double t) { return 1800.0 * std::exp(-t * 6.0) + 250.0; }, 2.0,
              [](double t) { return attackDecay(t, 0.005, 0.1); }),
          0.02, 2.0);
    VoiceSpec grunt;
    grunt.seconds = 0.45;
    grunt.pitchHz = [](double t) { return 170.0 - 70.0 * t; };
    grunt.vowel = [](double t) { return 0.1 + 0.5 * t; };
    grunt.amplitude = [](double t) { return attackRelease(t, 0.02, 0.25, 0.45); };
    grunt.breath = 0.4;
    grunt.jitter = 0.06;
    grunt.formantShift = 0.9;
    addAt(out, formantVoice(rng, grunt), 0.05, 0.9);
    // Driven into soft saturation: the blow lands as one dense hit, loud without a lone spike.
    const double drive = 2.5 / peakOf(out);
    for (float& s : out) {
        s = static_cast<float>(std::tanh(drive * s));
    }
    applyReverb(out, 0.5, 0.5, 0.25, 1.0, 0.4);
    return out;
}

Buffer renderMouthDie() {
    Rng rng(36);
    Buffer out = silence(1.5);
    VoiceSpec growl;
    growl.seconds = 1.3;
    growl.pitchHz = [](double t) { return 62.0 - 14.0 * t; };
    growl.vowel = [](double) { return 0.5; };
    growl.amplitude = [](double t) { return attackRelease(t, 0.08, 0.5, 1.3); };
    growl.vibratoHz = 11.0;
    growl.vibratoCents = 120.0;
    growl.jitter = 0.25;
    growl.breath = 0.35;
    growl.formantShift = 0.6;  // a throat far bigger than a person's
    addAt(out, formantVoice(rng, growl), 0.0, 1.0);
    // Two chomps, then the swallow sliding down.
    for (double at : {0.08, 0.38}) {
        addAt(out, thump(0.25, 160.0, 55.0, 0.02, 0.06), at, 1.0);
        addAt(out, noiseBurst(rng, 0.08, 0.001, 0.02, 400.0, 4000.0), at, 0.6);
    }
    addAt(out,
          sweptNoise(
              rng, 0.7, [](double t) { return 900.0 * std::exp(-t * 3.0) + 120.0; }, 4.0,
              [](double t) { return attackRelease(t, 0.1, 0.3, 0.7); }),
          0.6, 2.5);
    applyReverb(out, 0.55, 0.6, 0.3, 1.0, 0.6);
    return out;
}

}  // namespace synth
