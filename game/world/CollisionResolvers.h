#pragma once

// How far a rectangular body may move in one step. Both resolvers probe a few points of the
// moved rectangle against a "blocked here" test and drop the components of the step that
// would run into something: the world uses them with its walk grid and its collision props,
// for the player, the enemies and the furniture alike.

#include <functional>

#include "engine/base/Geometry.h"

namespace collision_resolvers {

using BlockedAt = std::function<bool(eng::Vec2)>;

// Against cells: a body sliding diagonally along a wall keeps the component parallel to the
// wall, and one meeting a corner with a single probe point keeps moving along the free axis.
// A step whose moved centre is blocked is refused whole.
eng::Vec2 slideAgainstCells(eng::Vec2 step, const eng::Rect& rect, const BlockedAt& blocked);

// Against props: drops the vertical part when the middle of the leading horizontal edge hits
// one, and the horizontal part when the middle of the leading vertical edge does.
eng::Vec2 stopAtProps(eng::Vec2 step, const eng::Rect& rect, const BlockedAt& blocked);

}  // namespace collision_resolvers
