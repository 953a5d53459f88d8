/*
 * Gives the stage's world a window-sized parent with the world's corner at the origin, and fails
 * init when that world cannot be created.
 */
#include "game/play/GameContainerLayer.h"

#include "engine/director/Director.h"
#include "game/world/GameWorldNode.h"

bool GameContainerLayer::init(GameLayer*, int stage) {
    if (!eng::Node::init())
        return false;
    setContentSize(eng::Director::getInstance().getWinSize());
    world_ = GameWorldNode::create(stage);
    if (!world_)
        return false;
    world_->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    world_->setPosition(0.0f, 0.0f);
    addChild(world_, 0, 0);
    return true;
}
