#pragma once

// Helpers for music that loops without a seam. A track is rendered as three back-to-back
// repetitions of one period; continuous tones use frequencies with a whole number of cycles per
// period, and every event is placed once per repetition, so the second repetition is exactly
// periodic once reverbs and filters have settled (see extractLoop).

#include <cstdint>

#include "Signal.h"
#include "Voices.h"

namespace synth {

class LoopCanvas {
  public:
    LoopCanvas(double periodSeconds, double fadeSeconds);

    double period() const { return period_; }
    int loopSamples() const { return loop_; }
    size_t size() const { return canvas_.size(); }
    // The nearest frequency with a whole number of cycles per period.
    double lockHz(double hz) const;
    // Length of the canvas in seconds.
    double seconds() const;

    // Places `sound` at `at` seconds into every repetition.
    void event(const Buffer& sound, double at, double gain);
    // Adds a continuous layer that covers the whole canvas (it must be period-locked itself).
    void layer(const Buffer& sound, double gain);

    // Applies a reverb over the whole canvas, then cuts out one seamless period.
    Buffer finish(double room, double damp, double wet, double dry);

  private:
    double period_;
    int loop_;
    int fade_;
    Buffer canvas_;
};

// A continuous drone of period-locked detuned saws whose low-pass breathes with a slow
// period-locked LFO between cutoffLowHz and cutoffHighHz.
Buffer drone(const LoopCanvas& canvas, const std::vector<double>& hz, double detuneCents,
             double cutoffLowHz, double cutoffHighHz, double lfoHz);

// Detuned-saw pad note with soft attack and release, low-passed at `cutoffHz`.
Buffer padNote(double hz, double seconds, double attack, double release, double cutoffHz,
               double detuneCents);
// Noise that repeats every `samples` samples: periodic wind and hiss.
Buffer periodicNoise(std::uint64_t seed, int samples, int total);

}  // namespace synth
