/*
 * Turns the sound catalogue into a text table and one pass or fail flag. Each entry is decoded,
 * measured and kept as a row; the rows are then sorted by target loudness, judged and printed. The
 * same decoded samples are used again to mix a stretch of walking, whose loudness is held against
 * the music's band. One bad row or a failed walk makes the flag false, and later rows cannot set
 * it back.
 */
#include "LevelTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "Loudness.h"
#include "MixBands.h"
#include "Mp3Decoder.h"
#include "SoundCatalog.h"

namespace synth {

namespace {

// Formats into 256 bytes, so text beyond 255 characters is cut, including the newline at the end
// of a row.
void appendf(std::string& text, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    text += line;
}

// One table row. The recipe is borrowed, so the catalogue entry must outlive it.
struct Measured {
    const SoundRecipe* recipe;
    DecodedMp3 sound;
    meter::Levels levels;
};

const char* verdictOf(const Measured& m) {
    // Checked first, because a failed decode leaves the levels at their initial values, which mean
    // nothing.
    if (!m.sound.error.empty() || m.sound.samples.empty()) {
        return "MISSING";
    }
    const meter::LoudnessBand& band = meter::bandFor(m.recipe->role);
    // The peak is tested before loudness, so a sound that fails both is reported as PEAK.
    if (m.levels.truePeakDb > meter::kTruePeakCeilingDb) {
        return "PEAK";
    }
    if (m.levels.integratedLufs < band.minLufs) {
        return "QUIET";
    }
    if (m.levels.integratedLufs > band.maxLufs) {
        return "LOUD";
    }
    return "ok";
}

// The floor takes, right then left, laid one step apart for a few seconds of walking.
std::vector<float> walk(const std::vector<Measured>& rows, long rate) {
    std::vector<const std::vector<float>*> right, left;
    for (const Measured& m : rows) {
        const std::string_view file = m.recipe->file;
        if (file.starts_with("SE_FootR")) {
            right.push_back(&m.sound.samples);
        } else if (file.starts_with("SE_FootL")) {
            left.push_back(&m.sound.samples);
        }
    }
    std::vector<float> out;
    // An empty result tells the caller that one foot has no takes at all.
    if (right.empty() || left.empty()) {
        return out;
    }
    const auto step = static_cast<size_t>(meter::kWalkStepSeconds * static_cast<double>(rate));
    const int steps = 20;
    // The extra second leaves room for the last take to ring out; anything longer is cut off by
    // the bound in the loop below.
    out.assign(step * steps + static_cast<size_t>(rate), 0.0f);
    for (int k = 0; k < steps; ++k) {
        const auto& foot = k % 2 == 0 ? right : left;
        // Each foot cycles through its own takes: k = 0, 1, 2, 3 picks right 0, left 0, right 1,
        // left 1, and wraps when a foot runs out.
        const std::vector<float>& take = *foot[static_cast<size_t>(k / 2) % foot.size()];
        for (size_t i = 0; i < take.size() && step * k + i < out.size(); ++i) {
            // Added rather than assigned, since a take longer than one step overlaps the next.
            // Nothing is resampled, so the takes must already be at `rate`.
            out[step * static_cast<size_t>(k) + i] += take[i];
        }
    }
    return out;
}

}  // namespace

LevelTable measureLevels(const std::string& soundDir) {
    LevelTable table;
    std::vector<Measured> rows;
    for (const SoundRecipe& recipe : soundCatalog()) {
        Measured m{&recipe, decodeMp3File(soundDir + "/" + recipe.file), {}};
        const auto playback =
            recipe.kind == SoundKind::Effect ? meter::Playback::Once : meter::Playback::Loop;
        if (m.sound.error.empty()) {
            m.levels = meter::measure(m.sound.samples, static_cast<double>(m.sound.rate), playback);
        }
        rows.push_back(std::move(m));
    }
    // Grouped by role, loudest role first, so the order of the mix reads down the table.
    std::stable_sort(rows.begin(), rows.end(), [](const Measured& a, const Measured& b) {
        return meter::bandFor(a.recipe->role).targetLufs >
               meter::bandFor(b.recipe->role).targetLufs;
    });

    appendf(table.text, "%-22s %-15s %7s %9s %9s %8s %8s  %-15s %s\n", "sound", "role", "seconds",
            "LUFS", "max 400ms", "peak", "truepeak", "band LUFS", "");
    for (const Measured& m : rows) {
        const meter::LoudnessBand& band = meter::bandFor(m.recipe->role);
        const char* verdict = verdictOf(m);
        table.ok = table.ok && std::strcmp(verdict, "ok") == 0;
        // The rate stays 0 when a file could not be opened, hence the guard on the division.
        appendf(table.text, "%-22s %-15s %7.2f %9.1f %9.1f %8.1f %8.1f  %6.1f to %5.1f %s\n",
                m.recipe->file, band.name,
                m.sound.rate > 0 ? static_cast<double>(m.sound.samples.size()) /
                                       static_cast<double>(m.sound.rate)
                                 : 0.0,
                m.levels.integratedLufs, m.levels.maxMomentaryLufs, m.levels.samplePeakDb,
                m.levels.truePeakDb, band.minLufs, band.maxLufs, verdict);
    }

    long rate = 0;
    for (const Measured& m : rows) {
        rate = std::max(rate, m.sound.rate);
    }
    const std::vector<float> steps = walk(rows, rate);
    const double walkLufs = steps.empty()
                                ? meter::kSilentLufs
                                : meter::integratedLoudness(steps, static_cast<double>(rate));
    const double limit =
        meter::bandFor(meter::SoundRole::MusicAmbience).minLufs - meter::kWalkUnderMusicDb;
    // An empty walk fails outright; otherwise its silent level would pass as quiet enough.
    const bool walkOk = !steps.empty() && walkLufs <= limit;
    table.ok = table.ok && walkOk;
    appendf(table.text, "%-22s %-15s %7.2f %9.1f %39s %5.1f %s\n", "walking on the floor",
            "footsteps", meter::kWalkStepSeconds, walkLufs, "at most", limit,
            walkOk ? "ok" : "LOUD");
    return table;
}

}  // namespace synth
