#pragma once

// The world's play-time commands the game layer issues: start, frame step, player movement,
// item use and the enemy freeze around scares. They belong to GameWorldNode; until the world
// has them, these stand in so the layer's own behaviour is complete and testable.
//
// What the stand-ins do meanwhile: startWorld, updateCall, pauseAllEnemy and resumeAllEnemy
// do nothing beyond the freeze flag; processPlayerMove answers as the world will (false for
// a zero step, true otherwise) without moving anything; canUseItem answers whether the player
// holds a power item and useItem takes one and reports it.
//
// Each of them becomes a one-line forward once the world's member exists.

#include "engine/base/Geometry.h"

class GameLayer;
class GameWorldNode;

namespace world_play {

void startWorld(GameWorldNode& world, GameLayer* layer);
void updateCall(GameWorldNode& world, float dt);
bool processPlayerMove(GameWorldNode& world, const eng::Vec2& velocity);
bool canUseItem(GameWorldNode& world);
bool useItem(GameWorldNode& world);
void pauseAllEnemy(GameWorldNode& world);
void resumeAllEnemy(GameWorldNode& world);

}  // namespace world_play
