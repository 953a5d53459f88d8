#pragma once

// Reads orthogonal Tiled maps (TMX, with embedded or external TSX tilesets) into TmxMap.
// Infinite and non-orthogonal maps, and malformed files, fail with a message naming the
// file and the reason.

#include <string>
#include <string_view>

#include "engine/resources/TmxMap.h"

namespace eng {

struct TmxLoadResult {
    bool ok = false;
    TmxMap map;
    std::string error;  // "<file>: <reason>" when !ok
};

// `filename` is looked up through FileUtils. `contentScale` divides the header tile size and
// every object coordinate and size (64-pixel tiles at scale 2 are 32 points).
TmxLoadResult loadTmxFile(const std::string& filename, float contentScale = 2.0f);
// The same for text already in memory; `path` is the full path that names inside the map
// (tilesets, pictures) are resolved against.
TmxLoadResult loadTmxFromMemory(std::string_view xml, const std::string& path,
                                float contentScale = 2.0f);

}  // namespace eng
