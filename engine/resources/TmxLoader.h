#pragma once

// Reads orthogonal Tiled maps (TMX, with embedded or external TSX tilesets) into TmxMap.
// Infinite and non-orthogonal maps, and malformed files, fail with a message naming the
// file and the reason.

#include <cstddef>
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

// External tilesets are kept between loads while their file stays as it was read (an edit
// shows on the next load). `lookups` counts the loads that asked, `hits` those it answered.
struct TmxTilesetCacheStats {
    std::size_t entries = 0;
    std::size_t hits = 0;
    std::size_t lookups = 0;
};
TmxTilesetCacheStats tmxTilesetCacheStats();
// Empties it, as a process starts (a first load's cost, tests).
void clearTmxTilesetCache();
// Reads an external tileset (looked up through FileUtils) into the kept ones ahead of the maps
// that name it, so that even a process's first map finds it kept. False when it cannot be read
// now.
bool keepTmxTileset(const std::string& filename);

}  // namespace eng
