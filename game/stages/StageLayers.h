#pragma once

// Which game layer plays a stage: the stage's own script where one is written, the plain
// game layer otherwise.

class GameLayer;

namespace stage_layers {

// Stages 1 to 30 are the game's; any other number plays on the plain layer.
inline constexpr int kStageCount = 30;

// Null when the stage's world cannot be built.
GameLayer* createStageLayer(int stage);
// A script of its own is written for the stage.
bool hasScript(int stage);

}  // namespace stage_layers
