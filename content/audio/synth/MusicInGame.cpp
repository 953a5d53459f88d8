// Stage music: a sub drone and a clashing pad under a slow heartbeat, with metal scraping
// somewhere in the dark and a thin high tone that comes and goes.

#include <cmath>

#include "MusicKit.h"
#include "Recipes.h"

namespace synth {

namespace {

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

}  // namespace

Buffer renderInGameMusic() {
    // 64 beats a minute: 32 beats in a 30 s period.
    LoopCanvas canvas(30.0, 0.5);
    Rng rng(71);

    // The sub drone is felt on headphones; its octaves above carry it on a phone speaker.
    canvas.layer(drone(canvas, {noteHz(25), noteHz(37)}, 5.0, 120.0, 260.0, 1.0 / 15.0), 0.25);
    canvas.layer(drone(canvas, {noteHz(49), noteHz(56)}, 9.0, 350.0, 900.0, 2.0 / 15.0), 0.22);

    // A semitone-and-tritone cluster that swells three times per period.
    for (int k = 0; k < 3; ++k) {
        for (int note : {49, 50, 55}) {
            canvas.event(padNote(noteHz(note), 12.0, 4.0, 5.0, 1100.0, 12.0), k * 10.0, 0.16);
        }
    }

    const Buffer beat = heartbeat(rng);
    const double beatPeriod = 30.0 / 32.0;
    for (int k = 0; k < 32; ++k) {
        canvas.event(beat, k * beatPeriod, 0.55);
    }

    // Metal scraping far off: resonant noise dragged slowly down in pitch.
    for (double at : {7.3, 19.1}) {
        Buffer scrape = sweptNoise(
            rng, 2.2, [](double t) { return 1300.0 - 250.0 * t; }, 18.0,
            [](double t) { return attackRelease(t, 0.6, 0.9, 2.2); });
        canvas.event(scrape, at, 0.5);
    }
    for (double at : {12.4, 26.0}) {
        MetalSpec m{rng.range(120.0, 140.0), 3.0, 1.2, 0.4, 8};
        Buffer hit = metalHit(rng, m);
        Biquad lp;
        lp.lowpass(1100.0, 0.7);
        for (float& s : hit) {
            s = static_cast<float>(lp.process(s));
        }
        canvas.event(hit, at, 0.15);
    }

    // A thin tone near the top of hearing's comfort, fading in and out once per period.
    {
        Buffer tone(canvas.size(), 0.0f);
        const double hz = canvas.lockHz(noteHz(94));
        const double swell = canvas.lockHz(1.0 / 30.0);
        for (size_t i = 0; i < tone.size(); ++i) {
            const double t =
                static_cast<double>(i % static_cast<size_t>(canvas.loopSamples())) / kSampleRate;
            const double env = std::pow(0.5 - 0.5 * std::cos(2 * kPi * swell * t), 3.0);
            tone[i] = static_cast<float>(std::sin(2 * kPi * hz * t) * env);
        }
        canvas.layer(tone, 0.025);
    }

    return canvas.finish(0.8, 0.5, 0.7, 0.8);
}

}  // namespace synth
