/*
 * Answers lookups on a parsed map: layers and groups by name, cells by column and row, tiles and
 * their properties by gid. A gid first selects a tileset through the sorted firstGid values, then
 * becomes a local id for a binary search among the tiles described. The pointers returned lead
 * into the model's own storage, so they hold only while that storage stays alive and unchanged.
 */
#include "engine/resources/TmxMap.h"

#include <algorithm>

namespace eng {

const std::vector<TmxTile>& TmxTileList::all() const {
    // One shared empty vector stands for a missing list, so begin() and end(), fetched by separate
    // calls, still belong to the same container.
    static const std::vector<TmxTile> none;
    return tiles_ ? *tiles_ : none;
}

const TmxTile* TmxTileset::getTile(std::uint32_t localId) const {
    // Relies on the tiles being sorted by id. With ids 0, 4 and 9, a search for 5 lands on 9, and
    // the id check below turns that into null.
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TmxTile& t, std::uint32_t id) { return t.id < id; });
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

Rect TmxTileset::rectForLocalId(std::uint32_t localId) const {
    if (!image.empty() && columns > 0) {
        // In double: a gid past the last tile, or a large tile size, would overflow an int.
        const double col = localId % static_cast<std::uint32_t>(columns);
        // With 8 columns, 32-pixel tiles, margin 1 and spacing 2, local id 10 is column 2, row 1,
        // so its corner is x = 1 + 2 * 34 = 69, y = 1 + 34 = 35.
        const double row = localId / static_cast<std::uint32_t>(columns);
        return Rect(static_cast<float>(margin + col * (static_cast<double>(tileWidth) + spacing)),
                    static_cast<float>(margin + row * (static_cast<double>(tileHeight) + spacing)),
                    static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    }
    // Without a sheet the tile's whole picture is the rectangle; a tile not described falls back
    // to the tileset's nominal size.
    if (const TmxTile* tile = getTile(localId))
        return Rect(0, 0, static_cast<float>(tile->imageWidth),
                    static_cast<float>(tile->imageHeight));
    return Rect(0, 0, static_cast<float>(tileWidth), static_cast<float>(tileHeight));
}

TmxCell TmxLayer::cellAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height)
        return {};
    // In a layer 10 cells wide, column 3 of row 2 is index 23. The cells must number width times
    // height, as only the column and row are checked.
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column)];
}

ValueMap tmxObjectToValueMap(const TmxObject& object) {
    // The properties go in first so that the keys written after them win over a property of the
    // same name.
    ValueMap map = object.properties.toValueMap();
    map["name"] = Value(object.name);
    map["type"] = Value(object.className);
    map["x"] = Value(object.rect.origin.x);
    map["y"] = Value(object.rect.origin.y);
    map["width"] = Value(object.rect.size.width);
    map["height"] = Value(object.rect.size.height);
    map["rotation"] = Value(object.rotation);
    if (object.shape == TmxObjectShape::Tile)
        map["gid"] = Value(static_cast<int>(object.tile.gid));
    return map;
}

const TmxObject* TmxObjectGroup::getObject(const std::string& objectName) const {
    for (const auto& object : objects) {
        if (object.name == objectName)
            return &object;
    }
    return nullptr;
}

const TmxLayer* TmxMap::getLayer(const std::string& name) const {
    for (const auto& layer : layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

const TmxObjectGroup* TmxMap::getObjectGroup(const std::string& name) const {
    for (const auto& group : objectGroups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

const TmxLayer* TmxMap::requireLayer(const std::string& name, std::string& error) const {
    const TmxLayer* layer = getLayer(name);
    if (!layer)
        error = source + ": no tile layer named \"" + name + "\"";
    return layer;
}

const TmxTileset* TmxMap::getTilesetForGid(std::uint32_t gid) const {
    if (gid == 0)
        return nullptr;
    const TmxTileset* found = nullptr;
    for (const auto& ts : tilesets) {
        // With sets starting at 1 and 101, gid 100 gives the first and 101 the second. Flip bits
        // must be masked off beforehand, or the gid would look huge and pick the last set.
        if (ts.firstGid <= gid)
            found = &ts;
        else
            break;
    }
    return found;
}

const TmxPropertyTable* TmxMap::getPropertiesForGid(std::uint32_t gid) const {
    const TmxTileset* ts = getTilesetForGid(gid);
    if (!ts)
        return nullptr;
    // The subtraction cannot wrap, because the tileset found has firstGid <= gid.
    const TmxTile* tile = ts->getTile(gid - ts->firstGid);
    return tile && !tile->properties.empty() ? &tile->properties : nullptr;
}

}  // namespace eng
