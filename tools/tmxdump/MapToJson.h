#pragma once

#include "Json.h"
#include "engine/resources/TmxMap.h"

namespace tmxdump {

// The whole map model as the tool prints it. Flip bits in "flips": 4 horizontal,
// 2 vertical, 1 diagonal.
Json mapToJson(const eng::TmxMap& map);

}  // namespace tmxdump
