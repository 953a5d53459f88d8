// Turning the map into the world: the walk grid, the room shades, the player's start and the
// loading helpers shared by every kind of placement.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapProperties.h"
#include "game/world/MapVocabulary.h"

using eng::Vec2;
namespace props = map_properties;
namespace vocab = map_vocabulary;

namespace {

constexpr float kDarkCellOverlap = 1.0f;  // points
const std::string kDarkFrame = "main_dark.png";

}  // namespace

const eng::TmxPropertyTable* GameWorldNode::tileProperties(std::uint32_t gid) const {
    return tileMap_->getModel().getPropertiesForGid(gid);
}

void GameWorldNode::buildWalkGrid() {
    const eng::Size size = floorLayer_->getLayerSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    walkGrid_.assign(static_cast<std::size_t>(height), std::vector<int>());
    // A floor has a few tiles in many short runs: each tile's properties are looked up once
    // (tiles of a small id in a table, the rest once per run).
    constexpr std::uint32_t kKnownTiles = 256;
    std::array<std::int8_t, kKnownTiles> known;
    known.fill(-1);
    auto cellFor = [this](std::uint32_t gid) {
        return props::isTrue(tileProperties(gid), "move") ? 0 : 1;
    };
    std::uint32_t lastGid = 0;
    int lastCell = cellFor(0);
    for (int row = 0; row < height; ++row) {
        auto& cells = walkGrid_[static_cast<std::size_t>(row)];
        cells.resize(static_cast<std::size_t>(width));
        const eng::TmxCell* floor = floorLayer_->getRowCells(row);
        for (int column = 0; column < width; ++column) {
            const std::uint32_t gid = floor[column].gid;
            if (gid != lastGid) {
                lastGid = gid;
                if (gid >= kKnownTiles) {
                    lastCell = cellFor(gid);
                } else {
                    if (known[gid] < 0)
                        known[gid] = static_cast<std::int8_t>(cellFor(gid));
                    lastCell = known[gid];
                }
            }
            cells[static_cast<std::size_t>(column)] = lastCell;
        }
    }
    // dynamicGrid_ is copied from walkGrid_ by the first piece of furniture that moves.
}

void GameWorldNode::blockCellAt(Vec2 position) {
    const Vec2 tile = tileCoordinateForPosition(position);
    if (tile.x < 0 || tile.y < 0)
        return;
    const auto row = static_cast<std::size_t>(tile.y);
    const auto column = static_cast<std::size_t>(tile.x);
    if (row < walkGrid_.size() && column < walkGrid_[row].size())
        walkGrid_[row][column] = 1;
}

void GameWorldNode::placeRooms() {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    // Found once for all the cells (on the first one: a map without dark cells needs none).
    eng::SpriteFrame* darkFrame = nullptr;
    std::vector<eng::TMXLayer*> rooms = tileMap_->getLayers();
    std::erase_if(rooms,
                  [](eng::TMXLayer* layer) { return layer->getLayerName() != vocab::kRoomLayer; });
    for (eng::TMXLayer* layer : rooms) {
        eng::Node* shade = eng::Node::create();
        shade->setCascadeOpacityEnabled(true);
        shade->setOpacity(255);
        shade->setVisible(true);
        layer->setVisible(false);
        addChild(shade, kDepthRoomShade, kDepthRoomShade);
        roomShades_.push_back(shade);

        const eng::Size size = layer->getLayerSize();
        // Rooms are runs of one tile: its properties are looked up once per run.
        std::uint32_t lastGid = 0;
        const eng::Value* lastImg = nullptr;
        for (int column = 0; column < static_cast<int>(size.width); ++column) {
            for (int row = 0; row < static_cast<int>(size.height); ++row) {
                const std::uint32_t gid = layer->getCellAt(column, row).gid;
                if (gid == 0)
                    continue;
                if (gid != lastGid) {
                    lastGid = gid;
                    lastImg = props::find(tileProperties(gid), "img");
                }
                const eng::Value* img = lastImg;
                if (!img) {
                    // Where the cell's sprite would lie: a sprite per cell of a room that
                    // leaves the map at once is only work.
                    eng::Rect cell;
                    if (!layer->getTileBoundsAt(column, row, cell))
                        continue;
                    if (!darkFrame)
                        darkFrame = frames.getSpriteFrameByName(kDarkFrame);
                    eng::Sprite* dark = eng::Sprite::createWithSpriteFrame(darkFrame);
                    if (dark) {
                        dark->setAnchorPoint(Vec2::ZERO);
                        dark->setPosition(cell.origin);
                        // A point over its right and upper neighbours: scaled cells' edge
                        // texels fade, and butted cells would show a grid of lines.
                        const eng::Size picture = dark->getContentSize();
                        if (picture.width > 0 && picture.height > 0)
                            dark->setScale((cell.size.width + kDarkCellOverlap) / picture.width,
                                           (cell.size.height + kDarkCellOverlap) / picture.height);
                        shade->addChild(dark);
                    }
                    continue;
                }
                const std::string name = img->asString();
                if (name == vocab::kClosedRoomDoor || name == vocab::kOpenRoomDoor)
                    placeRoomDoor(*layer, column, row, name == vocab::kClosedRoomDoor, shade);
            }
        }
    }
    for (eng::TMXLayer* layer : rooms) tileMap_->removeChild(layer);
}

void GameWorldNode::readPlayerStart(const eng::TmxObjectGroup& group) {
    for (const eng::TmxObject& object : group.objects) {
        if (object.name == vocab::kStartObject)
            playerStart_ = getPositionFromObject(object);
    }
}

void GameWorldNode::placeObjectGroups() {
    // The map's model is shared and never changes, and the map stays a child of the world.
    for (const eng::TmxObjectGroup& group : tileMap_->getModel().objectGroups) {
        switch (vocab::groupKind(group.name)) {
            case vocab::GroupKind::Player:
                readPlayerStart(group);
                break;
            case vocab::GroupKind::Stretcher:
                placeStretcherGroup(group);
                break;
            case vocab::GroupKind::Bed:
                placeBedGroup(group);
                break;
            case vocab::GroupKind::Enemy:
                placeEnemyGroup(group);
                break;
            case vocab::GroupKind::CutIn:
                placeCutInSensor(group);
                break;
            case vocab::GroupKind::Thunder:
                placeThunderSensor(group);
                break;
            case vocab::GroupKind::Unknown:
                break;
        }
    }
}

Vec2 GameWorldNode::getPositionFromProperty(const eng::ValueMap& object) {
    const float x = props::getFloat(&object, "x", 0.0f);
    const float y = props::getFloat(&object, "y", 0.0f);
    const float width = props::getFloat(&object, "width", 0.0f);
    const float height = props::getFloat(&object, "height", 0.0f);
    return {x + width * 0.5f, y + height * 0.5f};
}

Vec2 GameWorldNode::getPositionFromObject(const eng::TmxObject& object) {
    // As getPositionFromProperty reads the object's map (tmxObjectToValueMap), without one.
    const eng::Rect& r = object.rect;
    return {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

std::vector<Vec2> GameWorldNode::parsePathFromGroup(const eng::TmxObjectGroup& group) {
    std::vector<Vec2> path;
    for (int number = 1;; ++number) {
        const eng::TmxObject* point = group.getObject(std::to_string(number));
        if (!point)
            break;
        path.push_back(getPositionFromObject(*point));
    }
    return path;
}

int GameWorldNode::sensorTypeForCustom(const std::string& custom) {
    return vocab::sensorKindForCustom(custom);
}
