// Behaviours that keep an agent off the obstacles and walls of its world.

#include <limits>

#include "game/steering/Calculator.h"
#include "game/steering/Component.h"
#include "game/steering/LineIntersection2D.h"
#include "game/steering/Object.h"
#include "game/steering/Wall.h"
#include "game/steering/World.h"

namespace steering {

namespace {

// Stands in for the world's look-ahead when the agent belongs to no world.
constexpr float kDefaultLookAhead = 100.0f;

}  // namespace

// Picks the one obstacle nearest to the agent among those within reach and pushes away from it;
// the others add nothing, and with none in reach the force is zero.
eng::Vec2 Calculator::obstacleAvoidance(const Object& agent, const Obstacles& obstacles) {
    const World* world = agent.getWorld();
    const float lookAhead = world ? world->getObstacleLookAhead() : kDefaultLookAhead;
    const float lookAheadSq = lookAhead * lookAhead;
    const eng::Vec2 position = agent.getPosition();
    const float dynamic = agent.getVelocity().length() / agent.getMaxSpeed();
    // The probe point moves out with speed: at half the maximum speed and a look-ahead of 100 it
    // lies 50 points ahead, and at rest it is the agent's own position.
    const eng::Vec2 ahead = position + agent.getHeading() * dynamic * lookAhead;

    const Obstacle* threat = nullptr;
    float threatDistSq = std::numeric_limits<float>::max();
    for (const auto& obstacle : obstacles) {
        const eng::Vec2 centre = obstacle->getPosition();
        const float distSq = centre.distanceSquared(position);
        // An obstacle counts when its centre is within the look-ahead of either the probe point or
        // the agent, but the nearest is chosen by distance to the agent alone.
        const bool threatening =
            centre.distanceSquared(ahead) <= lookAheadSq || distSq <= lookAheadSq;
        // Strictly nearer: on a tie the earlier obstacle stays chosen.
        if (threatening && distSq < threatDistSq) {
            threatDistSq = distSq;
            threat = obstacle.get();
        }
    }
    if (!threat)
        return eng::Vec2::ZERO;
    const float radius = threat->getCollisionRadius() + agent.getCollisionRadius();
    const eng::Vec2 centre = threat->getPosition();
    // The push runs from the obstacle's centre towards the probe point, not towards the agent, so
    // it turns the agent to the side its heading already favours.
    const eng::Vec2 force = (ahead - centre).getNormalized() * radius;
    // Touching or overlapping circles are told by the distance against the summed radii. With
    // radii summing to 40 and a distance of 60, overlap is -0.5 and half the force remains.
    const float overlap = (radius - position.distance(centre)) / radius;
    return overlap > 0.0f ? force : force * (overlap + 1.0f);
}

void Calculator::createFeelers(const Object& agent) {
    Component* comp = agent.getComp();
    const float length = comp->getWallDetectionFeelerLength();
    const eng::Vec2 position = agent.getPosition();
    const eng::Vec2 heading = agent.getHeading();
    auto& feelers = comp->getFeelers();
    // Feelers are stored as end points in world coordinates, so they hold only for the position
    // and heading they were made from. A length of 40 reaches 40 points ahead and 20 to each side.
    feelers[0] = position + heading * length;
    feelers[1] = position + heading.rotateByAngle(-eng::kPi / 2.0f) * (length * 0.5f);
    feelers[2] = position + heading.rotateByAngle(eng::kPi / 2.0f) * (length * 0.5f);
}

eng::Vec2 Calculator::wallAvoidance(const Object& agent, const Walls& walls) {
    // The feelers kept in the component may be from an earlier position, so they are rebuilt
    // before they are tested.
    createFeelers(agent);
    Component* comp = agent.getComp();
    const float length = comp->getWallDetectionFeelerLength();
    const eng::Vec2 position = agent.getPosition();
    // Kept across the feelers: a feeler that crosses no nearer wall is pushed back from the
    // closest crossing found by an earlier feeler.
    int closestWall = -1;
    double closestDistance = std::numeric_limits<double>::max();
    eng::Vec2 closestPoint;
    eng::Vec2 force;
    for (const eng::Vec2& feeler : comp->getFeelers()) {
        for (std::size_t i = 0; i < walls.size(); ++i) {
            double distance = 0.0;
            eng::Vec2 point;
            if (LineIntersection2D(position, feeler, walls[i]->getA(), walls[i]->getB(), distance,
                                   point) &&
                distance < closestDistance) {
                closestDistance = distance;
                closestWall = static_cast<int>(i);
                closestPoint = point;
            }
        }
        if (closestWall >= 0) {
            // The push along the wall's normal is the feeler length plus the part of the feeler
            // beyond the crossing: a length of 40 with 10 points past the wall gives 50 times the
            // normal. Pushes of several feelers add up.
            const eng::Vec2 overshoot = feeler - closestPoint;
            force += walls[static_cast<std::size_t>(closestWall)]->getN() * length *
                     (overshoot.length() / length + 1.0f);
        }
    }
    return force;
}

}  // namespace steering
