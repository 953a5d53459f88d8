/*
 * Builds a node tree from a parsed map: create loads the file and passes the model to
 * createWithModel, whose init puts it behind a shared pointer to const and adds a child for each
 * tile layer. The children hold that pointer too, so a layer taken out of the map can outlive it.
 * Layer lookups walk the present children, so removed layers are not found.
 */
#include "engine/nodes/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/TmxLoader.h"

namespace eng {

namespace {
std::string& lastError() {
    // One string serves all maps: each create call overwrites or clears it, and a reference from
    // getLastLoadError sees the change.
    static std::string error;
    return error;
}
}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    TmxLoadResult result = loadTmxFile(tmxFile, Director::getInstance().getContentScaleFactor());
    if (!result.ok) {
        lastError() = result.error;
        ENG_LOG_ERROR("tmx", "%s", result.error.c_str());
        return nullptr;
    }
    lastError().clear();
    return createWithModel(std::move(result.map));
}

TMXTiledMap* TMXTiledMap::createWithModel(TmxMap map) {
    return createAndInit<TMXTiledMap>(std::move(map));
}

const std::string& TMXTiledMap::getLastLoadError() {
    return lastError();
}

bool TMXTiledMap::init(TmxMap map) {
    if (!Node::init())
        return false;
    map_ = std::make_shared<const TmxMap>(std::move(map));
    setContentSize(Size(map_->width * map_->tileSize.width, map_->height * map_->tileSize.height));
    int z = 0;
    for (const auto& ref : map_->order) {
        if (ref.kind == TmxMap::LayerRef::Kind::Tiles) {
            if (TMXLayer* layer = TMXLayer::create(map_, ref.index))
                addChild(layer, z, layer->getLayerName());
        }
        // Counts every entry of the order, not just tile layers, so tiles, objects, tiles gives
        // z-orders 0 and 2.
        ++z;
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == name)
            return layer;
    }
    return nullptr;
}

std::vector<TMXLayer*> TMXTiledMap::getLayers() const {
    std::vector<TMXLayer*> layers;
    for (Node* child : getChildren()) {
        if (auto* layer = dynamic_cast<TMXLayer*>(child))
            layers.push_back(layer);
    }
    return layers;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const Value* value = map_->properties.findValue(name);
    return value ? *value : Value();
}

Value TMXTiledMap::getPropertiesForGID(std::uint32_t gid) const {
    // The lookup goes by the bare tile number, so a gid still carrying flip bits works too.
    const TmxPropertyTable* properties = map_->getPropertiesForGid(gid & ~kTmxGidFlagMask);
    return properties ? Value(properties->toValueMap()) : Value();
}

}  // namespace eng
