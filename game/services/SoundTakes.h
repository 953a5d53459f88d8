#pragma once

// Sounds heard over and over come in a few takes: files made alike but not the same, so a run
// of footsteps never repeats one sound exactly. The first take is the file the game names;
// the content build makes every take listed here.

#include <array>
#include <span>
#include <string_view>

namespace sound_takes {

struct TakeSet {
    std::string_view file;
    std::span<const std::string_view> takes;
};

inline constexpr std::array<std::string_view, 4> kFootL = {"SE_FootL.mp3", "SE_FootL_b.mp3",
                                                           "SE_FootL_c.mp3", "SE_FootL_d.mp3"};
inline constexpr std::array<std::string_view, 4> kFootR = {"SE_FootR.mp3", "SE_FootR_b.mp3",
                                                           "SE_FootR_c.mp3", "SE_FootR_d.mp3"};
inline constexpr std::array<std::string_view, 3> kBloodStep = {"SE_Blood2.mp3", "SE_Blood2_b.mp3",
                                                               "SE_Blood2_c.mp3"};
inline constexpr std::array<std::string_view, 3> kHandsStep = {"SE_Blood4.mp3", "SE_Blood4_b.mp3",
                                                               "SE_Blood4_c.mp3"};

inline constexpr std::array<TakeSet, 4> kTakeSets = {{
    {kFootL[0], kFootL},
    {kFootR[0], kFootR},
    {kBloodStep[0], kBloodStep},
    {kHandsStep[0], kHandsStep},
}};

// The takes of `file`; empty when it has only itself.
constexpr std::span<const std::string_view> takesOf(std::string_view file) {
    for (const TakeSet& set : kTakeSets) {
        if (set.file == file) {
            return set.takes;
        }
    }
    return {};
}

}  // namespace sound_takes
