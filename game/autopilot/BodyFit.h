#pragma once

// Where the player's body may stand, by the world's own hit tests: the feet rectangle (with a
// point of margin all round, so that a planned walk does not graze corners) must touch no
// blocked cell and no collision prop, and the body must not walk into a trap door.

#include "engine/base/Geometry.h"

class GameWorldNode;

namespace autopilot {

class ObstacleSnapshot;

class BodyFit {
  public:
    // Measures the player of `world` as he stands now.
    explicit BodyFit(const GameWorldNode& world);

    bool fits(eng::Vec2 position) const;
    // The same answer against props and trap doors taken down beforehand: for many points.
    bool fits(eng::Vec2 position, const ObstacleSnapshot& obstacles) const;
    // The feet and body rectangles of the player standing at `position`.
    eng::Rect legAt(eng::Vec2 position) const { return {position + legOffset_, legSize_}; }
    eng::Rect bodyAt(eng::Vec2 position) const { return {position + bodyOffset_, bodySize_}; }

  private:
    const GameWorldNode& world_;
    eng::Vec2 legOffset_;
    eng::Size legSize_;
    eng::Vec2 bodyOffset_;
    eng::Size bodySize_;
};

}  // namespace autopilot
