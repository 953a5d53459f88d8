#pragma once

// Whole-buffer operations: mixing, reverb sends, loudness normalisation, limiting, trimming and
// turning a periodic rendering into a seamless loop.

#include <cstddef>
#include <vector>

#include "Loudness.h"

namespace synth {

using Buffer = std::vector<float>;

Buffer silence(double seconds);
// Mixes src into dst starting at `atSeconds`, growing dst when needed.
void addAt(Buffer& dst, const Buffer& src, double atSeconds, double gain = 1.0);
void scale(Buffer& x, double gain);
double dbToGain(double db);
double gainToDb(double gain);

// Adds `tailSeconds` of room, then mixes dry and reverberated signal.
void applyReverb(Buffer& x, double room, double damp, double wet, double dry, double tailSeconds,
                 double preDelaySeconds = 0.0);
// Feedback echo: `repeats` taps of `delaySeconds`, each `feedback` times the last, low-passed.
void applyEcho(Buffer& x, double delaySeconds, double feedback, double toneHz, int repeats);

double peakOf(const Buffer& x);

// Lookahead peak limiter: no sample leaves above `ceiling`, transients are ramped, not clipped.
void limitPeaks(Buffer& x, double ceiling);
// Gain to `targetLufs` integrated loudness, then limit to `ceiling`; repeated so both hold.
void normaliseLoudness(Buffer& x, double targetLufs, double ceiling, meter::Playback playback);

// Removes sub-audible rumble and offset (noise low-passes and saturation leave some behind).
void removeRumble(Buffer& x);
// Subtracts the mean: the offset fix for loops, where a filter's settling would break the seam.
void removeOffset(Buffer& x);

// Cuts leading and trailing near-silence (relative to the peak) and softens both ends.
void trimSilence(Buffer& x, double thresholdDb);
void fadeIn(Buffer& x, double seconds);
void fadeOut(Buffer& x, double seconds);

// `x` holds a rendering whose content repeats every `loopSamples` and is at least
// 2 * loopSamples + fadeSamples long. Returns one period taken from the second repetition
// (every tail and filter has settled there), with the following `fadeSamples` crossfaded into
// its head, so that the last sample runs straight into the first.
Buffer extractLoop(const Buffer& x, int loopSamples, int fadeSamples);

}  // namespace synth
