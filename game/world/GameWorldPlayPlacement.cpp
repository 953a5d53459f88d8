// The props that make a stage winnable: the exit and trap doors, the items and keys on the
// floor (each key raises the keys the exit needs), and the doors of the side rooms.

#include "engine/nodes/TMXLayer.h"
#include "engine/scene/Sprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PropFactory.h"
#include "game/actors/RoomDoorSprite.h"
#include "game/world/GameWorldNode.h"
#include "game/world/PropClassCast.h"

using eng::Rect;

namespace {

constexpr int kRoomDoorDepth = 100;

}  // namespace

bool GameWorldNode::sortGoalOrItem(TerrainSprite* prop, PropFactory::PropClass propClass) {
    if (propClass == PropFactory::PropClass::Item) {
        auto* item = builtAs<ItemSprite>(prop);
        itemObjects_.push_back(item);
        if (item->isKey())
            ++keyRequire_;
        return true;
    }
    if (propClass != PropFactory::PropClass::Goal)
        return false;
    auto* goal = builtAs<GoalSprite>(prop);
    goalObjects_.push_back(goal);
    // Stood up from the cell's corner onto the door's own foot point.
    const Rect box = goal->getBoundingBox();
    goal->setAnchorPoint({0.5f, 0.3f});
    goal->setPosition(box.getMidX(), box.getMinY() + 0.3f * box.size.height);
    const Rect stood = goal->getBoundingBox();
    goal->setLocalZOrder(getZOrderForPosition({stood.getMaxX(), stood.getMaxY()}));
    return true;
}

void GameWorldNode::lockGoalsIfKeysRequired() {
    if (keyRequire_ <= 0)
        return;
    for (GoalSprite* goal : goalObjects_) goal->setLocked();
}

void GameWorldNode::placeRoomDoor(eng::TMXLayer& layer, int column, int row, bool closed,
                                  eng::Node* shade) {
    const eng::Vec2 cell{static_cast<float>(column), static_cast<float>(row)};
    eng::Sprite* tile = layer.getTileAt(cell);
    RoomDoorSprite* door = RoomDoorSprite::create();
    if (!tile || !door)
        return;
    if (closed)
        door->close();
    else
        door->open();
    const Rect box = tile->getBoundingBox();
    layer.removeTileAt(cell);
    actorLayer_->addChild(door, kRoomDoorDepth, kRoomDoorDepth);
    door->setDarkNode(shade);
    door->setLocalZOrder(getZOrderForPosition({box.getMaxX(), box.getMidY()}));
    door->setAnchorPoint({0.0f, 0.0f});
    door->setPosition(box.origin);
    roomDoorObjects_.push_back(door);
}
