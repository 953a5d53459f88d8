/*
 * Builds seamless loops on a canvas holding two periods plus a crossfade. One-off sounds are
 * repeated a period apart, while layers are added as they are and must already be periodic. The
 * reverb then runs over the whole canvas before a single loop is extracted, so `finish` comes last
 * and only once.
 */
#include "MusicKit.h"

#include <algorithm>
#include <cmath>

namespace synth {

LoopCanvas::LoopCanvas(double periodSeconds, double fadeSeconds)
    : period_(periodSeconds), loop_(samplesFor(periodSeconds)), fade_(samplesFor(fadeSeconds)) {
    canvas_.assign(static_cast<size_t>(2 * loop_ + fade_), 0.0f);
}

double LoopCanvas::lockHz(double hz) const {
    // The period in samples is what actually repeats, so lock to it rather than to seconds.
    const double exactPeriod = static_cast<double>(loop_) / kSampleRate;
    // Rounds to whole cycles per loop, at least one: over 2 seconds, 55.3 Hz is 110.6 cycles, so
    // it becomes 111 cycles, or 55.5 Hz.
    return std::max(1.0, std::round(hz * exactPeriod)) / exactPeriod;
}

double LoopCanvas::seconds() const {
    return static_cast<double>(canvas_.size()) / kSampleRate;
}

void LoopCanvas::event(const Buffer& sound, double at, double gain) {
    const size_t keep = canvas_.size();
    for (int copy = 0; copy < 3; ++copy) {
        // With a 120-second period, a 16-second sound at 110 also lands at 230, and its first tail
        // fills 120 to 126. The third copy matters only for sounds starting within the fade, which
        // reaches just past two periods.
        addAt(canvas_, sound, at + copy * static_cast<double>(loop_) / kSampleRate, gain);
    }
    canvas_.resize(keep);
}

void LoopCanvas::layer(const Buffer& sound, double gain) {
    for (size_t i = 0; i < canvas_.size() && i < sound.size(); ++i) {
        canvas_[i] += static_cast<float>(sound[i] * gain);
    }
}

Buffer LoopCanvas::finish(double room, double damp, double wet, double dry) {
    const size_t keep = canvas_.size();
    applyReverb(canvas_, room, damp, wet, dry, 0.0);
    canvas_.resize(keep);
    return extractLoop(canvas_, loop_, fade_);
}

Buffer drone(const LoopCanvas& canvas, const std::vector<double>& hz, double detuneCents,
             double cutoffLowHz, double cutoffHighHz, double lfoHz) {
    Buffer out(canvas.size(), 0.0f);
    const int loop = canvas.loopSamples();
    const double lfo = canvas.lockHz(lfoHz);
    for (size_t n = 0; n < hz.size(); ++n) {
        for (double side : {-1.0, 1.0}) {
            // Both detuned copies are locked separately, so each saw completes whole cycles per
            // loop.
            const double f = canvas.lockHz(hz[n] * std::pow(2.0, side * detuneCents / 1200.0));
            Phasor p;
            Biquad lp;
            for (size_t i = 0; i < out.size(); ++i) {
                // Time inside the period keeps the filter schedule periodic too.
                const size_t inLoop = i % static_cast<size_t>(loop);
                // Counting from the start of the loop makes the filter updates fall on the same
                // samples in each period, even if its length is not a multiple of 32.
                if (inLoop % 32 == 0) {
                    const double t = static_cast<double>(inLoop) / kSampleRate;
                    // Adding n shifts each pitch's sweep by one radian, so they do not brighten
                    // together.
                    const double w = 0.5 + 0.5 * std::sin(2 * kPi * lfo * t + n);
                    lp.lowpass(cutoffLowHz + (cutoffHighHz - cutoffLowHz) * w, 0.9);
                }
                out[i] += static_cast<float>(lp.process(sawFromPhasor(p, f)) /
                                             (2.0 * static_cast<double>(hz.size())));
            }
        }
    }
    return out;
}

Buffer padNote(double hz, double seconds, double attack, double release, double cutoffHz,
               double detuneCents) {
    Buffer out = silence(seconds);
    const double spread[] = {-1.0, 0.0, 1.0};
    for (int v = 0; v < 3; ++v) {
        Phasor p;
        // Staggered starting phases keep the three saws from beginning in step.
        p.phase = 0.31 * v;
        Biquad lp;
        lp.lowpass(cutoffHz, 0.7);
        const double f = hz * std::pow(2.0, spread[v] * detuneCents / 1200.0);
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(lp.process(sawFromPhasor(p, f)) *
                                         attackRelease(t, attack, release, seconds) / 3.0);
        }
    }
    return out;
}

Buffer periodicNoise(std::uint64_t seed, int samples, int total) {
    Rng rng(seed);
    Buffer period(static_cast<size_t>(samples));
    for (float& s : period) {
        s = static_cast<float>(rng.bipolar());
    }
    Buffer out(static_cast<size_t>(total));
    for (size_t i = 0; i < out.size(); ++i) {
        // With a period of 1000, sample 2300 repeats sample 300. `samples` must be above zero
        // whenever `total` is.
        out[i] = period[i % period.size()];
    }
    return out;
}

}  // namespace synth
