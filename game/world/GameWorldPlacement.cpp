// Props, sensors, the player and the mask: which class each map entry becomes, where it
// stands, its depth and the grid cells it blocks.
//
// Goals, items and room doors are placed in GameWorldPlayPlacement.cpp; lockers, the scare
// props, beds and stretchers in GameWorldFurniturePlacement.cpp; enemy groups in
// GameWorldEnemyPlacement.cpp.

#include <algorithm>
#include <array>

#include "engine/base/Log.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/PropFactory.h"
#include "game/actors/Sensor.h"
#include "game/actors/TerrainSprite.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapProperties.h"
#include "game/world/MapVocabulary.h"
#include "game/world/PropClassCast.h"

using eng::Rect;
using eng::Vec2;
namespace props = map_properties;

namespace {

// Passed twice to addChild for every prop here. Decor props keep it as their depth, while
// collidable props get an order computed from their position right after being added.
constexpr int kPropDepth = 3;
constexpr int kPlayerDepth = 1;
constexpr int kThunderOverlayDepth = 10;

// Both the special anchor and the extra lightning sprite in placeTerrainProp depend on this test,
// so a new window name needs adding only here.
bool isWindow(const std::string& name) {
    return name == "main_side_window" || name == "main_side_thunder";
}

}  // namespace

// Both limits are inclusive. A prop 16 high gets -0.5, so its lower edge sits 8 above its
// position; one 32 high stands exactly on it; one 48 high gets 0.5 and reaches 24 below. This is
// only a default, which placeTerrainProp overrides for certain names.
Vec2 GameWorldNode::anchorForPropHeight(float height) {
    if (height <= 16.0f)
        return {0.0f, -0.5f};
    if (height <= 32.0f)
        return {0.0f, 0.0f};
    return {0.0f, 0.5f};
}

// Depth normally comes from the box's origin. The stages listed here use the opposite corner for
// that one prop: main_bed on stage 10 does, on stage 11 it does not. Names other than these three
// never do.
bool GameWorldNode::usesFarCornerDepth(const std::string& name, int stage) {
    auto listed = [stage](std::initializer_list<int> stages) {
        return std::find(stages.begin(), stages.end(), stage) != stages.end();
    };
    if (name == "main_bed")
        return listed({10, 15, 16, 22, 23, 24, 26, 27, 28, 29});
    if (name == "main_operating_1")
        return listed({6, 7, 10, 17, 21, 25, 28});
    if (name == "main_stretcher")
        return listed({20, 22, 25, 26, 27});
    return false;
}

// The terrain layer serves as data rather than as a picture: each filled cell whose tile has an
// "img" property is turned into a sprite of its own, and the layer is then removed from the map.
// Code that needs its cells must run before this.
void GameWorldNode::placeTerrain() {
    eng::TMXLayer* terrain = tileMap_->getLayer(std::string(map_vocabulary::kTerrainLayer));
    if (!terrain)
        return;
    terrain->setVisible(false);
    const eng::Size size = terrain->getLayerSize();
    for (int row = 0; row < static_cast<int>(size.height); ++row) {
        for (int column = 0; column < static_cast<int>(size.width); ++column) {
            const std::uint32_t gid = terrain->getCellAt(column, row).gid;
            if (gid == 0)
                continue;
            const eng::TmxPropertyTable* properties = tileProperties(gid);
            const eng::Value* img = props::find(properties, "img");
            if (!img)
                continue;
            placeTerrainProp(img->asString(), properties, column, row);
        }
    }
    tileMap_->removeChild(terrain);
}

