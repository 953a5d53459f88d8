#pragma once

// The mix of the game, by what each sound is for. Every sound file is finished to the target
// of its role and must measure inside its band (integrated loudness of the shipped file, LUFS).
// The order is the point: ui under the footsteps, footsteps clearly under the music and
// ambience, the creatures over the music, and the scares the loudest moments of the game.

#include <array>
#include <string_view>

namespace meter {

enum class SoundRole { MusicAmbience, Footsteps, Ui, Enemies, Scares };

struct LoudnessBand {
    SoundRole role;
    const char* name;
    double targetLufs;
    double minLufs;
    double maxLufs;
};

inline constexpr std::array<LoudnessBand, 5> kLoudnessBands = {{
    {SoundRole::MusicAmbience, "music/ambience", -22.0, -23.5, -20.5},
    {SoundRole::Footsteps, "footsteps", -30.0, -31.5, -28.5},
    {SoundRole::Ui, "ui", -33.5, -35.0, -32.0},
    {SoundRole::Enemies, "enemies", -17.5, -19.0, -16.0},
    {SoundRole::Scares, "scares", -14.0, -15.5, -12.5},
}};

// No sound may reach full scale between its samples either, once decoded.
inline constexpr double kTruePeakCeilingDb = -1.0;

// Walking on the floor (right and left takes alternating every 0.2 s, the pace at full
// speed) must stay this far under the quietest music.
inline constexpr double kWalkStepSeconds = 0.2;
inline constexpr double kWalkUnderMusicDb = 3.0;

constexpr const LoudnessBand& bandFor(SoundRole role) {
    for (const LoudnessBand& band : kLoudnessBands) {
        if (band.role == role) {
            return band;
        }
    }
    return kLoudnessBands[0];
}

constexpr bool insideBand(SoundRole role, double lufs) {
    const LoudnessBand& band = bandFor(role);
    return lufs >= band.minLufs && lufs <= band.maxLufs;
}

}  // namespace meter
