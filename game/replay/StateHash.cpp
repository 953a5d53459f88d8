/*
 * Reduces the running game to one 64-bit number by feeding selected values, in a fixed order,
 * through a single running hash. hashRunningGame drives it: the shared random source first, then
 * the scene's node tree, then, for a play scene, its flags, score and world. The Hasher carries
 * the only state, so adding, removing or reordering a value changes every later result and makes
 * hashes from earlier builds incomparable.
 */
#include "game/replay/StateHash.h"

#include <cstdio>
#include <sstream>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/RoomDoorSprite.h"
#include "game/actors/Sensor.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/world/GameWorldNode.h"

namespace state_hash {

// Each byte is XORed in before the multiply, and the product wraps modulo 2^64. Order therefore
// counts: the bytes 1, 2 and 2, 1 give different hashes.
void Hasher::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

namespace {

void hashVec(const eng::Vec2& v, Hasher& h) {
    h.value(v.x);
    h.value(v.y);
}

// Enum values are cast to int so that the number of bytes hashed does not hang on the enum's
// underlying type.
void hashSensor(const Sensor& sensor, Hasher& h) {
    h.value(sensor.getActivated());
    h.value(static_cast<int>(sensor.getType()));
    hashVec(sensor.getCenter(), h);
}

}  // namespace

// Walks the tree depth first, parent before children, in the order of the child list. Two trees
// with equal nodes in another order hash differently.
void hashNodeTree(const eng::Node& node, Hasher& h) {
    hashVec(node.getPosition(), h);
    h.value(node.getRotation());
    h.value(node.getScaleX());
    h.value(node.getScaleY());
    h.value(node.isVisible());
    h.value(node.getOpacity());
    h.value(node.getLocalZOrder());
    h.value(node.getTag());
    h.value(node.getNumberOfRunningActions());
    const auto& children = node.getChildren();
    // The child count goes in before the children, so moving a node from one parent to another
    // changes the hash even when its own values stay the same.
    h.value(children.size());
    for (const eng::Node* child : children) hashNodeTree(*child, h);
}

void hashWorld(const GameWorldNode& world, Hasher& h) {
    h.value(world.getStage());
    h.value(world.getKeyRequire());
    h.value(world.getFreezeEnemy());
    h.value(world.getSpecialMoveActive());
    h.value(world.getRefreshChasePaths());
    hashVec(world.getLastPlayerTile(), h);
    hashVec(world.getPlayerFootPosition(), h);
    // Without a player nothing is mixed in for it, and the values that follow move up in the byte
    // stream.
    if (const PlayerSprite* player = world.getPlayerSprite()) {
        h.value(static_cast<int>(player->getStatus()));
        h.value(static_cast<int>(player->getDirection()));
        h.value(static_cast<int>(player->getWalkingOn()));
        h.value(player->getSpeedEffect());
        h.value(player->getItemKey()->getCurrentQuantity());
        h.value(player->getItemPower()->getCurrentQuantity());
        hashVec(player->getPosition(), h);
    }
    if (const MaskSprite* mask = world.getMaskSprite())
        h.value(mask->getIsDefaultRange());
    for (const GoalSprite* goal : world.getGoalObjects()) {
        h.value(goal->getStatus());
        h.value(goal->getVisibilityStatus());
    }
    h.value(world.getItemObjects().size());
    for (const ItemSprite* item : world.getItemObjects()) hashVec(item->getPosition(), h);
    for (const RoomDoorSprite* door : world.getRoomDoorObjects()) h.value(door->getStatus());
    // Hidden enemies, appeared enemies and lockers add only their counts here; their positions
    // reach the hash only as nodes of the scene tree.
    h.value(world.getHideEnemyObjects().size());
    h.value(world.getAppearedEnemyObjects().size());
    h.value(world.getLockerObjects().size());
    for (const Sensor* sensor : world.getSensors()) hashSensor(*sensor, h);
    h.value(world.getCutInSensors().size());
    for (const auto& sensor : world.getCutInSensors()) hashSensor(*sensor, h);
    h.value(world.getThunderSensors().size());
    for (const auto& sensor : world.getThunderSensors()) hashSensor(*sensor, h);
}

// Streams the engine's state out as text and hashes that. The source is const, so taking a hash
// draws no number and leaves the game's random sequence alone.
void hashRandom(const eng::Random& random, Hasher& h) {
    std::ostringstream state;
    state << random.engine();
    const std::string text = state.str();
    h.bytes(text.data(), text.size());
}

std::uint64_t hashRunningGame() {
    Hasher h;
    hashRandom(eng::Random::shared(), h);
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // Whether a scene exists is hashed too; with none, the digest covers the random source and
    // this flag.
    h.value(scene != nullptr);
    if (!scene)
        return h.digest();
    hashNodeTree(*scene, h);
    if (auto* play = dynamic_cast<GameScene*>(scene)) {
        h.value(play->getIsGameStart());
        h.value(play->getIsGameOver());
        h.value(play->getScore());
        if (GameLayer* layer = play->getGameLayer()) {
            h.value(layer->getIsPlaying());
            if (GameWorldNode* world = layer->getGameWorld())
                hashWorld(*world, h);
        }
    }
    return h.digest();
}

std::string formatLine(int frame, std::uint64_t hash) {
    // The longest line is 45 characters: 17 of fixed text, up to 11 for the frame, a space and 16
    // digits. Frame 120 with hash 0xab gives "state-hash frame=120 00000000000000ab".
    char line[64];
    std::snprintf(line, sizeof line, "state-hash frame=%d %016llx", frame,
                  static_cast<unsigned long long>(hash));
    return line;
}

}  // namespace state_hash
