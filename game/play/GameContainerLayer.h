#pragma once

// The node that carries the stage world inside the game layer. Zoom effects scale this node
// about a focus point, so the world itself never changes scale.

#include "engine/scene/Node.h"

class GameLayer;
class GameWorldNode;
class JoyStickLayer;

namespace eng {
class Sprite;
}

class GameContainerLayer : public eng::Node {
  public:
    // Null when the stage's world cannot be built.
    static GameContainerLayer* create(GameLayer* layer, int stage) {
        return eng::createAndInit<GameContainerLayer>(layer, stage);
    }
    virtual bool init(GameLayer* layer, int stage);
    using eng::Node::init;

    // The game layer keeps the joystick and the item button; these two stay null.
    virtual JoyStickLayer* getJoyStickLayer() const { return nullptr; }
    virtual eng::Sprite* getButtonItem() const { return nullptr; }
    virtual GameWorldNode* getGameWorld() const { return world_; }

  private:
    GameWorldNode* world_ = nullptr;  // child
};
