#pragma once

// Checks one stage map: loads it with the engine's TMX reader, judges it by the world's map
// vocabulary and the stage script's table, then builds the world from it to check what the
// player can reach.

#include <string>
#include <vector>

#include "Finding.h"

namespace stagecheck {

struct CheckOptions {
    // The stage whose rules apply; 0 takes it from a name "stage_NN.tmx" (none otherwise).
    int stage = 0;
};

// The stage a file name "stage_NN.tmx" stands for, or 0.
int stageFromFileName(const std::string& path);

// `label` names the map in the findings; `mapFile` is what the loaders open.
std::vector<Finding> checkStageMap(const std::string& label, const std::string& mapFile,
                                   const CheckOptions& options);

}  // namespace stagecheck
