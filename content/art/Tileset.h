#pragma once

// The map tileset: floor, wall, prop, door, room-dark and thunder tiles, 64 pixels each, with
// the tile properties the world reads. Written as an external Tiled tileset (.tsx) with its
// picture beside it.

#include <map>
#include <string>
#include <vector>

namespace art {

inline const std::string kTilesetFile = "midnight_ward.tsx";
inline const std::string kTilesetImage = "midnight_ward_tiles.png";
inline constexpr int kTilePx = 64;
inline constexpr int kTilesetColumns = 8;

enum class TileKind { Floor, Wall, Prop, RoomDoor, RoomDark, Thunder };

struct TileDef {
    int id;
    TileKind kind;
    std::string label;                         // what the tile is, for map authors
    std::map<std::string, std::string> props;  // Tiled tile properties (all strings but "offset")
};

const std::vector<TileDef>& tileDefs();
bool writeTileset(const std::string& dataDir);

}  // namespace art
