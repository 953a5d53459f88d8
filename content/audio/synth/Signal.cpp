/*
 * Works on whole sample buffers: mixing, echo and reverb, level control, trimming and loop
 * cutting. Most functions edit the caller's buffer in place, while silence and extractLoop return
 * a new one. Filters, reverb and gain state are local to each call, so nothing carries over
 * between buffers. Levels build on each other: normaliseLoudness alternates scale and limitPeaks,
 * and trimSilence sets its threshold from peakOf and dbToGain before softening the new ends with
 * the fades. Times come in as seconds and are turned into sample counts by samplesFor.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Dsp.h"
#include "Loudness.h"

namespace synth {

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(samplesFor(seconds)), 0.0f);
}

void addAt(Buffer& dst, const Buffer& src, double atSeconds, double gain) {
    // A negative time is clamped to the start of dst, so the sound is shifted, not cut.
    const size_t start = static_cast<size_t>(std::max(0, samplesFor(atSeconds)));
    if (dst.size() < start + src.size()) {
        dst.resize(start + src.size(), 0.0f);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        dst[start + i] += static_cast<float>(src[i] * gain);
    }
}

void scale(Buffer& x, double gain) {
    for (float& s : x) {
        s = static_cast<float>(s * gain);
    }
}

double dbToGain(double db) {
    // Amplitude decibels: +20 dB gives a factor of 10, -20 dB gives 0.1.
    return std::pow(10.0, db / 20.0);
}

double gainToDb(double gain) {
    // The floor of 1e-9 keeps log10 away from zero, so silence reads as -180 dB instead of minus
    // infinity.
    return 20.0 * std::log10(std::max(gain, 1e-9));
}

void applyReverb(Buffer& x, double room, double damp, double wet, double dry, double tailSeconds,
                 double preDelaySeconds) {
    // Zeros are appended first so that the loop below keeps feeding the reverb after the sound
    // ends and its tail has room to ring out.
    x.resize(x.size() + static_cast<size_t>(samplesFor(tailSeconds)), 0.0f);
    Reverb reverb(room, damp, preDelaySeconds);
    for (float& s : x) {
        const double r = reverb.process(s);
        s = static_cast<float>(s * dry + r * wet);
    }
}

void applyEcho(Buffer& x, double delaySeconds, double feedback, double toneHz, int repeats) {
    const int d = samplesFor(delaySeconds);
    const size_t grow = static_cast<size_t>(d) * static_cast<size_t>(repeats);
    // The taps are built from this copy. Reading x instead would pick up echoes already mixed into
    // it.
    Buffer src = x;
    x.resize(x.size() + grow, 0.0f);
    double gain = 1.0;
    for (int r = 1; r <= repeats; ++r) {
        // With a feedback of 0.5 the taps come out at 0.5, 0.25 and 0.125.
        gain *= feedback;
        OnePole tone;
        tone.lowpass(toneHz);
        const size_t off = static_cast<size_t>(d) * static_cast<size_t>(r);
        for (size_t i = 0; i < src.size(); ++i) {
            // src is filtered in place, so tap r has passed the low-pass r times and each repeat
            // is duller than the last. The filter is new for each tap and starts without the
            // previous tap's state.
            src[i] = static_cast<float>(tone.process(src[i]));
            x[i + off] += static_cast<float>(src[i] * gain);
        }
    }
}

double peakOf(const Buffer& x) {
    double p = 0.0;
    for (float s : x) {
        p = std::max(p, static_cast<double>(std::fabs(s)));
    }
    return p;
}

// Works in four steps: the gain each sample needs, the minimum of that within 3 ms either side, a
// slow recovery, then a moving average that turns gain steps into ramps. The ceiling must not be
// negative, since it also forms the clamp bounds.
void limitPeaks(Buffer& x, double ceiling) {
    const int n = static_cast<int>(x.size());
    const int look = samplesFor(0.003);
    std::vector<double> need(x.size()), hold(x.size()), rel(x.size());
    for (int i = 0; i < n; ++i) {
        const double a = std::fabs(x[i]);
        // With a ceiling of 0.5, a sample of 1.0 needs a gain of 0.5, and a sample of 0.3 keeps
        // 1.0.
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    for (int i = 0; i < n; ++i) {
        double m = 1.0;
        for (int j = std::max(0, i - look); j <= std::min(n - 1, i + look); ++j) {
            m = std::min(m, need[j]);
        }
        hold[i] = m;
    }
    // Recover over about 80 ms so sustained loud parts do not pump.
    const double recover = 1.0 - std::exp(-1.0 / (0.08 * kSampleRate));
    double g = 1.0;
    for (int i = 0; i < n; ++i) {
        // The gain falls at once to what hold demands but climbs back only by a fraction of the
        // remaining distance to 1.
        g = std::min(hold[i], g + (1.0 - g) * recover);
        rel[i] = g;
    }
    // Averaging over half the hold window keeps every gain at or below what its peak needs.
    const int half = look / 2;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        int count = 0;
        for (int j = std::max(0, i - half); j <= std::min(n - 1, i + half); ++j) {
            sum += rel[j];
            ++count;
        }
        const double v = x[i] * (sum / count);
        x[i] = static_cast<float>(std::clamp(v, -ceiling, ceiling));
    }
}

void normaliseLoudness(Buffer& x, double targetLufs, double ceiling, meter::Playback playback) {
    // Limiting takes some loudness away, so measure and correct again until both hold.
    for (int pass = 0; pass < 8; ++pass) {
        // Measured afresh on each pass, because the limiting of the pass before has changed the
        // loudness. Silence returns early, as no gain could bring it to the target.
        const double now = meter::integratedLoudness(x, kSampleRate, playback);
        if (now <= meter::kSilentLufs) {
            return;
        }
        // A reading of -20 against a target of -16 gives +4 dB, a gain of about 1.58. Limiting
        // comes after it, so the ceiling has the last word when the two conflict.
        scale(x, dbToGain(targetLufs - now));
        limitPeaks(x, ceiling);
    }
}

void removeRumble(Buffer& x) {
    Biquad hp;
    hp.highpass(25.0, 0.707);
    for (float& s : x) {
        s = static_cast<float>(hp.process(s));
    }
}

void removeOffset(Buffer& x) {
    double mean = 0.0;
    for (float s : x) {
        mean += s;
    }
    // The lower bound of 1 avoids dividing by zero on an empty buffer.
    mean /= static_cast<double>(std::max<size_t>(x.size(), 1));
    for (float& s : x) {
        s = static_cast<float>(s - mean);
    }
}

void fadeIn(Buffer& x, double seconds) {
    const size_t n = std::min(x.size(), static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) {
        x[i] = static_cast<float>(x[i] * (static_cast<double>(i) / static_cast<double>(n)));
    }
}

void fadeOut(Buffer& x, double seconds) {
    const size_t n = std::min(x.size(), static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        // Counts back from the end, so the very last sample gets gain 0.
        x[x.size() - 1 - i] = static_cast<float>(x[x.size() - 1 - i] * g);
    }
}

void trimSilence(Buffer& x, double thresholdDb) {
    // The threshold follows the peak: -40 dB on a peak of 0.5 cuts at 0.005.
    const double thr = peakOf(x) * dbToGain(thresholdDb);
    size_t first = 0;
    while (first < x.size() && std::fabs(x[first]) <= thr) {
        ++first;
    }
    size_t last = x.size();
    while (last > first && std::fabs(x[last - 1]) <= thr) {
        --last;
    }
    const size_t lead = static_cast<size_t>(samplesFor(0.002));
    // Keeps up to 2 ms before the first loud sample and 10 ms after the last one, within the
    // buffer, so that the fades fall partly outside the loud part.
    first = first > lead ? first - lead : 0;
    last = std::min(x.size(), last + static_cast<size_t>(samplesFor(0.01)));
    x = Buffer(x.begin() + static_cast<long>(first), x.begin() + static_cast<long>(last));
    fadeIn(x, 0.002);
    fadeOut(x, 0.03);
}

Buffer extractLoop(const Buffer& x, int loopSamples, int fadeSamples) {
    // One repetition to settle, one to keep, and the start of the third for the crossfade. A
    // shorter rendering would be read past its end, hence the throw.
    const size_t need = 2 * static_cast<size_t>(loopSamples) + static_cast<size_t>(fadeSamples);
    if (x.size() < need || fadeSamples > loopSamples) {
        throw std::runtime_error("loop rendering too short");
    }
    Buffer y(x.begin() + loopSamples, x.begin() + 2 * loopSamples);
    for (int i = 0; i < fadeSamples; ++i) {
        // Raised-cosine weights: y[0] is exactly the sample after y's last one.
        const double w = 0.5 - 0.5 * std::cos(kPi * i / fadeSamples);
        const double after = x[static_cast<size_t>(2 * loopSamples + i)];
        y[static_cast<size_t>(i)] =
            static_cast<float>(y[static_cast<size_t>(i)] * w + after * (1 - w));
    }
    return y;
}

}  // namespace synth
