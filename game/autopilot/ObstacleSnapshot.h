#pragma once

// The collision props and trap doors of a world as they stand at one moment, for the many
// hit tests of one rebuild of the walk grid: the props' rectangles are worked out once and
// sorted into square buckets, so that a point meets only the few near it instead of every
// prop's transform. The answers are the world's own as long as nothing has moved since.

#include <vector>

#include "engine/base/Geometry.h"

class GameWorldNode;

namespace autopilot {

class ObstacleSnapshot {
  public:
    explicit ObstacleSnapshot(const GameWorldNode& world);

    // The world's hitColiObjAtPos at the moment of the snapshot.
    bool hitsProp(eng::Vec2 point) const;
    // Whether `body` touches a trap door.
    bool touchesTrapDoor(const eng::Rect& body) const;

  private:
    bool bucketOf(eng::Vec2 point, int& column, int& row) const;

    std::vector<eng::Rect> props_;
    // Rectangles too large or odd to bucket are tested for every point.
    std::vector<int> everywhere_;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    // The props of bucket b are members_[starts_[b]] up to members_[starts_[b + 1]].
    std::vector<int> starts_;
    std::vector<int> members_;
    std::vector<eng::Rect> trapDoors_;
};

}  // namespace autopilot
