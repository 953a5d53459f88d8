#pragma once

// Every sound file the game plays, how it is used, what it is for in the mix, and the length
// that use allows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "MixBands.h"

namespace content_test {

enum class Use { Effect, LoopEffect, Music };

using meter::SoundRole;

struct ExpectedSound {
    const char* file;
    Use use;
    SoundRole role;
    double minSeconds;
    double maxSeconds;
};

inline const std::vector<ExpectedSound>& expectedSounds() {
    constexpr SoundRole kMusic = SoundRole::MusicAmbience;
    constexpr SoundRole kSteps = SoundRole::Footsteps;
    constexpr SoundRole kUi = SoundRole::Ui;
    constexpr SoundRole kEnemies = SoundRole::Enemies;
    constexpr SoundRole kScares = SoundRole::Scares;
    static const std::vector<ExpectedSound> kSounds = {
        // Music loops, exactly one period after gapless decoding; the stage music is long so
        // its repetition is not heard.
        {"BGM_Title.mp3", Use::Music, kMusic, 32.0, 32.0},
        {"BGM_InGame.mp3", Use::Music, kMusic, 120.0, 120.0},
        {"BGM_Result.mp3", Use::Music, kMusic, 24.0, 24.0},
        // Steps fire every 0.2 s while walking, each foot and floor in a few takes.
        {"SE_FootL.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootL_b.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootL_c.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootL_d.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootR.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootR_b.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootR_c.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_FootR_d.mp3", Use::Effect, kSteps, 0.05, 0.2},
        {"SE_Blood2.mp3", Use::Effect, kSteps, 0.05, 0.22},
        {"SE_Blood2_b.mp3", Use::Effect, kSteps, 0.05, 0.22},
        {"SE_Blood2_c.mp3", Use::Effect, kSteps, 0.05, 0.22},
        {"SE_Blood4.mp3", Use::Effect, kSteps, 0.05, 0.22},
        {"SE_Blood4_b.mp3", Use::Effect, kSteps, 0.05, 0.22},
        {"SE_Blood4_c.mp3", Use::Effect, kSteps, 0.05, 0.22},
        // Heartbeats are 0.8 s or more apart.
        {"SE_HeartBeatLoop.mp3", Use::Effect, kMusic, 0.3, 0.8},
        // The bed sound is allowed once per 1.5 s.
        {"SE_MoveBed.mp3", Use::Effect, kEnemies, 0.6, 1.5},
        // The locker rattles looping until stopped.
        {"SE_LockerLoop.mp3", Use::LoopEffect, kEnemies, 1.2, 1.2},
        {"SE_Baby.mp3", Use::Effect, kEnemies, 1.0, 4.0},
        {"SE_Blood1.mp3", Use::Effect, kEnemies, 0.4, 2.0},
        {"SE_Button.mp3", Use::Effect, kUi, 0.05, 0.6},
        {"SE_Clear.mp3", Use::Effect, kUi, 1.0, 4.0},
        {"SE_CutIn_Horror4.mp3", Use::Effect, kScares, 1.0, 4.0},
        {"SE_CutIn_Horror6.mp3", Use::Effect, kScares, 1.0, 4.0},
        {"SE_Die.mp3", Use::Effect, kScares, 0.4, 2.0},
        {"SE_Enter.mp3", Use::Effect, kUi, 0.5, 4.5},
        {"SE_GameOver.mp3", Use::Effect, kUi, 1.0, 5.0},
        {"SE_GetItem.mp3", Use::Effect, kUi, 0.2, 2.0},
        {"SE_GetKey.mp3", Use::Effect, kUi, 0.2, 1.5},
        {"SE_Ghost.mp3", Use::Effect, kEnemies, 1.0, 6.0},
        {"SE_Knife.mp3", Use::Effect, kScares, 0.2, 1.2},
        {"SE_Laugh.mp3", Use::Effect, kEnemies, 0.6, 4.0},
        {"SE_Locker.mp3", Use::Effect, kEnemies, 0.3, 2.5},
        {"SE_MouthDie.mp3", Use::Effect, kScares, 0.5, 3.0},
        {"SE_OpenSlow.mp3", Use::Effect, kEnemies, 0.9, 3.0},
        {"SE_Scream.mp3", Use::Effect, kScares, 0.8, 4.0},
        {"SE_Thunder.mp3", Use::Effect, kScares, 2.0, 8.0},
        {"SE_UseItem.mp3", Use::Effect, kUi, 0.3, 2.5},
    };
    return kSounds;
}

inline std::vector<ExpectedSound> expectedSounds(bool loops) {
    std::vector<ExpectedSound> out;
    for (const ExpectedSound& e : expectedSounds()) {
        if ((e.use != Use::Effect) == loops) {
            out.push_back(e);
        }
    }
    return out;
}

// Readable test names and failure messages.
inline void PrintTo(const ExpectedSound& e, std::ostream* os) {
    *os << e.file;
}

// "SE_FootL_b.mp3" -> "SExFootLxb": a parameter name gtest accepts.
inline std::string soundTestName(const ::testing::TestParamInfo<ExpectedSound>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    for (char& c : name) {
        if (c == '_') {
            c = 'x';
        }
    }
    return name;
}

inline const ExpectedSound* findExpectedSound(std::string_view file) {
    for (const ExpectedSound& e : expectedSounds()) {
        if (file == e.file) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace content_test
