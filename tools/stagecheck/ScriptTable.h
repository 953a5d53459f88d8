#pragma once

// What each stage's script reacts to, for judging a map against its stage: the enemy types
// the script names (at the start, in its scare reaction, or in a locker or world rule),
// whether a catch-all branch reacts to every other type, and whether the script handles the
// empty release of a "cut_in_mob" sensor.

#include <vector>

namespace stagecheck {

struct StageScript {
    std::vector<int> namedTypes;     // every type the script names
    std::vector<int> reactionTypes;  // types with their own scare reaction
    bool catchAll = false;           // some branch reacts to every type not named
    bool handlesEmptyList = false;   // a "cut_in_mob" sensor does something here
};

inline constexpr int kFirstStage = 1;
inline constexpr int kLastStage = 30;

// Null outside 1..30.
const StageScript* stageScript(int stage);

}  // namespace stagecheck
