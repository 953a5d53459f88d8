/*
 * Synthesises single sounds from noise, sines and saws. The generators share one shape: allocate
 * with silence, compute each sample from its time t through a source, filters and an envelope,
 * then finish with endTaper. Filter and phase state lives inside one call, so the Rng passed by
 * the caller is the only state shared between sounds. Adding, removing or reordering random draws
 * therefore changes not just that sound but everything rendered later from the same Rng.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Generators are often cut before their decay is over; a short taper keeps that cut silent.
void endTaper(Buffer& x) {
    // Has to come after the last mix into the buffer, since sound added later would bring back an
    // abrupt end.
    fadeOut(x, 0.015);
}

}  // namespace

// Continuous where the two parts meet: the ramp reaches 1 at t = attack and the decay starts from
// 1. One decay time later the level is about 0.37. An attack of 0 skips the ramp, so nothing is
// divided by zero.
double attackDecay(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

double attackRelease(double t, double attack, double release, double length) {
    if (t < 0.0 || t > length) {
        return 0.0;
    }
    double g = 1.0;
    if (t < attack) {
        g = t / attack;
    }
    if (t > length - release) {
        // Taking the smaller value lets attack and release overlap in a short note, which then
        // peaks below 1. With length 10, attack 3 and release 4, the level is 0.5 at 1.5 s, 1 from
        // 3 to 6 s and 0.5 again at 8 s.
        g = std::min(g, (length - t) / release);
    }
    return g;
}

Buffer noiseBurst(Rng& rng, double seconds, double attack, double decay, double highpassHz,
                  double lowpassHz) {
    Buffer out = silence(seconds);
    Biquad hp, lp;
    hp.highpass(highpassHz, 0.707);
    lp.lowpass(lowpassHz, 0.707);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The envelope is applied after the filters, so their ringing is shaped too and the burst
        // still starts from zero when there is an attack.
        out[i] = static_cast<float>(lp.process(hp.process(rng.bipolar())) *
                                    attackDecay(t, attack, decay));
    }
    endTaper(out);
    return out;
}

Buffer thump(double seconds, double startHz, double endHz, double glide, double decay) {
    Buffer out = silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = endHz + (startHz - endHz) * std::exp(-t / glide);
        // The phase is summed step by step because the pitch changes. Computing sin(2 * pi * hz *
        // t) from the current hz would bend the glide away from the intended pitch.
        phase += 2.0 * kPi * hz / kSampleRate;
        out[i] = static_cast<float>(std::sin(phase) * attackDecay(t, 0.002, decay));
    }
    endTaper(out);
    return out;
}

Buffer bodyKnock(Rng& rng, double seconds, double hz, double decay) {
    Buffer out = silence(seconds);
    Biquad bp, lp;
    bp.bandpass(hz, 1.4);
    lp.lowpass(hz * 4.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The band-pass gives the noise its pitch, and the low-pass two octaves above hz takes off
        // the remaining hiss.
        out[i] = static_cast<float>(lp.process(bp.process(rng.bipolar())) * 3.0 *
                                    attackDecay(t, 0.002, decay));
    }
    endTaper(out);
    return out;
}

Buffer metalHit(Rng& rng, const MetalSpec& metal) {
    // Ratios of a free bar / plate mix: clearly not harmonic, so it reads as metal.
    static const double kRatios[] = {1.0, 2.32, 2.76, 4.07, 5.40, 6.72, 8.93, 11.34, 13.1, 15.9};
    Buffer out = silence(metal.seconds);
    // The cap matches the ten entries of kRatios; more partials would read past the table.
    const int count = std::min(metal.partials, 10);
    for (int k = 0; k < count; ++k) {
        const double hz = metal.baseHz * kRatios[k] * (1.0 + rng.bipolar() * 0.004);
        // Partials close to half the sample rate are dropped, as anything above that would fold
        // back as a false lower tone.
        if (hz > kSampleRate * 0.45) {
            continue;
        }
        const double amp = std::pow(metal.brightness, k * 0.5) / (1.0 + k * 0.35);
        // For a decay of 1.4 s and brightness 0.35, partial k = 4 gets 1.4 / 2.8 = 0.5 s.
        // Brightness has to stay below 1.1 for the upper partials to fade faster than the lowest.
        const double decay = metal.decay / (1.0 + k * 0.6 * (1.1 - metal.brightness));
        const double phase0 = rng.uniform() * 2 * kPi;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(amp * std::sin(phase0 + 2 * kPi * hz * t) *
                                         attackDecay(t, 0.0005, decay));
        }
    }
    // Drawn after the partials, so the number of partials affects which random values the strike
    // gets.
    Buffer strike = noiseBurst(rng, 0.05, 0.0005, 0.008, metal.baseHz, 9000.0);
    addAt(out, strike, 0.0, 0.6);
    endTaper(out);
    return out;
}

namespace {

struct Formants {
    double f1, f2, f3;
};

Formants vowelAt(double v) {
    // "a" -> "o" -> "i" formant frequencies of an adult voice.
    const Formants a{800, 1200, 2600}, o{500, 900, 2400}, i{300, 2300, 3000};
    // Curves may overshoot, so v is held to 0..1 before the blend.
    v = std::clamp(v, 0.0, 1.0);
    auto lerp = [](const Formants& p, const Formants& q, double t) {
        return Formants{p.f1 + (q.f1 - p.f1) * t, p.f2 + (q.f2 - p.f2) * t,
                        p.f3 + (q.f3 - p.f3) * t};
    };
    // Each half of the range is stretched to 0..1: v = 0.25 lies midway between "a" and "o" and
    // gives 650, 1050 and 2500 Hz.
    return v < 0.5 ? lerp(a, o, v * 2.0) : lerp(o, i, (v - 0.5) * 2.0);
}

}  // namespace

// The pitchHz, vowel and amplitude curves have no defaults and must be set, because calling an
// empty std::function throws.
Buffer formantVoice(Rng& rng, const VoiceSpec& voice) {
    Buffer out = silence(voice.seconds);
    Phasor glottis;
    Biquad b1, b2, b3, breathHp;
    breathHp.highpass(1500.0, 0.707);
    double wobble = 0.0;
    OnePole wobbleSmooth;
    wobbleSmooth.lowpass(12.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Smoothing at 12 Hz turns white noise into a slow drift. Used raw, it would roughen the
        // pitch at every sample.
        wobble = wobbleSmooth.process(rng.bipolar());
        // Converts cents to a frequency ratio, 1200 cents being an octave: 40 cents gives at most
        // about 1.023.
        const double vib =
            std::pow(2.0, voice.vibratoCents / 1200.0 * std::sin(2 * kPi * voice.vibratoHz * t));
        const double hz = voice.pitchHz(t) * vib * (1.0 + voice.jitter * wobble * 4.0);
        // A saw through a gentle low-pass approximates the glottal pulse's falling spectrum.
        const double src = sawFromPhasor(glottis, hz) * (1.0 - voice.breath) +
                           breathHp.process(rng.bipolar()) * voice.breath * 2.0;
        // Updating every 32 samples saves work on slowly moving formants. Index 0 is included, so
        // the filters are set before they first process a sample.
        if (i % 32 == 0) {
            const Formants f = vowelAt(voice.vowel(t));
            b1.bandpass(f.f1 * voice.formantShift, 6.0);
            b2.bandpass(f.f2 * voice.formantShift, 8.0);
            b3.bandpass(f.f3 * voice.formantShift, 10.0);
        }
        // The formant filters run side by side on the same source, with the higher ones weaker.
        const double v = b1.process(src) + 0.6 * b2.process(src) + 0.35 * b3.process(src);
        out[i] = static_cast<float>(v * voice.amplitude(t));
    }
    endTaper(out);
    return out;
}

Buffer creak(Rng& rng, double seconds, const Curve& rateHz, const Curve& amplitude,
             double resonanceHz, double q) {
    Buffer out = silence(seconds);
    Biquad r1, r2, r3, hp;
    r1.bandpass(resonanceHz, q);
    r2.bandpass(resonanceHz * 1.71, q * 0.9);
    r3.bandpass(resonanceHz * 2.63, q * 0.8);
    hp.highpass(150.0, 0.707);
    // Rounding each slip keeps the resonances ringing instead of the clicks themselves.
    OnePole soften;
    soften.lowpass(std::min(resonanceHz * 2.0, 8000.0));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // phase counts the fraction of the way to the next click, so a rate of 20 gives about 20
        // clicks a second, with random unevenness in the spacing.
        phase += rateHz(t) * (1.0 + rng.bipolar() * 0.15) / kSampleRate;
        double click = 0.0;
        if (phase >= 1.0) {
            // Keeps the remainder instead of resetting to 0, so the average click rate does not
            // drift below rateHz.
            phase -= std::floor(phase);
            click = 1.0 + rng.bipolar() * 0.3;
        }
        const double e = soften.process(click) * 3.0;
        const double v = r1.process(e) * 2.0 + r2.process(e) * 0.8 + r3.process(e) * 0.6;
        out[i] = static_cast<float>(hp.process(v) * amplitude(t));
    }
    endTaper(out);
    return out;
}

Buffer sweptNoise(Rng& rng, double seconds, const Curve& centreHz, double q,
                  const Curve& amplitude) {
    Buffer out = silence(seconds);
    Biquad bp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The centre frequency is refreshed every 16 samples, starting at the first, so the filter
        // is tuned before use.
        if (i % 16 == 0) {
            bp.bandpass(centreHz(t), q);
        }
        out[i] = static_cast<float>(bp.process(rng.bipolar()) * amplitude(t));
    }
    endTaper(out);
    return out;
}

double noteHz(int midi) {
    // Equal temperament around note 69 = 440 Hz: 57 gives 220 and 81 gives 880.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Buffer bell(double hz, double seconds, double decay) {
    static const double kPartials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.01, 0.25}, {4.2, 0.12}};
    Buffer out = silence(seconds);
    // The bound must match the number of rows in kPartials.
    for (size_t k = 0; k < 4; ++k) {
        const double f = hz * kPartials[k][0];
        if (f > kSampleRate * 0.45) {
            continue;
        }
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Dividing the decay by 1 + k makes a decay of 1.2 s into 1.2, 0.6, 0.4 and 0.3 s for
            // the four partials.
            out[i] += static_cast<float>(kPartials[k][1] * std::sin(2 * kPi * f * t) *
                                         attackDecay(t, 0.003, decay / (1.0 + k)));
        }
    }
    endTaper(out);
    return out;
}

Buffer sawCluster(const std::vector<double>& hz, double seconds, double attack, double decay,
                  double cutoffFrom, double cutoffTo, double glideSemitones) {
    Buffer out = silence(seconds);
    for (size_t n = 0; n < hz.size(); ++n) {
        Phasor a, b;
        // Different start phases per note keep the saws of a chord from jumping together at the
        // start.
        a.phase = 0.13 * static_cast<double>(n);
        b.phase = 0.57 * static_cast<double>(n);
        Biquad lp;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            if (i % 32 == 0) {
                // The cutoff approaches cutoffTo with a time constant of 30% of the length. From
                // 4000 to 400 Hz it has fallen to about 1720 Hz by then.
                lp.lowpass(cutoffTo + (cutoffFrom - cutoffTo) * std::exp(-t / (seconds * 0.3)),
                           0.8);
            }
            // The glide is spread evenly in semitones over the whole length: -12 takes 440 Hz down
            // to 220 Hz at the end.
            const double f = hz[n] * std::pow(2.0, glideSemitones * (t / seconds) / 12.0);
            const double v = sawFromPhasor(a, f * 1.004) + sawFromPhasor(b, f * 0.996);
            // Dividing by the number of notes keeps large chords from growing louder. An empty
            // list never gets here and yields silence.
            out[i] += static_cast<float>(lp.process(v) * attackDecay(t, attack, decay) /
                                         static_cast<double>(hz.size()));
        }
    }
    endTaper(out);
    return out;
}

}  // namespace synth
