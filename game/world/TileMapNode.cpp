/*
 * Turns a loaded map into a node tree: a TileMapNode with one TileLayerNode per tile layer, each
 * holding a sprite per drawable cell. Both classes are built by a create call that runs init,
 * deletes the node on failure and otherwise hands it to autorelease. Layers take tile size, scale
 * and tilesets from the map node while they are built, then answer queries from their own layer_
 * and tiles_, which share one row-by-row index.
 */
#include "game/world/TileMapNode.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TmxLoader.h"

using eng::Size;
using eng::Sprite;
using eng::Vec2;

TileLayerNode* TileLayerNode::create(const TileMapNode& map, const eng::TmxLayer& layer) {
    auto* node = new TileLayerNode();
    if (!node->init(map, layer)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TileLayerNode::init(const TileMapNode& map, const eng::TmxLayer& layer) {
    layer_ = layer;
    const eng::TmxMap& info = map.getMapInfo();
    const float scale = info.contentScale;
    const Size tile = info.tileSize;
    setContentSize({tile.width * static_cast<float>(layer.width),
                    tile.height * static_cast<float>(layer.height)});
    setPosition(layer.offset);
    setVisible(layer.visible);
    // Adding 0.5 rounds instead of cutting off: an opacity of 0.5 becomes 128, and 1.0 still ends
    // at 255.
    setOpacity(static_cast<std::uint8_t>(layer.opacity * 255.0f + 0.5f));
    setCascadeOpacityEnabled(true);

    // One slot per cell, with null for a cell that gets no sprite, so a slot can be found by index
    // without searching the children.
    tiles_.assign(layer.cells.size(), nullptr);
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const eng::TmxCell cell = layer.cellAt(column, row);
            if (cell.gid == 0)
                continue;
            const eng::TmxTileset* set = info.getTilesetForGid(cell.gid);
            if (!set || set->image.empty())
                continue;
            // A missing picture leaves the cell blank; the cache logs it once.
            eng::Texture* texture = eng::TextureCache::getInstance().addImage(set->image);
            if (!texture)
                continue;
            // Ids inside a tileset count from 0: with firstGid 17, gid 17 is its first tile. The
            // rectangle is in picture pixels and is divided by the content scale below, so 64
            // pixels at scale 2 become 32 units.
            const eng::Rect pixels = set->rectForLocalId(cell.gid - set->firstGid);
            Sprite* sprite =
                Sprite::createWithTexture(texture, {pixels.origin / scale, pixels.size / scale});
            // Unlike a missing picture, a sprite that cannot be made fails the layer, and with it
            // the whole map.
            if (!sprite)
                return false;
            sprite->setAnchorPoint(Vec2::ZERO);
            const float x = tile.width * static_cast<float>(column) + set->tileOffset.x / scale;
            // Map rows count downwards while y grows upwards, so the row is mirrored: with 10 rows
            // of height 32, row 0 stands at 288 and row 9 at 0. The tileset's y offset is
            // subtracted for the same reason.
            const float y = tile.height * static_cast<float>(layer.height - 1 - row) -
                            set->tileOffset.y / scale;
            sprite->setPosition(x, y);
            sprite->setFlippedX(cell.flippedHorizontally());
            sprite->setFlippedY(cell.flippedVertically());
            // With a width of 20, column 3 of row 2 gives 43. getTileAt and removeTileAt repeat
            // this formula, so the three must change together.
            const int index = row * layer.width + column;
            addChild(sprite, index, index);
            tiles_[static_cast<std::size_t>(index)] = sprite;
        }
    }
    return true;
}

eng::Value TileLayerNode::getProperty(const std::string& name) const {
    auto it = layer_.properties.find(name);
    // An absent property gives a default-constructed Value rather than an error.
    return it == layer_.properties.end() ? eng::Value() : it->second;
}

Size TileLayerNode::getLayerSize() const {
    return {static_cast<float>(layer_.width), static_cast<float>(layer_.height)};
}

std::uint32_t TileLayerNode::getTileGIDAt(int column, int row) const {
    return layer_.cellAt(column, row).gid;
}

Sprite* TileLayerNode::getTileAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= layer_.width || row >= layer_.height)
        return nullptr;
    return tiles_[static_cast<std::size_t>(row * layer_.width + column)];
}

void TileLayerNode::removeTileAt(int column, int row) {
    if (column < 0 || row < 0 || column >= layer_.width || row >= layer_.height)
        return;
    const auto index = static_cast<std::size_t>(row * layer_.width + column);
    // The cell data is reset along with the sprite, so GID queries agree with what is drawn.
    // Removing a tile twice does no harm, because the slot is null by then.
    layer_.cells[index] = {};
    if (Sprite* sprite = tiles_[index]) {
        // Cleared before the child is removed, since the removal may free the sprite and getTileAt
        // would otherwise return a dangling pointer.
        tiles_[index] = nullptr;
        removeChild(sprite);
    }
}

TileMapNode* TileMapNode::create(const std::string& filename) {
    // The director's scale factor goes into the load, because the layers later divide picture
    // pixels by the map's content scale.
    eng::TmxLoadResult result =
        eng::loadTmxFile(filename, eng::Director::getInstance().getContentScaleFactor());
    if (!result.ok) {
        ENG_LOG_WARN("tilemap", "%s", result.error.c_str());
        return nullptr;
    }
    return createWithMap(std::move(result.map));
}

TileMapNode* TileMapNode::createWithMap(eng::TmxMap map) {
    auto* node = new TileMapNode();
    if (!node->init(std::move(map))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TileMapNode::init(eng::TmxMap map) {
    // Must come before the loop: TileLayerNode::init reads the tile size, scale and tilesets back
    // through getMapInfo.
    map_ = std::move(map);
    setContentSize({map_.tileSize.width * static_cast<float>(map_.width),
                    map_.tileSize.height * static_cast<float>(map_.height)});
    // Counts up in map order, so the layers keep the order they have in the map.
    int z = 0;
    for (const eng::TmxLayer& layer : map_.layers) {
        TileLayerNode* node = TileLayerNode::create(*this, layer);
        if (!node) {
            ENG_LOG_WARN("tilemap", "%s: cannot draw layer %s", map_.source.c_str(),
                         layer.name.c_str());
            return false;
        }
        addChild(node, z, z);
        ++z;
    }
    return true;
}

// Searches the children rather than map_, so a layer that has been removed, as initThunder does
// with its own, is no longer found. With duplicate names the first child wins; getLayers returns
// them all.
TileLayerNode* TileMapNode::getLayer(const std::string& name) const {
    for (eng::Node* child : getChildren()) {
        auto* layer = dynamic_cast<TileLayerNode*>(child);
        if (layer && layer->getLayerName() == name)
            return layer;
    }
    return nullptr;
}

std::vector<TileLayerNode*> TileMapNode::getLayers(const std::string& name) const {
    std::vector<TileLayerNode*> found;
    for (eng::Node* child : getChildren()) {
        auto* layer = dynamic_cast<TileLayerNode*>(child);
        if (layer && layer->getLayerName() == name)
            found.push_back(layer);
    }
    return found;
}
