#pragma once

// The checks that need the world built from the map as a stage builds it: starts and path
// points on blocked cells, and keys, items and the exit out of the player's reach on the walk
// grid, with the props that block cells and the collision props taken into account.

#include "Reporter.h"
#include "engine/resources/TmxMap.h"

namespace stagecheck {

// `mapFile` is the name the world loads (a path or a name under the resource root). False,
// with an error reported, when the world cannot be built.
bool checkWorld(const std::string& mapFile, const eng::TmxMap& map, int stage, Reporter& report);

}  // namespace stagecheck
