#pragma once

// A Tiled map as a node: its tile layers are child TMXLayer nodes in the file's order (named
// after the layer, z-order = position in the file); object groups, properties and tilesets
// are read from the parsed model. The map's content size is its size in points.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/nodes/TMXLayer.h"
#include "engine/resources/TmxMap.h"
#include "engine/scene/Node.h"

namespace eng {

class TMXTiledMap : public Node {
  public:
    // Loads through FileUtils at the director's content scale factor. Null when the map
    // cannot be read; the loader's message is logged and kept in getLastLoadError().
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithModel(TmxMap map);
    static const std::string& getLastLoadError();

    const TmxMap& getModel() const { return *map_; }
    Size getMapSize() const { return map_->getMapSize(); }  // cells
    Size getTileSize() const { return map_->tileSize; }     // points

    // First tile layer still in the map with the name, or null.
    TMXLayer* getLayer(const std::string& name) const;
    // Tile layers still in the map, in drawing order.
    std::vector<TMXLayer*> getLayers() const;
    const TmxObjectGroup* getObjectGroup(const std::string& name) const {
        return map_->getObjectGroup(name);
    }
    const std::vector<TmxObjectGroup>& getObjectGroups() const { return map_->objectGroups; }
    const TmxPropertyTable& getProperties() const { return map_->properties; }
    Value getProperty(const std::string& name) const;
    // The tile's properties as a map value; a null value when it has none.
    Value getPropertiesForGID(std::uint32_t gid) const;

    TMXTiledMap() = default;
    bool init(TmxMap map);

  private:
    std::shared_ptr<const TmxMap> map_;
};

}  // namespace eng
