// Stage music: a sub drone and a clashing pad under a heartbeat, with metal scraping somewhere in
// the dark and a thin high tone that comes and goes.
//
// A stage can take minutes, so the loop is long and nothing in it keeps a beat a player could
// learn: the two drones breathe at rates that meet only once a loop, the heartbeat drifts in
// tempo and drops out, and every swell, rise, scrape and clang lands at its own irregular time
// with its own length, so the layers meet in a different combination each time.

#include <algorithm>
#include <cmath>
#include <vector>

#include "MusicKit.h"
#include "Recipes.h"

namespace synth {

namespace {

constexpr double kPeriod = 120.0;

Buffer heartbeat(Rng& rng) {
    Buffer beat = silence(0.6);
    addAt(beat, thump(0.3, 70.0, 44.0, 0.03, 0.08), 0.0, 1.0);
    addAt(beat, bodyKnock(rng, 0.2, 240.0, 0.045), 0.0, 1.3);
    addAt(beat, thump(0.25, 64.0, 40.0, 0.03, 0.06), 0.22, 0.6);
    addAt(beat, bodyKnock(rng, 0.18, 280.0, 0.04), 0.22, 0.85);
    // Saturated so its overtones survive small speakers.
    Biquad lp;
    lp.lowpass(900.0, 0.7);
    for (float& s : beat) {
        s = static_cast<float>(lp.process(std::tanh(3.0 * s)));
    }
    return beat;
}

// `count` moments round the period with gaps that are all different (from about half to about
// one and a half times the average, in a shuffled order): never bunched, never even.
std::vector<double> scatter(Rng& rng, int count) {
    std::vector<double> weights;
    for (int k = 0; k < count; ++k) {
        weights.push_back(count > 1 ? 0.5 + 1.1 * k / (count - 1) : 1.0);
    }
    for (int k = count - 1; k > 0; --k) {
        std::swap(weights[static_cast<size_t>(k)],
                  weights[static_cast<size_t>(rng.uniform() * (k + 1))]);
    }
    double total = 0.0;
    for (double w : weights) {
        total += w;
    }
    std::vector<double> at;
    double t = rng.range(0.0, kPeriod);
    for (double w : weights) {
        at.push_back(std::fmod(t, kPeriod));
        t += w / total * kPeriod;
    }
    std::sort(at.begin(), at.end());
    return at;
}

// Beat times for a heart whose rate drifts between about 56 and 72 a minute along a curve that
// repeats once a period; the count is rounded so the last beat leads straight into the first.
// The first beat falls `offset` seconds in, away from the seam.
std::vector<double> driftingBeats(double offset) {
    const int steps = 12000;
    const double dt = kPeriod / steps;
    std::vector<double> phase(steps + 1, 0.0);
    for (int i = 0; i < steps; ++i) {
        const double t = i * dt;
        const double bpm = 64.0 + 5.0 * std::sin(2 * kPi * 2.0 * t / kPeriod + 0.7) +
                           3.0 * std::sin(2 * kPi * 5.0 * t / kPeriod + 2.1);
        phase[i + 1] = phase[i] + bpm / 60.0 * dt;
    }
    const int beats = static_cast<int>(std::lround(phase.back()));
    std::vector<double> at;
    int i = 0;
    for (int k = 0; k < beats; ++k) {
        const double want = k * phase.back() / beats;
        while (phase[i + 1] < want) {
            ++i;
        }
        const double frac = (want - phase[i]) / std::max(phase[i + 1] - phase[i], 1e-12);
        at.push_back(std::fmod((i + frac) * dt + offset, kPeriod));
    }
    return at;
}

// Down to `floor` inside one of the rests (fading over a few seconds either side), 1 elsewhere;
// the rests are read round the period so one may straddle the seam.
double restLevel(const std::vector<std::pair<double, double>>& rests, double floor, double t) {
    double level = 1.0;
    for (const auto& [start, length] : rests) {
        const double into = std::fmod(t - start + kPeriod, kPeriod);
        if (into < length) {
            const double depth = std::clamp(std::min(into, length - into) / 2.5, 0.0, 1.0);
            level = std::min(level, 1.0 - (1.0 - floor) * depth);
        }
    }
    return level;
}

void addHeartbeat(LoopCanvas& canvas, Rng& rng) {
    const Buffer beat = heartbeat(rng);
    // The heart quietens now and then, almost stopping once.
    std::vector<std::pair<double, double>> rests;
    for (double at : scatter(rng, 4)) {
        rests.emplace_back(at, rng.range(5.0, 10.0));
    }
    const double floor = 0.3;
    std::vector<std::pair<double, double>> stop = {rests.front()};
    for (double at : driftingBeats(rng.range(0.6, 0.9))) {
        const double gain =
            0.55 * rng.range(0.8, 1.0) * restLevel(rests, floor, at) * restLevel(stop, 0.0, at);
        if (gain > 0.01) {
            canvas.event(beat, at, gain);
        }
    }
}

// Swelling semitone-and-tritone clusters: the rises of the track, each with its own chord,
// length and slope.
void addClusterSwells(LoopCanvas& canvas, Rng& rng) {
    const std::vector<std::vector<int>> clusters = {
        {49, 50, 55}, {48, 49, 54}, {51, 52, 57, 58}, {46, 52, 53}};
    for (double at : scatter(rng, 6)) {
        const std::vector<int>& chord = clusters[static_cast<size_t>(rng.uniform() * 4.0)];
        const double length = rng.range(9.0, 16.0);
        const double attack = length * rng.range(0.25, 0.6);
        const double gain = rng.range(0.12, 0.17);
        for (int note : chord) {
            canvas.event(padNote(noteHz(note), length, attack, length - attack - 0.5, 1100.0,
                                 rng.range(9.0, 15.0)),
                         at, gain);
        }
    }
}

// Air moving somewhere in the building, rising in pitch and fading before it arrives.
void addNoiseRises(LoopCanvas& canvas, Rng& rng) {
    for (double at : scatter(rng, 3)) {
        const double length = rng.range(5.0, 10.0);
        const double from = rng.range(300.0, 500.0);
        const double to = from * rng.range(2.5, 4.0);
        Buffer rise = sweptNoise(
            rng, length, [=](double t) { return from * std::pow(to / from, t / length); }, 3.0,
            [=](double t) {
                const double x = t / length;
                return std::pow(std::sin(kPi * x), 2.0) * (0.4 + 0.6 * x);
            });
        canvas.event(rise, at, rng.range(0.18, 0.26));
    }
}

// Metal far off: scrapes dragged down in pitch and dull strikes swallowed by the room.
void addMetal(LoopCanvas& canvas, Rng& rng) {
    for (double at : scatter(rng, 5)) {
        const double length = rng.range(1.6, 2.8);
        const double from = rng.range(1100.0, 1500.0);
        const double fall = rng.range(150.0, 350.0);
        Buffer scrape = sweptNoise(
            rng, length, [=](double t) { return from - fall * t; }, 18.0,
            [=](double t) { return attackRelease(t, length * 0.3, length * 0.4, length); });
        canvas.event(scrape, at, rng.range(0.35, 0.5));
    }
    for (double at : scatter(rng, 4)) {
        MetalSpec m{rng.range(110.0, 150.0), 3.0, 1.2, 0.4, 8};
        Buffer hit = metalHit(rng, m);
        Biquad lp;
        lp.lowpass(1100.0, 0.7);
        for (float& s : hit) {
            s = static_cast<float>(lp.process(s));
        }
        canvas.event(hit, at, rng.range(0.1, 0.16));
    }
}

// A thin tone near the top of hearing's comfort that fades in and out now and then.
void addHighTone(LoopCanvas& canvas, Rng& rng) {
    const int notes[] = {94, 93, 97};
    for (double at : scatter(rng, 2)) {
        const double length = rng.range(8.0, 14.0);
        const double hz = noteHz(notes[static_cast<size_t>(rng.uniform() * 3.0)]);
        Buffer tone = silence(length);
        for (size_t i = 0; i < tone.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double env = std::pow(std::sin(kPi * t / length), 3.0);
            tone[i] = static_cast<float>(std::sin(2 * kPi * hz * t) * env);
        }
        canvas.event(tone, at, 0.025);
    }
}

}  // namespace

Buffer renderInGameMusic() {
    LoopCanvas canvas(kPeriod, 0.5);
    Rng rng(71);

    // The sub drone is felt on headphones; its octaves above carry it on a phone speaker. The
    // two breathe 3 and 5 times a loop, so their swells coincide once per loop.
    canvas.layer(drone(canvas, {noteHz(25), noteHz(37)}, 5.0, 120.0, 260.0, 3.0 / kPeriod), 0.25);
    canvas.layer(drone(canvas, {noteHz(49), noteHz(56)}, 9.0, 350.0, 900.0, 5.0 / kPeriod), 0.22);

    addHeartbeat(canvas, rng);
    addClusterSwells(canvas, rng);
    addNoiseRises(canvas, rng);
    addMetal(canvas, rng);
    addHighTone(canvas, rng);

    return canvas.finish(0.8, 0.5, 0.7, 0.8);
}

}  // namespace synth
