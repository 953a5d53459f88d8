#pragma once

// Every number a map holds, checked once when the map is read: object rectangles, rotations
// and points, and every property that is a number or whose text reads as one. A NaN, an
// infinity or a value far beyond any stage (3e38 for a width) would reach float-to-int
// conversions and make a stage that cannot be played; such a map is refused instead.

#include <string>

#include "engine/resources/TmxMap.h"

namespace map_numbers {

// No position, size or property of a real stage comes near this.
inline constexpr double kMaxMagnitude = 1e6;

// Empty when every number is finite and within kMaxMagnitude; otherwise the first one that
// is not, naming its object (or layer, group, tile) and its property.
std::string findBadNumber(const eng::TmxMap& map);

}  // namespace map_numbers
