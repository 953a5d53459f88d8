#pragma once

// The stage map as scene-graph nodes: one TileLayerNode per tile layer of the TMX model, in
// file order, each drawing its cells as sprites cut from the tileset picture. The model (tile
// properties, layer properties, object groups) stays readable for the world's placement code.
//
// A layer's cell sprite is placed by its lower-left corner at the cell's lower-left corner
// (tiles taller than the map's grow upward, as Tiled draws them).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/TmxMap.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class TileMapNode;

class TileLayerNode : public eng::Node {
  public:
    // Cells whose tileset picture cannot be read stay blank.
    static TileLayerNode* create(const TileMapNode& map, const eng::TmxLayer& layer);

    const std::string& getLayerName() const { return layer_.name; }
    const eng::ValueMap& getProperties() const { return layer_.properties; }
    // Null value when absent.
    eng::Value getProperty(const std::string& name) const;
    // Width and height in cells.
    eng::Size getLayerSize() const;
    // 0 for an empty or removed cell and outside the layer.
    std::uint32_t getTileGIDAt(int column, int row) const;
    // The cell's sprite, or null.
    eng::Sprite* getTileAt(int column, int row) const;
    void removeTileAt(int column, int row);

    bool init(const TileMapNode& map, const eng::TmxLayer& layer);

  private:
    eng::TmxLayer layer_;
    std::vector<eng::Sprite*> tiles_;  // per cell, row-major; children of this node
};

class TileMapNode : public eng::Node {
  public:
    // Loads the file through the resource search paths at the director's content scale.
    // Null (logged) when the map cannot be read.
    static TileMapNode* create(const std::string& filename);
    static TileMapNode* createWithMap(eng::TmxMap map);

    const eng::TmxMap& getMapInfo() const { return map_; }
    eng::Size getMapSize() const { return map_.getMapSize(); }
    eng::Size getTileSize() const { return map_.tileSize; }
    // The first layer child with the name, or null.
    TileLayerNode* getLayer(const std::string& name) const;
    // Every layer child with the name, in map order.
    std::vector<TileLayerNode*> getLayers(const std::string& name) const;
    // Null when the tile has no properties.
    const eng::ValueMap* getPropertiesForGID(std::uint32_t gid) const {
        return map_.getPropertiesForGid(gid);
    }
    const std::vector<eng::TmxObjectGroup>& getObjectGroups() const { return map_.objectGroups; }

    bool init(eng::TmxMap map);

  private:
    eng::TmxMap map_;
};
