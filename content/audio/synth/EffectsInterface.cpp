// Menu feedback, pick-ups, outcomes and the cut-in stingers that go with a face in the screen.

#include <cmath>

#include "Recipes.h"
#include "Voices.h"

namespace synth {

// Builds short interface sounds and stingers as layered mixes. Each recipe starts from a silent
// buffer, adds generated layers at a start time and gain, then runs the sum through a reverb, in
// two cases after an echo, and returns it. The reverb comes last so that the layers share one
// room; a layer added after it would stay dry. Recipes that need randomness create their own Rng
// from a fixed seed, so they share no random state and can be rendered in any order.
Buffer renderButton() {
    Rng rng(51);
    Buffer out = silence(0.3);
    addAt(out, thump(0.08, 520.0, 330.0, 0.01, 0.018), 0.0, 0.8);
    MetalSpec ring{880.0, 0.25, 0.06, 0.5, 5};
    addAt(out, metalHit(rng, ring), 0.0, 0.25);
    applyReverb(out, 0.3, 0.5, 0.15, 1.0, 0.1);
    return out;
}

Buffer renderEnter() {
    Rng rng(52);
    Buffer out = silence(2.6);
    // A heavy ward door slams behind the player.
    addAt(out, thump(1.2, 90.0, 36.0, 0.05, 0.35), 0.0, 0.8);
    addAt(out, bodyKnock(rng, 0.6, 240.0, 0.12), 0.0, 1.0);
    addAt(out, noiseBurst(rng, 0.3, 0.001, 0.05, 300.0, 3500.0), 0.0, 0.7);
    MetalSpec clang{92.0, 2.4, 1.0, 0.5, 9};
    addAt(out, metalHit(rng, clang), 0.0, 0.5);
    MetalSpec latch{620.0, 0.6, 0.2, 0.7, 6};
    addAt(out, metalHit(rng, latch), 0.05, 0.35);
    applyReverb(out, 0.88, 0.45, 0.45, 0.9, 1.4, 0.03);
    return out;
}

Buffer renderClear() {
    Buffer out = silence(2.4);
    // Relief, not triumph: a rising major arpeggio over a lingering minor-second shadow.
    const int notes[] = {72, 76, 79, 84};
    // Notes start at 0, 0.14, 0.28 and 0.42 s, so the last has nearly two seconds of the buffer to
    // ring in.
    for (int k = 0; k < 4; ++k) {
        addAt(out, bell(noteHz(notes[k]), 1.8, 0.9), k * 0.14, 0.5);
    }
    addAt(out, sawCluster({noteHz(48), noteHz(49)}, 2.0, 0.4, 0.8, 900.0, 300.0), 0.0, 0.25);
    // Echo before reverb, so the repeats are reverberated too.
    applyEcho(out, 0.21, 0.35, 3000.0, 3);
    applyReverb(out, 0.7, 0.5, 0.3, 1.0, 0.6);
    return out;
}

Buffer renderGameOver() {
    Rng rng(54);
    Buffer out = silence(3.4);
    // The chord holds the semitone clash 50/51 and repeats it an octave up as 62/63, with 57
    // between them.
    addAt(out,
          sawCluster({noteHz(38), noteHz(50), noteHz(51), noteHz(57), noteHz(62), noteHz(63)}, 3.0,
                     0.02, 1.2, 3000.0, 450.0, -3.0),
          0.0, 1.0);
    addAt(out, thump(1.0, 80.0, 34.0, 0.08, 0.4), 0.0, 0.6);
    addAt(out, bodyKnock(rng, 0.5, 220.0, 0.1), 0.0, 0.6);
    MetalSpec toll{110.0, 3.0, 1.6, 0.45, 9};
    addAt(out, metalHit(rng, toll), 0.0, 0.45);
    applyReverb(out, 0.85, 0.45, 0.4, 0.9, 1.2, 0.02);
    return out;
}

Buffer renderGetItem() {
    Buffer out = silence(1.2);
    const int notes[] = {81, 84, 88};
    for (int k = 0; k < 3; ++k) {
        addAt(out, bell(noteHz(notes[k]), 0.9, 0.35), k * 0.06, 0.5);
        // A quieter twin 0.6 % sharp and 10 ms late beats against the first bell: 1000 Hz against
        // 1006 Hz swells six times a second.
        addAt(out, bell(noteHz(notes[k]) * 1.006, 0.9, 0.3), k * 0.06 + 0.01, 0.25);
    }
    applyEcho(out, 0.12, 0.3, 4000.0, 2);
    applyReverb(out, 0.5, 0.5, 0.2, 1.0, 0.3);
    return out;
}

Buffer renderGetKey() {
    Rng rng(56);
    Buffer out = silence(0.8);
    // A small ring of keys: several bright clinks, none alike.
    const double hits[][3] = {{0.0, 2600, 1.0},
                              {0.045, 3300, 0.7},
                              {0.09, 2900, 0.8},
                              {0.16, 3700, 0.55},
                              {0.23, 3100, 0.5}};
    // A row holds start time in seconds, pitch in Hz and gain. The gaps widen from 45 to 70 ms, so
    // the clinks do not fall into a steady beat.
    for (const auto& h : hits) {
        MetalSpec m{h[1], 0.45, 0.09, 0.9, 5};
        addAt(out, metalHit(rng, m), h[0], h[2]);
    }
    applyReverb(out, 0.45, 0.5, 0.2, 1.0, 0.3);
    return out;
}

// The noise sweep rises by equal ratios in equal times: 300 Hz at the start, 1200 Hz at 0.45 s and
// 4800 Hz at 0.9 s.
Buffer renderUseItem() {
    Rng rng(57);
    Buffer out = silence(1.4);
    // The light flares: a rising breath of noise, a gliding chord and sparkles.
    addAt(out,
          sweptNoise(
              rng, 0.9, [](double t) { return 300.0 * std::pow(16.0, t / 0.9); }, 1.5,
              [](double t) { return attackRelease(t, 0.5, 0.35, 0.9); }),
          0.0, 1.2);
    addAt(out, sawCluster({noteHz(57), noteHz(64), noteHz(69)}, 1.2, 0.35, 0.5, 400.0, 3000.0, 5.0),
          0.0, 0.6);
    // Sparkles start from 0.35 s to 0.89 s, over the later part of the sweep, each at a random
    // pitch within one octave.
    for (int k = 0; k < 10; ++k) {
        addAt(out, bell(rng.range(2500.0, 5000.0), 0.25, 0.05), 0.35 + k * 0.06, 0.12);
    }
    applyReverb(out, 0.6, 0.5, 0.25, 1.0, 0.5);
    return out;
}

Buffer renderCutInHorror4() {
    Rng rng(58);
    Buffer out = silence(2.4);
    // A tutti hit of clashing semitones and tritones, a crash, a sub drop and shrieking strings.
    addAt(out,
          sawCluster({noteHz(36), noteHz(42), noteHz(49), noteHz(54), noteHz(55), noteHz(61),
                      noteHz(66), noteHz(67), noteHz(73)},
                     1.8, 0.004, 0.45, 7000.0, 700.0),
          0.0, 1.6);
    addAt(out, noiseBurst(rng, 1.0, 0.001, 0.22, 1800.0, 10000.0), 0.0, 0.7);
    addAt(out, thump(1.0, 110.0, 30.0, 0.06, 0.35), 0.0, 1.0);
    Buffer strings =
        sawCluster({noteHz(88), noteHz(89), noteHz(94)}, 1.8, 0.03, 1.4, 9000.0, 3500.0, 2.0);
    // Shaped in their own buffer so the tremolo touches only the strings: the factor swings
    // between 0.5 and 1.0 thirteen times a second, under an envelope that spans the same 1.8 s as
    // the chord.
    for (size_t i = 0; i < strings.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        strings[i] = static_cast<float>(strings[i] * (0.75 + 0.25 * std::sin(2 * kPi * 13.0 * t)) *
                                        attackRelease(t, 0.02, 0.8, 1.8));
    }
    addAt(out, strings, 0.02, 0.9);
    applyReverb(out, 0.8, 0.4, 0.35, 0.9, 0.8, 0.01);
    return out;
}

Buffer renderCutInHorror6() {
    Rng rng(59);
    Buffer out = silence(2.4);
    // Metal dragged across metal, rising into a squeal, over a deep impact.
    addAt(out,
          creak(
              rng, 1.6, [](double t) { return 380.0 + 900.0 * t; },
              [](double t) { return attackRelease(t, 0.01, 0.6, 1.6); }, 2600.0, 9.0),
          0.0, 1.2);
    addAt(out,
          sweptNoise(
              rng, 1.5, [](double t) { return 1800.0 + 1600.0 * t; }, 12.0,
              [](double t) { return attackRelease(t, 0.005, 0.6, 1.5); }),
          0.0, 2.5);
    MetalSpec slab{140.0, 2.0, 0.9, 0.65, 9};
    addAt(out, metalHit(rng, slab), 0.0, 0.9);
    addAt(out, thump(0.9, 95.0, 28.0, 0.05, 0.3), 0.0, 1.0);
    VoiceSpec wail;
    wail.seconds = 1.4;
    // Falls from 900 Hz to 368 Hz at 1.4 s, against the scrape and noise, which rise meanwhile.
    wail.pitchHz = [](double t) { return 900.0 - 380.0 * t; };
    wail.vowel = [](double) { return 0.2; };
    // The last argument repeats wail.seconds; change both together, or the release no longer ends
    // with the voice.
    wail.amplitude = [](double t) { return attackRelease(t, 0.02, 0.7, 1.4); };
    wail.vibratoHz = 9.0;
    wail.vibratoCents = 90.0;
    wail.jitter = 0.05;
    wail.breath = 0.3;
    wail.formantShift = 1.2;
    addAt(out, formantVoice(rng, wail), 0.05, 0.8);
    applyReverb(out, 0.82, 0.4, 0.4, 0.9, 0.8, 0.01);
    return out;
}

}  // namespace synth
