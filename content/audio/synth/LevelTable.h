#pragma once

// The mix as shipped: every catalogued sound decoded from the resource root and measured, one
// line each, against the band of its role; then the floor footsteps as walking plays them.

#include <string>

namespace synth {

struct LevelTable {
    std::string text;
    // False when a file is missing, leaves its band or passes the true-peak ceiling, or the
    // walk is not far enough under the music.
    bool ok = true;
};

LevelTable measureLevels(const std::string& soundDir);

}  // namespace synth
