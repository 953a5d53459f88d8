// Title: a slow D-minor drone with shifting pads, a music-box figure that keeps stopping,
// wind through the corridors and something metal struck far away.

#include <cmath>

#include "MusicKit.h"
#include "Recipes.h"

namespace synth {

Buffer renderTitleMusic() {
    LoopCanvas canvas(32.0, 0.5);
    Rng rng(61);

    canvas.layer(drone(canvas, {noteHz(38), noteHz(45)}, 7.0, 220.0, 520.0, 1.0 / 16.0), 0.5);

    // Wind: periodic noise through a slowly wandering band-pass.
    {
        Buffer wind = periodicNoise(62, canvas.loopSamples(), static_cast<int>(canvas.size()));
        Biquad bp;
        const double lfo = canvas.lockHz(3.0 / 32.0);
        for (size_t i = 0; i < wind.size(); ++i) {
            const size_t inLoop = i % static_cast<size_t>(canvas.loopSamples());
            const double t = static_cast<double>(inLoop) / kSampleRate;
            if (inLoop % 32 == 0) {
                bp.bandpass(650.0 + 300.0 * std::sin(2 * kPi * lfo * t), 2.5);
            }
            const double gust = 0.55 + 0.45 * std::sin(2 * kPi * lfo * 2.0 * t + 1.0);
            wind[i] = static_cast<float>(bp.process(wind[i]) * gust);
        }
        canvas.layer(wind, 0.12);
    }

    // Four pads, one every 8 s, each overlapping the next.
    const std::vector<std::vector<int>> chords = {
        {50, 53, 57, 64}, {50, 53, 58, 62}, {50, 55, 58, 62}, {50, 53, 57, 61}};
    for (size_t c = 0; c < chords.size(); ++c) {
        for (int note : chords[c]) {
            canvas.event(padNote(noteHz(note), 10.0, 3.0, 4.0, 900.0, 9.0), c * 8.0, 0.16);
        }
    }

    // Music box: a falling figure with gaps, as if the spring were running down.
    const double figure[][2] = {{0.5, 74},  {1.6, 81},  {2.7, 77},  {3.8, 76},  {6.0, 74},
                                {8.4, 81},  {9.5, 77},  {10.6, 73}, {14.0, 74}, {16.5, 77},
                                {17.6, 76}, {18.7, 74}, {19.8, 69}, {24.3, 74}, {25.4, 72},
                                {26.5, 70}, {27.6, 69}};
    for (const auto& n : figure) {
        canvas.event(bell(noteHz(static_cast<int>(n[1])), 2.5, 0.9), n[0], 0.12);
    }

    // Distant metal: low, dull, swallowed by the reverb.
    for (double at : {5.0, 21.5}) {
        MetalSpec m{rng.range(85.0, 100.0), 3.0, 1.4, 0.35, 8};
        Buffer hit = metalHit(rng, m);
        Biquad lp;
        lp.lowpass(1200.0, 0.7);
        for (float& s : hit) {
            s = static_cast<float>(lp.process(s));
        }
        canvas.event(hit, at, 0.18);
    }

    return canvas.finish(0.88, 0.5, 0.9, 0.7);
}

}  // namespace synth
