/*
 * Builds a stage world from its map file, converts between map points and tiles, and answers
 * whether a tile blocks. Creation goes through initWithMapFile, which loads and checks the map,
 * derives the walk grid, fills the layers and finally readies path finding. The conversions read
 * the loaded map, so they are valid only after loadMap has succeeded. The path worker is stopped
 * both on leaving the scene and in the destructor.
 */
#include "game/world/GameWorldNode.h"
#include "game/world/MapVocabulary.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Create.h"
#include "game/actors/Sensor.h"
#include "game/world/MapNumbers.h"

using eng::Size;
using eng::Vec2;

std::string GameWorldNode::mapFileForStage(int stage) {
    char name[32];
    // Pads to two digits: 7 gives "stage_07.tmx" and 12 gives "stage_12.tmx".
    std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
    return name;
}

GameWorldNode::GameWorldNode() = default;

GameWorldNode::~GameWorldNode() {
    // A world dropped without leaving the scene must not leave its worker behind.
    stopPathWorker();
}

GameWorldNode* GameWorldNode::create(int stage) {
    return eng::createAndInit<GameWorldNode>(stage);
}

// A world that fails to build is deleted here and never reaches the autorelease pool; a good one
// is returned autoreleased, so the caller must retain it or add it to a parent.
GameWorldNode* GameWorldNode::createWithMapFile(int stage, const std::string& mapFile) {
    auto* world = new GameWorldNode();
    if (!world->initWithMapFile(stage, mapFile)) {
        delete world;
        return nullptr;
    }
    world->autorelease();
    return world;
}

bool GameWorldNode::init(int stage) {
    return initWithMapFile(stage, mapFileForStage(stage));
}

// The order matters: the grid needs the map, and placement needs the layers.
bool GameWorldNode::initWithMapFile(int stage, const std::string& mapFile) {
    if (!eng::Node::init())
        return false;
    freezeEnemy_ = false;
    stage_ = stage;
    mapFile_ = mapFile;
    keyRequire_ = 0;
    if (!loadMap(mapFile))
        return false;
    buildWalkGrid();
    initThunder();
    createLayers();
    placeTerrain();
    placeRooms();
    placeObjectGroups();
    if (!placePlayerAndMask())
        return false;
    pathFinder_ = pathfinding::PathFinding::create();
    // The finder and the worker get the grid only now, so that cells blocked during placement are
    // in it.
    pathFinder_->setupMap(walkGrid_);
    publishPathGrid(walkGrid_);
    startPathThread();
    return true;
}

bool GameWorldNode::loadMap(const std::string& mapFile) {
    eng::TMXTiledMap* map = eng::TMXTiledMap::create(mapFile);
    if (!map)
        return false;
    eng::TMXLayer* floor = map->getLayer(std::string(map_vocabulary::kFloorLayer));
    if (!floor) {
        ENG_LOG_WARN("world", "%s: no \"floor\" layer", mapFile.c_str());
        return false;
    }
    const eng::Size size = map->getMapSize();
    // Exactly 256 x 256 cells still pass.
    if (size.width * size.height > static_cast<float>(kMaxStageCells)) {
        ENG_LOG_WARN("world",
                     "%s: a map of %.0f x %.0f cells is larger than any stage (at most %d)",
                     mapFile.c_str(), static_cast<double>(size.width),
                     static_cast<double>(size.height), kMaxStageCells);
        return false;
    }
    if (const std::string bad = map_numbers::findBadNumber(map->getModel()); !bad.empty()) {
        ENG_LOG_WARN("world", "%s: %s; the stage cannot be played", mapFile.c_str(), bad.c_str());
        return false;
    }
    // Members are set only after every check has passed, so a refused map is not kept in them.
    mapFile_ = mapFile;
    tileMap_ = map;
    floorLayer_ = floor;
    map->setAnchorPoint(Vec2::ZERO);
    map->setPosition(Vec2::ZERO);
    addChild(map, kDepthTileMap, kDepthTileMap);
    setContentSize(map->getContentSize());
    return true;
}

void GameWorldNode::createLayers() {
    actorLayer_ = eng::Node::create();
    addChild(actorLayer_, kDepthActorLayer, kDepthActorLayer);
    decorLayer_ = eng::Node::create();
    addChild(decorLayer_, kDepthDecorLayer, kDepthDecorLayer);
}

// Tile rows count down while y goes up, hence the flip. With 32-point tiles and 10 rows, tile (2,
// 3) gives (80, 208).
Vec2 GameWorldNode::positionForCoordinate(Vec2 tile) const {
    const Size t = tileMap_->getTileSize();
    const float height = tileMap_->getMapSize().height;
    return {t.width * tile.x + t.width * 0.5f, (height - tile.y) * t.height - t.height * 0.5f};
}

Vec2 GameWorldNode::tileCoordinateForPosition(Vec2 position) const {
    return tileCoordinateForPosition(position, tileMap_->getTileSize(), tileMap_->getMapSize());
}

// The reverse of positionForCoordinate: (80, 208) gives 2.5 and 3.5, cut to tile (2, 3).
Vec2 GameWorldNode::tileCoordinateForPosition(Vec2 position, Size tileSize, Size mapSize) {
    const float column = std::trunc(position.x / tileSize.width);
    const float row = std::trunc((tileSize.height * mapSize.height - position.y) / tileSize.height);
    return {column, row};
}

int GameWorldNode::getZOrderForPosition(Vec2 position) const {
    return zOrderForPosition(position, getContentSize().height);
}

// With a height of 320, y 208 gives 122 and y 100 gives 230, so the lower object is drawn in
// front.
int GameWorldNode::zOrderForPosition(Vec2 position, float contentHeight) {
    return static_cast<int>(contentHeight - position.y + 10.0f);
}

bool GameWorldNode::hitTilesAtPos(Vec2 position) const {
    return hitTilesAtPos(walkGrid_, tileCoordinateForPosition(position));
}

// Rows may differ in length, so the column is checked against its own row.
bool GameWorldNode::hitTilesAtPos(const Grid& grid, Vec2 tile) {
    const int column = std::max(0, static_cast<int>(tile.x));
    const int row = std::max(0, static_cast<int>(tile.y));
    if (static_cast<std::size_t>(row) >= grid.size())
        return true;
    const auto& cells = grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size())
        return true;
    return cells[static_cast<std::size_t>(column)] != 0;
}

// The worker stops before the base class takes the node out of the scene; the destructor stops it
// again, so stopPathWorker must bear a second call.
void GameWorldNode::onExit() {
    stopPathWorker();
    eng::Node::onExit();
}
