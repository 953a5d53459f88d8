#pragma once

#include "Reporter.h"
#include "engine/resources/TmxMap.h"

namespace stagecheck {

// Unknown names and values of the wrong type, layer by layer and group by group.
void checkNames(const eng::TmxMap& map, Reporter& report);

}  // namespace stagecheck