// The order matters: anchor and position have to be final before sortProp, which derives depth and
// blocked cells from the bounding box.
void GameWorldNode::placeTerrainProp(const std::string& name,
                                     const eng::TmxPropertyTable* properties, int column, int row) {
    // A locker frame is no prop of its own: its sides hold the lockers.
    if (name == map_vocabulary::kLockerFrame) {
        placeLockers(properties, column, row);
        return;
    }
    const PropFactory::PropRule rule = PropFactory::classifyPropName(name);
    TerrainSprite* prop = PropFactory::buildProp(rule, name);
    if (!prop) {
        ENG_LOG_WARN("world", "%s: cell (%d, %d): no prop can be built for \"%s\"",
                     mapFile_.c_str(), column, row, name.c_str());
        return;
    }
    prop->setAnchorPoint(anchorForPropHeight(prop->getContentSize().height));
    const bool flip = props::isTrue(properties, "flipX");
    if (isWindow(name)) {
        // An anchor x of -1 shifts the unflipped window right by its own full width; the flipped
        // one starts at the cell's left edge. In both cases two thirds of the height hang below
        // the position.
        prop->setAnchorPoint(flip ? Vec2{0.0f, 2.0f / 3.0f} : Vec2{-1.0f, 2.0f / 3.0f});
    } else if (name == "main_chair") {
        const int offset = props::getInt(properties, "offset", 0);
        // Chairs always lose the height-based anchor, even without an "offset", whereas main_art
        // keeps it unless its offset is 2.
        prop->setAnchorPoint(offset == 2   ? Vec2{0.0f, -0.6f}
                             : offset == 3 ? Vec2{-0.5f, -0.6f}
                                           : Vec2{0.0f, 0.0f});
    } else if (name == "main_art") {
        if (props::getInt(properties, "offset", 0) == 2)
            prop->setAnchorPoint({-0.5f, -1.0f});
    } else if (name == "main_mirror_1" || name == "main_mirror_2") {
        prop->setAnchorPoint({-0.3f, -0.1f});
    } else if (name == "main_blood_1") {
        prop->setAnchorPoint({0.0f, 1.0f / 3.0f});
    } else if (name == "main_blood_2") {
        prop->setAnchorPoint({-1.0f / 3.0f, 0.0f});
    }
    if (flip)
        prop->setFlippedX(true);
    placeCellProp(prop, column, row);
    sortProp(prop, rule.propClass, name, properties);

    if (isWindow(name)) {
        eng::Sprite* overlay = eng::Sprite::createWithSpriteFrameName("main_side_thunder.png");
        if (overlay) {
            overlay->setFlippedX(flip);
            // Copied from the finished prop, so the lightning picture follows whichever anchor was
            // chosen above.
            overlay->setAnchorPoint(prop->getAnchorPoint());
            overlay->setPosition(prop->getPosition());
            thunderLayer_->addChild(overlay, kThunderOverlayDepth, kThunderOverlayDepth);
        }
    }
}

// Map rows count downwards while y grows upwards, so the position is the cell's top left corner.
// With 32-unit tiles and a map 20 tiles high, column 3 in row 0 gives (96, 640), and row 19 gives
// y = 32.
void GameWorldNode::placeCellProp(TerrainSprite* prop, int column, int row) {
    const eng::Size tile = tileMap_->getTileSize();
    const float height = tileMap_->getMapSize().height;
    prop->setPosition(tile.width * static_cast<float>(column),
                      tile.height * (height - static_cast<float>(row)));
}

// Terrain and mirrors go to the decor layer at a fixed depth and never collide. Everything else
// joins the actor layer, where its depth follows its position.
void GameWorldNode::sortProp(TerrainSprite* prop, PropFactory::PropClass propClass,
                             const std::string& name, const eng::TmxPropertyTable* properties) {
    using PropFactory::PropClass;
    if (propClass == PropClass::Terrain || propClass == PropClass::Mirror) {
        decorLayer_->addChild(prop, kPropDepth, kPropDepth);
        sortScareProp(prop, propClass, properties);
        return;
    }
    // Any class not handled by the branch above is taken to be a CollisableSprite, so a new class
    // that does not collide belongs in that branch.
    auto* collisable = builtAs<CollisableSprite>(prop);
    actorLayer_->addChild(prop, kPropDepth, kPropDepth);
    const Rect box = prop->getBoundingBox();
    prop->setLocalZOrder(getZOrderForPosition(box.origin));
    // The scare check runs only if the prop was not claimed as a goal or item. A claimed prop is
    // neither added to collisionObject_ nor given blocked cells here.
    if (sortGoalOrItem(prop, propClass) || sortScareProp(prop, propClass, properties))
        return;
    collisionObject_.push_back(collisable);
    if (name == "main_operating_2" || name == "main_operating_3") {
        blockCellAt({box.getMidX(), box.getMidY()});
    } else if (name == "main_bed" || name == "main_operating_1" || name == "main_stretcher") {
        if (usesFarCornerDepth(name, stage_))
            prop->setLocalZOrder(getZOrderForPosition({box.getMaxX(), box.getMaxY()}));
        // The quarter points are the centres of the left and right halves. A box 64 wide starting
        // at x = 100 has its middle at 132 and blocks the cells at 116 and 148.
        const float quarter = box.size.width / 4.0f;
        blockCellAt({box.getMidX() - quarter, box.getMidY()});
        blockCellAt({box.getMidX() + quarter, box.getMidY()});
    }
}

