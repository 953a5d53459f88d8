/*
 * Turns the behaviours switched on for an agent into one steering force. Each behaviour's formula
 * comes from Calculator, nearly all results are scaled by a weight, and the sum is cut to the
 * agent's maximum force at the end. Because the cut comes last, no behaviour has priority through
 * its place in the order. The result is also kept in the component.
 */
#include "game/steering/Component.h"

#include "game/steering/Calculator.h"
#include "game/steering/Object.h"
#include "game/steering/World.h"

namespace steering {

// The new component is autoreleased, so a caller that wants to keep it must retain it.
Component* Component::create() {
    auto* component = new Component();
    component->init();
    component->autorelease();
    return component;
}

// A path is there from the start because followPath uses it without a null check.
Component::Component() : path_(Path::create()) {}

eng::Vec2 Component::calculate() {
    // Cleared first, so that a component without an agent yields zero and not the force of an
    // earlier call.
    steeringForce_ = eng::Vec2::ZERO;
    if (!object_)
        return steeringForce_;
    Object& agent = *object_;
    eng::Vec2 sum;
    // Behaviours without what they act on (no world, no neighbours, no target agent) add
    // nothing.
    if (const World* world = agent.getWorld()) {
        if (isOn(BehaviorWallAvoidance))
            sum += Calculator::wallAvoidance(agent, world->getWalls()) * wallAvoidanceWeight_;
        if (isOn(BehaviorObstacleAvoidance))
            sum += Calculator::obstacleAvoidance(agent, world->getObstacles()) *
                   obstacleAvoidanceWeight_;
    }
    if (const auto* neighbors = agent.getNeighborObjects()) {
        if (isOn(BehaviorSeparation))
            sum += Calculator::separation(agent, *neighbors) * separationWeight_;
        if (isOn(BehaviorAlignment))
            sum += Calculator::alignment(agent, *neighbors) * alignmentWeight_;
        if (isOn(BehaviorCohesion))
            sum += Calculator::cohesion(agent, *neighbors) * cohesionWeight_;
    }
    if (isOn(BehaviorFlee))
        sum += Calculator::flee(agent, agent.getTargetPosition()) * fleeWeight_;
    if (isOn(BehaviorArrive))
        sum +=
            Calculator::arrive(agent, agent.getTargetPosition(), DecelerationSlow) * arriveWeight_;
    if (isOn(BehaviorSeek))
        sum += Calculator::seek(agent, agent.getTargetPosition()) * seekWeight_;
    // Each calculation moves the wander angle on, so an extra call in the same frame changes the
    // agent's course.
    if (isOn(BehaviorWander))
        sum += Calculator::wander(agent) * wanderWeight_;
    if (targetAgent1_) {
        if (isOn(BehaviorPursuit))
            sum += Calculator::pursuit(agent, *targetAgent1_) * pursuitWeight_;
        if (isOn(BehaviorOffsetPursuit))
            sum += Calculator::offsetPursuit(agent, *targetAgent1_, pursuitOffset_) *
                   offsetPursuitWeight_;
        if (isOn(BehaviorEvade))
            sum += Calculator::evade(agent, *targetAgent1_) * evadeWeight_;
    }
    // Path following has no weight and enters the sum at full strength.
    if (isOn(BehaviorFollowPath))
        sum += Calculator::followPath(agent);

    // Shortens the sum but keeps its direction: a length of 250 under a limit of 100 becomes 100.
    if (sum.length() > agent.getMaxForce())
        sum = sum.getNormalized() * agent.getMaxForce();
    steeringForce_ = sum;
    return steeringForce_;
}

}  // namespace steering
