/*
 * Steps an index through the waypoints; an index equal to the list's size means finished.
 */
#include "game/steering/Path.h"

namespace steering {

Path* Path::create() {
    auto* path = new Path();
    path->init();
    path->autorelease();
    return path;
}

void Path::setPath(const std::vector<eng::Vec2>& waypoints) {
    waypoints_ = waypoints;
    current_ = 0;
}

void Path::setNextWaypoint() {
    if (isFinished())
        return;
    ++current_;
    // Looped with two waypoints, index 1 becomes 2 and wraps to 0.
    if (isFinished() && looped_)
        current_ = 0;
}

}  // namespace steering