Sensor* GameWorldNode::createSensorFromProperty(const eng::TmxObject* object) {
    if (!object)
        return nullptr;
    // The geometry as tmxObjectToValueMap gives it (its keys win over the object's own
    // properties), "custom" from the properties.
    const float width = object->rect.size.width;
    const float height = object->rect.size.height;
    // The radius is half the longer side, so a 96 by 32 object gets 48. The exact rectangle is
    // kept separately as the bound.
    Sensor* sensor = Sensor::create(getPositionFromObject(*object), std::max(width, height) / 2.0f);
    sensor->setBound({object->rect.origin, {width, height}});
    // The cast checks nothing, so the numbers from sensorTypeForCustom must stay in step with
    // Sensor::Type.
    sensor->setType(static_cast<Sensor::Type>(
        sensorTypeForCustom(props::getString(&object->properties, "custom"))));
    return sensor;
}

// A group that yields no sensor leaves the list unchanged.
void GameWorldNode::placeCutInSensor(const eng::TmxObjectGroup& group) {
    if (Sensor* sensor = createSensorFromProperty(group.getObject("sensor")))
        cutInSensors_.emplace_back(sensor);
}

void GameWorldNode::placeThunderSensor(const eng::TmxObjectGroup& group) {
    if (Sensor* sensor = createSensorFromProperty(group.getObject("sensor")))
        thunderSensors_.emplace_back(sensor);
}

// Returns false before playerSprite_ or maskSprite_ is assigned, though the goals have been
// through their locking step by then. The player must be positioned first, because its depth, the
// published foot position and the mask's place are all read from it.
bool GameWorldNode::placePlayerAndMask() {
    lockGoalsIfKeysRequired();
    PlayerSprite* player = PlayerSprite::create();
    MaskSprite* mask = MaskSprite::create();
    if (!player || !mask) {
        // Every later step of the world reads the player and the mask.
        ENG_LOG_WARN("world", "cannot build the player or the mask: stage atlases not loaded?");
        return false;
    }
    playerSprite_ = player;
    actorLayer_->addChild(player, kPlayerDepth, kPlayerDepth);
    player->setPosition(playerStart_);
    player->getEntity()->setVeloc(Vec2::ZERO, true);
    player->setLocalZOrder(getZOrderForPosition(player->getCollisionRect().origin));
    // Chase paths asked for before the first frame already lead to the player.
    const eng::Rect leg = player->getCollisionLegRect();
    // The path search reads this shared value as its destination when it serves a request.
    setPlayerFootPosition({leg.getMidX(), leg.getMidY()});

    maskSprite_ = mask;
    mask->setAnchorPoint({0.5f, 0.5f});
    mask->setPosition(player->getPosition());
    addChild(mask, kDepthMask, kDepthMask);
    return true;
}

// Looks only at the collision rectangles of the props in collisionObject_, not at blocked grid
// cells; with no such props the answer is false.
bool GameWorldNode::hitColiObjAtPos(Vec2 position) const {
    return std::any_of(collisionObject_.begin(), collisionObject_.end(),
                       [position](const CollisableSprite* object) {
                           return object->getCollisionRect().containsPoint(position);
                       });
}
