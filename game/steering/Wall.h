#pragma once

// A segment the wall-avoidance behaviour keeps agents off, with its unit normal.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace steering {

class Wall : public eng::Ref {
  public:
    static Wall* create(eng::Vec2 a, eng::Vec2 b);

    eng::Vec2 getA() const { return a_; }
    eng::Vec2 getB() const { return b_; }
    // Perpendicular to A -> B, counter-clockwise.
    eng::Vec2 getN() const { return n_; }

  private:
    Wall(eng::Vec2 a, eng::Vec2 b) : a_(a), b_(b), n_((b - a).getNormalized().perp()) {}

    eng::Vec2 a_;
    eng::Vec2 b_;
    eng::Vec2 n_;
};

}  // namespace steering
