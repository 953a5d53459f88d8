// Lockers, the scare props of the "terrain" layer, and the beds and stretchers of the
// object groups: their lists, depths and blocked cells.

#include "engine/base/Log.h"
#include "game/actors/BedSprite.h"
#include "game/actors/BloodSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/actors/PropFactory.h"
#include "game/actors/StretcherSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapProperties.h"
#include "game/world/PropClassCast.h"

using eng::Rect;
using eng::Vec2;
namespace props = map_properties;

namespace {

constexpr int kFloorPropDepth = 0;
constexpr int kStretcherDepth = 5;
constexpr int kBedDepth = 7;
constexpr int kGhostCount = 2;
// Stage 4 draws its beds at their group depth.
constexpr int kBedDepthStage = 4;
constexpr float kFurnitureSlowRadius = 32.0f;

// "mob" makes an enemy locker on either side, but "enemy_1" and "enemy_2" do so only on the left:
// "enemy_1" on the right gives an empty locker, as does a text not known here.
LockerSprite::LockerType lockerTypeFor(const std::string& side, bool left) {
    if (side == "key")
        return LockerSprite::LockerKey;
    if (side == "mob" || (left && (side == "enemy_1" || side == "enemy_2")))
        return LockerSprite::LockerEnemy;
    return LockerSprite::LockerEmpty;
}

}  // namespace

void GameWorldNode::placeLockers(const eng::TmxPropertyTable* properties, int column, int row) {
    // One cell may hold two lockers, each built from its own property; a side that is absent or
    // "none" is skipped without a word in the log.
    for (const bool left : {true, false}) {
        const eng::Value* side = props::find(properties, left ? "left" : "right");
        if (!side || side->asString() == "none")
            continue;
        LockerSprite* locker = LockerSprite::create();
        if (!locker) {
            ENG_LOG_WARN("world", "%s: cell (%d, %d): cannot build the %s locker", mapFile_.c_str(),
                         column, row, left ? "left" : "right");
            continue;
        }
        const LockerSprite::LockerType type = lockerTypeFor(side->asString(), left);
        locker->setLockerType(type);
        // Counted only once the locker exists, so one that could not be built does not raise the
        // number of keys required.
        if (type == LockerSprite::LockerKey)
            ++keyRequire_;
        // Each locker keeps to its half of the cell.
        locker->setAnchorPoint(left ? Vec2{0.0f, 1.0f / 3.0f} : Vec2{-1.0f, 1.0f / 3.0f});
        // Both sides are placed with the same cell, and the anchors alone part them: x 0 starts
        // the picture at the point it is placed on, x -1 starts it one picture width further
        // right.
        placeCellProp(locker, column, row);
        sortProp(locker, PropFactory::PropClass::Locker, "main_locker_1", properties);
    }
}

// Returns true when the prop has been listed and given its depth or cells here, and false, with
// nothing changed, for classes this method does not handle. The cast results are used without a
// null test, so propClass must match what the prop was built as.
bool GameWorldNode::sortScareProp(TerrainSprite* prop, PropFactory::PropClass propClass,
                                  const eng::TmxPropertyTable* properties) {
    using PropFactory::PropClass;
    // The cells and depths below come from this box, so the prop must already have its final
    // anchor and position.
    const Rect box = prop->getBoundingBox();
    switch (propClass) {
        case PropClass::Mirror: {
            auto* mirror = builtAs<MirrorSprite>(prop);
            mirror->setShouldReflect(true);
            mirrorObjects_.push_back(mirror);
            // The sensor cell is the one 16 units below the middle of the lower edge: a box from x
            // 100 to 164 with its lower edge at 320 gives the point (132, 304).
            mirror->setSensorCoordinate(
                tileCoordinateForPosition({box.getMidX(), box.getMinY() - 16.0f}));
            return true;
        }
        case PropClass::Plant: {
            auto* plant = builtAs<PlantSprite>(prop);
            if (props::isTrue(properties, "ghost")) {
                plant->enableGhost(kGhostCount);
                ghostPlantObjects_.push_back(plant);
            }
            collisionObject_.push_back(plant);
            // Blocks the cell a quarter of the way up the plant: with a lower edge at 200 and a
            // height of 80, y is 240 - 20 = 220. It writes to walkGrid_, so it must come after
            // buildWalkGrid, which refills that grid; stepFurniture's copy then carries the block
            // along.
            blockCellAt({box.getMidX(), box.getMidY() - 0.25f * box.size.height});
            return true;
        }
        case PropClass::Locker: {
            auto* locker = builtAs<LockerSprite>(prop);
            lockerObjects_.push_back(locker);
            collisionObject_.push_back(locker);
            // Sorted by the middle of the top edge, not by the locker's own position. Returning
            // here also keeps it from the floor depth set after the switch.
            locker->setLocalZOrder(getZOrderForPosition({box.getMidX(), box.getMaxY()}));
            return true;
        }
        // Floor props lie under everything and do not block.
        case PropClass::Mouth:
            mouthObjects_.push_back(builtAs<MouthSprite>(prop));
            break;
        case PropClass::Hands:
            handsObjects_.push_back(builtAs<HandsSprite>(prop));
            break;
        case PropClass::Blood:
            bloodObjects_.push_back(builtAs<BloodSprite>(prop));
            break;
        default:
            return false;
    }
    prop->setLocalZOrder(kFloorPropDepth);
    return true;
}

