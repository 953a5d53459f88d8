/*
 * Creates autoreleased obstacles; a caller that keeps one must retain it.
 */
#include "game/steering/Obstacle.h"

namespace steering {

Obstacle* Obstacle::create() {
    auto* obstacle = new Obstacle();
    obstacle->init();
    obstacle->autorelease();
    return obstacle;
}

}  // namespace steering
