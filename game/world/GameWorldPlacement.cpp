// Placement of the map's actors and props. The actor classes are not in the tree yet, so
// for now the world keeps the map's terrain and object groups unplaced: terrain cells and
// room doors draw nothing, and no player, mask or collision prop exists.

#include "game/world/GameWorldNode.h"

void GameWorldNode::placeTerrain() {
    if (TileLayerNode* terrain = tileMap_->getLayer("terrain"))
        tileMap_->removeChild(terrain);
}

void GameWorldNode::placeRoomDoor(TileLayerNode&, int, int, bool, eng::Node*) {}
void GameWorldNode::placeStretcherGroup(const eng::TmxObjectGroup&) {}
void GameWorldNode::placeBedGroup(const eng::TmxObjectGroup&) {}
void GameWorldNode::placeEnemyGroup(const eng::TmxObjectGroup&) {}
void GameWorldNode::placeCutInSensor(const eng::TmxObjectGroup&) {}
void GameWorldNode::placeThunderSensor(const eng::TmxObjectGroup&) {}
void GameWorldNode::placePlayerAndMask() {}

bool GameWorldNode::hitColiObjAtPos(eng::Vec2) const {
    return false;
}
