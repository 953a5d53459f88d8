/*
 * Creates autoreleased walls; swapping the two end points flips the normal.
 */
#include "game/steering/Wall.h"

namespace steering {

Wall* Wall::create(eng::Vec2 a, eng::Vec2 b) {
    auto* wall = new Wall(a, b);
    wall->autorelease();
    return wall;
}

}  // namespace steering
