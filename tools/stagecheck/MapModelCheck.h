#pragma once

// The checks that need only the map file: names and value types against the world's
// vocabulary, the objects a stage cannot do without, sensors nothing can fire or that aim at
// nothing, keys, and the stage script's reactions.

#include "Reporter.h"
#include "engine/resources/TmxMap.h"

namespace stagecheck {

// `stage` selects the stage script's table; 0 when the map is not a numbered stage.
void checkMapModel(const eng::TmxMap& map, int stage, Reporter& report);

// The cell under a map-space point (row 0 at the top).
Cell cellAt(const eng::TmxMap& map, float x, float y);

}  // namespace stagecheck
