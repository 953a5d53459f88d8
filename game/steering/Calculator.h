#pragma once

// The steering behaviour formulas. Each takes the agent and returns a force; none allocates.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace steering {

class Object;
class Obstacle;
class Wall;

// Multiplies the braking force of arrive; every caller in the game passes 3.
enum Deceleration : unsigned {
    DecelerationFast = 1,
    DecelerationNormal = 2,
    DecelerationSlow = 3,
};

struct Calculator {
    using Obstacles = std::vector<eng::RefPtr<Obstacle>>;
    using Walls = std::vector<eng::RefPtr<Wall>>;
    using Neighbors = std::vector<Object*>;

    static eng::Vec2 seek(const Object& agent, eng::Vec2 target);
    static eng::Vec2 flee(const Object& agent, eng::Vec2 target);
    // Beyond slowRadius this is the desired velocity itself, whatever the agent's velocity.
    static eng::Vec2 arrive(const Object& agent, eng::Vec2 target, Deceleration deceleration);
    // Moves the component's wander angle by a random step.
    static eng::Vec2 wander(const Object& agent);
    // An evader ahead and coming head-on is sought where it is, not where it will be.
    static eng::Vec2 pursuit(const Object& agent, const Object& evader);
    static eng::Vec2 offsetPursuit(const Object& agent, const Object& leader, eng::Vec2 offset);
    static eng::Vec2 evade(const Object& agent, const Object& pursuer);
    // Advances the path's current waypoint once it is within reach.
    static eng::Vec2 followPath(const Object& agent);
    static eng::Vec2 interpose(const Object& agent, const Object& agentA, const Object& agentB);
    static eng::Vec2 getHidingPosition(eng::Vec2 obstaclePosition, float obstacleRadius,
                                       eng::Vec2 hunterPosition);
    static eng::Vec2 hide(const Object& agent, const Object& hunter, const Obstacles& obstacles);

    static eng::Vec2 separation(const Object& agent, const Neighbors& neighbors);
    static eng::Vec2 alignment(const Object& agent, const Neighbors& neighbors);
    static eng::Vec2 cohesion(const Object& agent, const Neighbors& neighbors);

    static eng::Vec2 obstacleAvoidance(const Object& agent, const Obstacles& obstacles);
    // Fills the component's three feelers: ahead, and half as long to either side.
    static void createFeelers(const Object& agent);
    static eng::Vec2 wallAvoidance(const Object& agent, const Walls& walls);

    // Adds as much of forceToAdd as maxForce leaves room for; false when there is none left.
    static bool accumulateForce(const Object& agent, eng::Vec2& runningTotal, eng::Vec2 forceToAdd);
};

}  // namespace steering
