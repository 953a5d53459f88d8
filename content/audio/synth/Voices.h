#pragma once

// Building blocks shared by the effect and music recipes. Every generator is deterministic:
// randomness comes only from the Rng passed in.

#include <functional>
#include <vector>

#include "Dsp.h"
#include "Signal.h"

namespace synth {

using Curve = std::function<double(double t)>;

// Linear attack to 1, then exponential decay with time constant `decay` seconds.
double attackDecay(double t, double attack, double decay);
// Linear attack, hold at 1, linear release ending at `length`.
double attackRelease(double t, double attack, double release, double length);

// Filtered white noise shaped by attackDecay; band-limited by a high-pass and a low-pass.
Buffer noiseBurst(Rng& rng, double seconds, double attack, double decay, double highpassHz,
                  double lowpassHz);
// Sine whose pitch glides exponentially from startHz to endHz: kicks, thuds, heartbeats.
Buffer thump(double seconds, double startHz, double endHz, double glide, double decay);

struct MetalSpec {
    double baseHz = 400.0;
    double seconds = 2.0;
    double decay = 0.8;       // of the lowest partial; higher partials fade faster
    double brightness = 0.6;  // 0 dull .. 1 ringing highs
    int partials = 8;
};
// The knock of a soft body: band-passed noise ringing around `hz`. Layered over low thumps it
// carries their weight onto small speakers that cannot play the fundamental.
Buffer bodyKnock(Rng& rng, double seconds, double hz, double decay);

// Modal synthesis of struck metal: inharmonic partials plus a short noise strike.
Buffer metalHit(Rng& rng, const MetalSpec& metal);

struct VoiceSpec {
    double seconds = 1.0;
    Curve pitchHz;    // glottal pitch over time
    Curve vowel;      // 0 = "a", 0.5 = "o"/"u" blend, 1 = "i"
    Curve amplitude;  // envelope
    double vibratoHz = 5.5;
    double vibratoCents = 40.0;
    double breath = 0.15;       // noise mixed into the source
    double jitter = 0.02;       // random pitch wobble, fraction
    double formantShift = 1.0;  // >1 smaller throat (child), <1 larger
};
// Source-filter voice: band-limited pulse with jitter through three formant band-passes.
Buffer formantVoice(Rng& rng, const VoiceSpec& voice);

// Stick-slip friction: a train of clicks at `rateHz` (over time) rung through resonators.
Buffer creak(Rng& rng, double seconds, const Curve& rateHz, const Curve& amplitude,
             double resonanceHz, double q);

// Band-passed noise following a cutoff curve: wind, whooshes, scrapes.
Buffer sweptNoise(Rng& rng, double seconds, const Curve& centreHz, double q,
                  const Curve& amplitude);

double noteHz(int midi);

// A soft bell: near-harmonic partials, the upper ones dying first.
Buffer bell(double hz, double seconds, double decay);

// Pairs of detuned saws per note through a closing low-pass, optionally gliding in pitch:
// the body of the stingers and of dark chords.
Buffer sawCluster(const std::vector<double>& hz, double seconds, double attack, double decay,
                  double cutoffFrom, double cutoffTo, double glideSemitones = 0.0);

}  // namespace synth
