#pragma once

#include "engine/base/Geometry.h"

namespace steering {

// Whether segment AB crosses segment CD strictly inside both: parallel segments and segments
// that only touch at an end point do not cross. On a crossing, distance is measured from A
// along AB and point is where they cross; otherwise distance becomes 0 (and both outputs are
// left alone for parallel segments).
bool LineIntersection2D(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d, double& distance,
                        eng::Vec2& point);

}  // namespace steering
