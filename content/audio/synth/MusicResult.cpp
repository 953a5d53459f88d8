// Result: a quiet A-minor progression with a slow bell line; rest after the run, not safety.

#include "MusicKit.h"
#include "Recipes.h"

namespace synth {

Buffer renderResultMusic() {
    LoopCanvas canvas(24.0, 0.5);

    canvas.layer(drone(canvas, {noteHz(33)}, 6.0, 180.0, 380.0, 1.0 / 12.0), 0.45);

    // Am, F, Dm, E: six seconds each.
    const std::vector<std::vector<int>> chords = {
        {45, 57, 60, 64}, {41, 57, 60, 65}, {38, 57, 62, 65}, {40, 56, 59, 64}};
    for (size_t c = 0; c < chords.size(); ++c) {
        for (int note : chords[c]) {
            canvas.event(padNote(noteHz(note), 7.5, 1.5, 3.0, 1100.0, 8.0), c * 6.0, 0.14);
        }
    }

    const double line[][2] = {{0.0, 76},  {1.5, 72},  {3.0, 69},  {6.0, 77},
                              {7.5, 72},  {9.0, 69},  {12.0, 74}, {13.5, 77},
                              {15.0, 74}, {18.0, 71}, {19.5, 68}, {21.0, 71}};
    for (const auto& n : line) {
        canvas.event(bell(noteHz(static_cast<int>(n[1])), 3.0, 1.2), n[0], 0.14);
    }

    return canvas.finish(0.85, 0.5, 0.8, 0.75);
}

}  // namespace synth
