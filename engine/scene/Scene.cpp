/*
 * Sizes a scene from the director once, at init; scale and rotation turn about its middle.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace eng {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace eng
