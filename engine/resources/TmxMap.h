#pragma once

// The parsed model of an orthogonal Tiled map, free of nodes so game code and tools can read
// it directly.
//
// Units: map space is in points with the origin at the map's lower-left corner and y up.
// The header tile size, layer offsets and every object coordinate and size are divided by
// the content scale factor the map was loaded with; tileset geometry (tile size, margin,
// spacing, picture size) stays in the tileset picture's pixels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/resources/TmxPropertyTable.h"

namespace eng {

// Flip bits as Tiled stores them in the top of a GID, shifted down into TmxCell::flags.
enum TmxFlip : std::uint8_t {
    kTmxFlipDiagonal = 0x1,    // 0x20000000: applied first (swap x and y)
    kTmxFlipVertical = 0x2,    // 0x40000000
    kTmxFlipHorizontal = 0x4,  // 0x80000000
};
constexpr std::uint32_t kTmxGidFlagMask = 0xF0000000u;  // includes the hexagonal-120 bit

// Splits a raw GID into the tile id and the flip flags (the hexagonal bit is dropped).
struct TmxCell {
    std::uint32_t gid = 0;  // 0: empty
    std::uint8_t flags = 0;

    static TmxCell fromRaw(std::uint32_t raw) {
        return {raw & ~kTmxGidFlagMask, static_cast<std::uint8_t>((raw >> 29) & 0x7)};
    }
    bool flippedHorizontally() const { return flags & kTmxFlipHorizontal; }
    bool flippedVertically() const { return flags & kTmxFlipVertical; }
    bool flippedDiagonally() const { return flags & kTmxFlipDiagonal; }
    bool operator==(const TmxCell&) const = default;
};

struct TmxAnimationFrame {
    std::uint32_t tileId = 0;  // local to the tileset
    int durationMs = 0;
};

struct TmxTile {
    std::uint32_t id = 0;  // local to the tileset
    std::string className;
    TmxPropertyTable properties;
    // Image-collection tilesets: each tile has its own picture (full path).
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<TmxAnimationFrame> animation;
};

// A tileset's tiles, read-only once read and shared by every copy of the tileset: a kept
// external tileset goes to each map that names it without copying every tile's properties.
class TmxTileList {
  public:
    using const_iterator = std::vector<TmxTile>::const_iterator;

    TmxTileList() = default;
    explicit TmxTileList(std::vector<TmxTile> tiles)
        : tiles_(std::make_shared<const std::vector<TmxTile>>(std::move(tiles))) {}

    bool empty() const { return all().empty(); }
    std::size_t size() const { return all().size(); }
    const_iterator begin() const { return all().begin(); }
    const_iterator end() const { return all().end(); }
    const TmxTile& operator[](std::size_t i) const { return all()[i]; }
    const TmxTile& at(std::size_t i) const { return all().at(i); }
    // Whether both are the same shared tiles (copies of one read), not merely equal ones.
    bool sharesTilesWith(const TmxTileList& other) const { return tiles_ == other.tiles_; }

  private:
    const std::vector<TmxTile>& all() const;

    std::shared_ptr<const std::vector<TmxTile>> tiles_;  // null: no tiles
};

struct TmxTileset {
    std::uint32_t firstGid = 1;
    std::string name;
    std::string source;  // full path of the .tsx, empty for an embedded tileset
    int tileWidth = 0;   // pixels
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    Vec2 tileOffset;    // pixels, y down as in the file
    std::string image;  // full path of the tileset picture, empty for image collections
    int imageWidth = 0;
    int imageHeight = 0;
    TmxPropertyTable properties;
    // Only tiles the file describes, sorted by id (image collections may have gaps).
    TmxTileList tiles;

    const TmxTile* getTile(std::uint32_t localId) const;
    // The tile's rectangle in the tileset picture, pixels, y down from the top-left.
    Rect rectForLocalId(std::uint32_t localId) const;
};

struct TmxLayer {
    std::string name;
    int width = 0;  // cells
    int height = 0;
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;  // points, y up
    TmxPropertyTable properties;
    std::vector<TmxCell> cells;  // row-major, row 0 at the top

    // Empty cell outside the layer.
    TmxCell cellAt(int column, int row) const;
};

enum class TmxObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Text, Tile };

struct TmxObject {
    int id = 0;
    std::string name;
    std::string className;  // `type`, or `class` in files from Tiled 1.9
    TmxObjectShape shape = TmxObjectShape::Rectangle;
    // Map space: lower-left corner, y up, points. Tile objects too (Tiled places them by
    // their bottom-left corner already).
    Rect rect;
    float rotation = 0.0f;  // degrees, clockwise
    bool visible = true;
    TmxCell tile;  // for tile objects
    // Polygon and polyline vertices relative to the object's position in the file (its
    // top-left corner), in points, y up.
    std::vector<Vec2> points;
    TmxPropertyTable properties;
};

// The object as the game's map code reads it: "name", "type", "x", "y", "width", "height"
// (map space, lower-left corner), "rotation", "gid" for tile objects, then the object's own
// properties (which never replace the geometry keys).
ValueMap tmxObjectToValueMap(const TmxObject& object);

struct TmxObjectGroup {
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offset;  // points, y up
    TmxPropertyTable properties;
    std::vector<TmxObject> objects;

    // The first object with the name, or null.
    const TmxObject* getObject(const std::string& name) const;
};

struct TmxMap {
    std::string source;  // full path of the .tmx, or the name given when read from memory
    int width = 0;       // cells
    int height = 0;
    Size tileSize;  // points
    float contentScale = 2.0f;
    TmxPropertyTable properties;
    std::vector<TmxTileset> tilesets;  // sorted by firstGid
    std::vector<TmxLayer> layers;
    std::vector<TmxObjectGroup> objectGroups;

    // Tile layers and object groups interleaved as in the file (groups flattened).
    struct LayerRef {
        enum class Kind { Tiles, Objects } kind;
        std::size_t index;
    };
    std::vector<LayerRef> order;

    Size getMapSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // First tile layer / object group with the name, or null.
    const TmxLayer* getLayer(const std::string& name) const;
    const TmxObjectGroup* getObjectGroup(const std::string& name) const;
    // Like getLayer, but a miss sets `error` to a message naming the map and the layer.
    const TmxLayer* requireLayer(const std::string& name, std::string& error) const;

    // The tileset with the largest firstGid <= gid, or null (gid 0 or before every set).
    const TmxTileset* getTilesetForGid(std::uint32_t gid) const;
    // The tile's properties, or null when it has none.
    const TmxPropertyTable* getPropertiesForGid(std::uint32_t gid) const;
};

}  // namespace eng