// Shared by beds and stretchers. False means the piece was left without path or position, and the
// caller must not add it to the scene or the lists.
bool GameWorldNode::setupFurniture(FurnitureSprite* piece, const eng::TmxObjectGroup& group) {
    const std::vector<Vec2> path = parsePathFromGroup(group);
    if (path.empty()) {
        ENG_LOG_WARN("world", "%s: \"%s\" group without path points left out", mapFile_.c_str(),
                     group.name.c_str());
        return false;
    }
    piece->setPath(path);
    MoveEntity* agent = piece->getEntity();
    steering::Component* comp = agent->getComp();
    comp->getPath()->setLooped(props::isTrue(&group.properties, "loop"));
    // Without the property the piece keeps the speed it was created with; the same goes for the
    // force below.
    if (props::has(&group.properties, "veloc"))
        agent->setMaxSpeed(props::getFloat(&group.properties, "veloc", FurnitureSprite::kMaxSpeed));
    if (props::has(&group.properties, "force"))
        agent->setMaxForce(props::getFloat(&group.properties, "force", FurnitureSprite::kMaxForce));
    agent->setVeloc(Vec2::ZERO, true);
    comp->setSlowRadius(kFurnitureSlowRadius);
    // There is a first point, since an empty path returned above.
    piece->setPosition(path.front());
    piece->setSensor(createSensorFromProperty(group.getObject("sensor")));
    return true;
}

void GameWorldNode::placeStretcherGroup(const eng::TmxObjectGroup& group) {
    StretcherSprite* stretcher = StretcherSprite::create();
    if (!stretcher)
        return;
    // In moveFurniture a dynamic stretcher is stopped by walls and goes on being stepped after it
    // has hit the player, even when it no longer follows its path.
    if (props::getString(&group.properties, "physics") == "dynamic")
        stretcher->setDymamicPhysics(true);
    if (!setupFurniture(stretcher, group))
        return;
    actorLayer_->addChild(stretcher, kStretcherDepth, kStretcherDepth);
    // Needs the position that setupFurniture gave it.
    stretcher->setLocalZOrder(getZOrderForPosition(stretcher->getPosition()));
    stretcherObjects_.push_back(stretcher);
    collisionObject_.push_back(stretcher);
}

void GameWorldNode::placeBedGroup(const eng::TmxObjectGroup& group) {
    BedSprite* bed = BedSprite::create();
    if (!bed || !setupFurniture(bed, group))
        return;
    actorLayer_->addChild(bed, kBedDepth, kBedDepth);
    if (stage_ != kBedDepthStage)
        bed->setLocalZOrder(getZOrderForPosition(bed->getPosition()));
    // moveFurniture rolls the beds of this list until they hit the player.
    bedObjects_.push_back(bed);
    collisionObject_.push_back(bed);
}
