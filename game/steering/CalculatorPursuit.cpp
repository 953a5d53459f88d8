// Behaviours that steer towards or away from one point or one other agent.

#include <cstdint>
#include <limits>

#include "engine/base/Random.h"
#include "game/steering/Calculator.h"
#include "game/steering/Component.h"
#include "game/steering/Object.h"
#include "game/steering/Path.h"

namespace steering {

// The force is the change of velocity needed to head for the target at full speed, so an agent
// already doing that gets zero.
eng::Vec2 Calculator::seek(const Object& agent, eng::Vec2 target) {
    const eng::Vec2 desired = (target - agent.getPosition()).getNormalized() * agent.getMaxSpeed();
    return desired - agent.getVelocity();
}

// The mirror of seek: the wanted velocity points from the target to the agent, at full speed and
// whatever the distance.
eng::Vec2 Calculator::flee(const Object& agent, eng::Vec2 target) {
    const eng::Vec2 desired = (agent.getPosition() - target).getNormalized() * agent.getMaxSpeed();
    return desired - agent.getVelocity();
}

eng::Vec2 Calculator::arrive(const Object& agent, eng::Vec2 target, Deceleration deceleration) {
    const eng::Vec2 toTarget = target - agent.getPosition();
    const float distance = toTarget.length();
    const eng::Vec2 direction = toTarget.getNormalized();
    const float slowRadius = agent.getComp()->getSlowRadius();
    if (distance > slowRadius)
        return direction * agent.getMaxSpeed();
    // Inside the radius the wanted speed shrinks in step with the distance. With a slow radius of
    // 100, a distance of 50 and a maximum speed of 120 it is 60; an agent still closing in at 120
    // gets -60 times the deceleration, so a larger enum value brakes harder.
    const eng::Vec2 desired = direction * (distance / slowRadius) * agent.getMaxSpeed();
    return (desired - agent.getVelocity()) * static_cast<float>(deceleration);
}

eng::Vec2 Calculator::wander(const Object& agent) {
    Component* comp = agent.getComp();
    // 31 random bits scaled into [0, 1).
    const std::uint32_t bits = eng::Random::shared().next() >> 1;
    const float r = static_cast<float>(static_cast<double>(bits) / 2147483648.0);
    // The angle is stored in the component and each call adds to it, so the direction drifts
    // instead of jumping. With r at 0.75 the step is half of the wander angle change.
    comp->setWanderAngle(comp->getWanderAngle() + (2.0f * r - 1.0f) * comp->getWanderAngleChange());
    // The target lies on a circle whose centre is the wander distance ahead along the velocity.
    // The result is the offset from the agent to that point, and the current velocity is not
    // subtracted as in seek.
    const eng::Vec2 ahead = agent.getVelocity().getNormalized() * comp->getWanderDistance();
    const eng::Vec2 onCircle =
        (eng::Vec2(0.0f, -1.0f) * comp->getWanderRadius()).rotateByAngle(comp->getWanderAngle());
    return ahead + onCircle;
}

eng::Vec2 Calculator::pursuit(const Object& agent, const Object& evader) {
    const eng::Vec2 toEvader = evader.getPosition() - agent.getPosition();
    const float relativeHeading = agent.getHeading().dot(evader.getHeading());
    // The evader must lie in front, and a dot product under -0.95 means headings within about 18
    // degrees of exactly opposite.
    if (toEvader.dot(agent.getHeading()) > 0.0f && relativeHeading < -0.95f)
        return seek(agent, evader.getPosition());
    // The time to predict grows with the gap and shrinks with the two speeds: 200 points apart at
    // 150 and 50 gives one second of the evader's movement.
    const float lookAhead =
        toEvader.length() / (agent.getMaxSpeed() + evader.getVelocity().length());
    return seek(agent, evader.getPosition() + evader.getVelocity() * lookAhead);
}

eng::Vec2 Calculator::offsetPursuit(const Object& agent, const Object& leader, eng::Vec2 offset) {
    // The offset is given in the leader's own space, so the place to hold turns with the leader.
    const eng::Vec2 worldOffset = leader.getToWorldTransformPosition().transformPoint(offset);
    const eng::Vec2 toOffset = worldOffset - agent.getPosition();
    const float lookAhead =
        toOffset.length() / (agent.getMaxSpeed() + leader.getVelocity().length());
    // Arrive is used rather than seek so that the agent slows down as it reaches its place.
    return arrive(agent, worldOffset + leader.getVelocity() * lookAhead, DecelerationSlow);
}

eng::Vec2 Calculator::evade(const Object& agent, const Object& pursuer) {
    const eng::Vec2 toPursuer = pursuer.getPosition() - agent.getPosition();
    const float threat = pursuer.getThreatRange();
    // A pursuer outside its own threat range is ignored. Squares are compared, which spares a
    // square root.
    if (toPursuer.lengthSquared() > threat * threat)
        return eng::Vec2::ZERO;
    const float lookAhead =
        toPursuer.length() / (agent.getMaxSpeed() + pursuer.getVelocity().length());
    return flee(agent, pursuer.getPosition() + pursuer.getVelocity() * lookAhead);
}

eng::Vec2 Calculator::followPath(const Object& agent) {
    const Component* comp = agent.getComp();
    Path* path = comp->getPath();
    // An empty path has no last waypoint, so this must come before back() below.
    if (path->getWaypoints().empty())
        return eng::Vec2::ZERO;
    if (const eng::Vec2* current = path->getCurrentWaypoint()) {
        if (agent.getPosition().distanceSquared(*current) < comp->getWaypointSeekDistSq())
            path->setNextWaypoint();
    }
    // The waypoint is fetched again because the step above may have moved it on. Null here means
    // that no current waypoint is left, and the agent then brakes towards the last one.
    if (const eng::Vec2* current = path->getCurrentWaypoint())
        return seek(agent, *current);
    return arrive(agent, path->getWaypoints().back(), DecelerationSlow);
}

eng::Vec2 Calculator::interpose(const Object& agent, const Object& agentA, const Object& agentB) {
    const eng::Vec2 midPoint = (agentA.getPosition() + agentB.getPosition()) * 0.5f;
    // Both agents are projected ahead by the time this one needs to reach their present midpoint
    // at full speed: 100 points at speed 50 looks two seconds ahead.
    const float timeToMid = agent.getPosition().distance(midPoint) / agent.getMaxSpeed();
    const eng::Vec2 futureA = agentA.getPosition() + agentA.getVelocity() * timeToMid;
    const eng::Vec2 futureB = agentB.getPosition() + agentB.getVelocity() * timeToMid;
    return arrive(agent, (futureA + futureB) * 0.5f, DecelerationSlow);
}

eng::Vec2 Calculator::getHidingPosition(eng::Vec2 obstaclePosition, float obstacleRadius,
                                        eng::Vec2 hunterPosition) {
    constexpr float kDistanceFromBoundary = 30.0f;
    // The spot lies on the line from the hunter through the obstacle's centre, 30 points past the
    // far edge. A hunter at (0, 0) and an obstacle of radius 20 at (100, 0) give (150, 0).
    const eng::Vec2 away = (obstaclePosition - hunterPosition).getNormalized();
    return away * (obstacleRadius + kDistanceFromBoundary) + obstaclePosition;
}

eng::Vec2 Calculator::hide(const Object& agent, const Object& hunter, const Obstacles& obstacles) {
    float bestDistSq = std::numeric_limits<float>::max();
    bool found = false;
    eng::Vec2 spot;
    for (const auto& obstacle : obstacles) {
        const eng::Vec2 candidate = getHidingPosition(
            obstacle->getPosition(), obstacle->getCollisionRadius(), hunter.getPosition());
        const float distSq = candidate.distanceSquared(agent.getPosition());
        // The spot nearest to the agent wins, without regard to how near the hunter is.
        if (distSq < bestDistSq) {
            bestDistSq = distSq;
            spot = candidate;
            found = true;
        }
    }
    // Without an obstacle to hide behind, the agent runs from the hunter instead.
    if (!found)
        return evade(agent, hunter);
    return arrive(agent, spot, DecelerationSlow);
}

bool Calculator::accumulateForce(const Object& agent, eng::Vec2& runningTotal,
                                 eng::Vec2 forceToAdd) {
    const float remaining = agent.getMaxForce() - runningTotal.length();
    if (remaining <= 0.0f)
        return false;
    // A force that does not fit is shortened but keeps its direction: with a limit of 100, a total
    // of length 80 and a force of 30, only 20 is added. The call still returns true then; false
    // comes only when the limit was already reached.
    if (remaining > forceToAdd.length())
        runningTotal += forceToAdd;
    else
        runningTotal += forceToAdd.getNormalized() * remaining;
    return true;
}

}  // namespace steering
