#pragma once

// What can harm the player, as places to keep away from: the real mode plans around them.

#include <vector>

#include "game/autopilot/StageDriver.h"

class GameWorldNode;

namespace autopilot {

std::vector<Hazard> collectHazards(const GameWorldNode& world);

}  // namespace autopilot
