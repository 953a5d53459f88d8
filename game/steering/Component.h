#pragma once

// An agent's behaviour switches and parameters, combined into one steering force per step:
// a weighted sum of the behaviours switched on, follow-path unweighted, truncated at the
// agent's maxForce.

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/steering/Path.h"

namespace steering {

class Object;

class Component : public eng::Ref {
  public:
    // Bits of flags. Interpose, hide and flock have weights but no bit.
    enum BehaviorType : int {
        BehaviorNone = 0,
        BehaviorSeek = 0x2,
        BehaviorFlee = 0x4,
        BehaviorArrive = 0x8,
        BehaviorWander = 0x10,
        BehaviorCohesion = 0x20,
        BehaviorSeparation = 0x40,
        BehaviorAlignment = 0x80,
        BehaviorObstacleAvoidance = 0x100,
        BehaviorWallAvoidance = 0x200,
        BehaviorFollowPath = 0x400,
        BehaviorPursuit = 0x800,
        BehaviorEvade = 0x1000,
        BehaviorOffsetPursuit = 0x10000,
    };

    static Component* create();
    bool init() { return true; }

    // Also stored as steeringForce. Following a path may advance its current waypoint.
    virtual eng::Vec2 calculate();

    int getFlags() const { return flags_; }
    void setFlags(int flags) { flags_ = flags; }
    bool isOn(int behaviors) const { return (flags_ & behaviors) == behaviors; }
    void turnOn(int behaviors) { flags_ |= behaviors; }
    void turnOff(int behaviors) { flags_ &= ~behaviors; }
    void turnFollowPathOff() { turnOff(BehaviorFollowPath); }

    eng::Vec2 getSteeringForce() const { return steeringForce_; }
    // The agent this component steers; not owned (the agent owns the component).
    Object* getObject() const { return object_; }
    void setObject(Object* object) { object_ = object; }

    float getWanderRadius() const { return wanderRadius_; }
    void setWanderRadius(float r) { wanderRadius_ = r; }
    float getWanderDistance() const { return wanderDistance_; }
    void setWanderDistance(float d) { wanderDistance_ = d; }
    // Radians; wander moves it a little every step.
    float getWanderAngle() const { return wanderAngle_; }
    void setWanderAngle(float radians) { wanderAngle_ = radians; }
    float getWanderAngleChange() const { return wanderAngleChange_; }
    void setWanderAngleChange(float radians) { wanderAngleChange_ = radians; }

    // Not owned. Agent 1 is pursued, evaded or followed, and left out of the neighbour
    // behaviours; agent 2 is the second end of interpose.
    Object* getTargetAgent1() const { return targetAgent1_; }
    void setTargetAgent1(Object* agent) { targetAgent1_ = agent; }
    Object* getTargetAgent2() const { return targetAgent2_; }
    void setTargetAgent2(Object* agent) { targetAgent2_ = agent; }
    // In the leader's local space.
    eng::Vec2 getPursuitOffset() const { return pursuitOffset_; }
    void setPursuitOffset(eng::Vec2 offset) { pursuitOffset_ = offset; }

    // Filled by Calculator::createFeelers.
    std::array<eng::Vec2, 3>& getFeelers() { return feelers_; }
    float getWallDetectionFeelerLength() const { return wallDetectionFeelerLength_; }
    void setWallDetectionFeelerLength(float length) { wallDetectionFeelerLength_ = length; }

    Path* getPath() const { return path_.get(); }
    // Squared distance at which a waypoint counts as reached.
    float getWaypointSeekDistSq() const { return waypointSeekDistSq_; }
    void setWaypointSeekDistSq(float distSq) { waypointSeekDistSq_ = distSq; }
    // Arrive brakes inside this distance.
    float getSlowRadius() const { return slowRadius_; }
    void setSlowRadius(float radius) { slowRadius_ = radius; }

    float getSeekWeight() const { return seekWeight_; }
    void setSeekWeight(float w) { seekWeight_ = w; }
    float getFleeWeight() const { return fleeWeight_; }
    void setFleeWeight(float w) { fleeWeight_ = w; }
    float getArriveWeight() const { return arriveWeight_; }
    void setArriveWeight(float w) { arriveWeight_ = w; }
    float getWanderWeight() const { return wanderWeight_; }
    void setWanderWeight(float w) { wanderWeight_ = w; }
    float getCohensionWeight() const { return cohesionWeight_; }
    void setCohensionWeight(float w) { cohesionWeight_ = w; }
    float getSeparationWeight() const { return separationWeight_; }
    void setSeparationWeight(float w) { separationWeight_ = w; }
    float getAlignmentWeight() const { return alignmentWeight_; }
    void setAlignmentWeight(float w) { alignmentWeight_ = w; }
    float getObstacleAvoidanceWeight() const { return obstacleAvoidanceWeight_; }
    void setObstacleAvoidanceWeight(float w) { obstacleAvoidanceWeight_ = w; }
    float getWallAvoidanceWeight() const { return wallAvoidanceWeight_; }
    void setWallAvoidanceWeight(float w) { wallAvoidanceWeight_ = w; }
    // Kept for completeness: calculate adds the follow-path force unweighted.
    float getFollowPathWeight() const { return followPathWeight_; }
    void setFollowPathWeight(float w) { followPathWeight_ = w; }
    float getPursuitWeight() const { return pursuitWeight_; }
    void setPursuitWeight(float w) { pursuitWeight_ = w; }
    float getEvadeWeight() const { return evadeWeight_; }
    void setEvadeWeight(float w) { evadeWeight_ = w; }
    float getInterposeWeight() const { return interposeWeight_; }
    void setInterposeWeight(float w) { interposeWeight_ = w; }
    float getHideWeight() const { return hideWeight_; }
    void setHideWeight(float w) { hideWeight_ = w; }
    float getFlockWeight() const { return flockWeight_; }
    void setFlockWeight(float w) { flockWeight_ = w; }
    float getOffsetPursuitWeight() const { return offsetPursuitWeight_; }
    void setOffsetPursuitWeight(float w) { offsetPursuitWeight_ = w; }

  private:
    Component();

    int flags_ = BehaviorNone;
    eng::Vec2 steeringForce_;
    Object* object_ = nullptr;
    float wanderRadius_ = 1.2f;
    float wanderDistance_ = 2.0f;
    float wanderAngle_ = 0.0f;
    float wanderAngleChange_ = 0.7853982f;
    Object* targetAgent1_ = nullptr;
    Object* targetAgent2_ = nullptr;
    eng::Vec2 pursuitOffset_;
    std::array<eng::Vec2, 3> feelers_{};
    float wallDetectionFeelerLength_ = 100.0f;
    eng::RefPtr<Path> path_;
    float waypointSeekDistSq_ = 100.0f;
    float slowRadius_ = 100.0f;

    float seekWeight_ = 1.0f;
    float fleeWeight_ = 1.0f;
    float arriveWeight_ = 1.0f;
    float wanderWeight_ = 1.0f;
    float cohesionWeight_ = 1.0f;
    float separationWeight_ = 1.0f;
    float alignmentWeight_ = 1.0f;
    float obstacleAvoidanceWeight_ = 1.0f;
    float wallAvoidanceWeight_ = 1.0f;
    float followPathWeight_ = 1.0f;
    float pursuitWeight_ = 1.0f;
    float evadeWeight_ = 1.0f;
    float interposeWeight_ = 1.0f;
    float hideWeight_ = 1.0f;
    float flockWeight_ = 1.0f;
    float offsetPursuitWeight_ = 1.0f;
};

}  // namespace steering
