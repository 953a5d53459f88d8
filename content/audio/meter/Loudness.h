#pragma once

// Loudness and peaks of a mono sound as broadcast loudness meters measure them: the signal is
// K-weighted (a high shelf for the head, a high-pass for the ear), its mean square is taken
// over 400 ms blocks overlapping by 75 %, and the integrated level averages the blocks that
// pass an absolute gate at -70 LUFS and a relative gate 10 LU under the absolute-gated level.
// Levels are in LUFS; peaks in dB relative to full scale, the true peak 4x oversampled.

#include <vector>

namespace meter {

// Reported for a sound with no block above the absolute gate (silence, an empty buffer).
constexpr double kSilentLufs = -120.0;

struct BiquadCoefficients {
    double b0, b1, b2, a1, a2;  // a0 normalised to 1
};

// The two K-weighting stages for a sample rate: derived from their analogue prototypes, so at
// 48 kHz they equal the coefficient tables of the standard.
BiquadCoefficients kWeightingShelf(double rate);
BiquadCoefficients kWeightingHighPass(double rate);

enum class Playback {
    Once,  // blocks stop at the end; a sound shorter than a block is measured as one block
    Loop,  // the sound repeats: filters are settled by one pass and blocks wrap around the seam
};

struct Levels {
    double integratedLufs = kSilentLufs;
    double maxMomentaryLufs = kSilentLufs;  // the loudest 400 ms block
    double samplePeakDb = -120.0;
    double truePeakDb = -120.0;
};

double integratedLoudness(const std::vector<float>& x, double rate,
                          Playback playback = Playback::Once);
double maxMomentaryLoudness(const std::vector<float>& x, double rate,
                            Playback playback = Playback::Once);
double samplePeakDb(const std::vector<float>& x);
// The peak between samples too, which a resampling mixer or a speaker's converter reproduces.
double truePeakDb(const std::vector<float>& x, Playback playback = Playback::Once);

Levels measure(const std::vector<float>& x, double rate, Playback playback = Playback::Once);

// Short-term loudness (3 s windows) every `hopSeconds`, to follow a long sound over time; a
// loop's windows wrap round the seam.
std::vector<double> shortTermLoudness(const std::vector<float>& x, double rate, double hopSeconds,
                                      Playback playback = Playback::Once);

}  // namespace meter
