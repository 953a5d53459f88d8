#pragma once

// A steering agent: a small vehicle with a velocity capped by maxSpeed, a heading, and a
// component that turns its behaviour flags into a steering force.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/RefPtr.h"
#include "game/steering/Obstacle.h"

namespace steering {

class Component;
class World;

class Object : public Obstacle {
  public:
    static Object* create();
    // Sizes collisionRadius from the placeholder picture "triangle.png"; always true.
    bool init() override;

    Component* getComp() const { return comp_.get(); }
    // Not owned.
    World* getWorld() const { return world_; }
    void setWorld(World* world) { world_ = world; }

    eng::Vec2 getVelocity() const { return velocity_; }
    float getMaxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float speed) { maxSpeed_ = speed; }
    float getMaxForce() const { return maxForce_; }
    void setMaxForce(float force) { maxForce_ = force; }
    // Unit vector along the velocity, (0, 0) before the agent first moves.
    eng::Vec2 getHeading() const { return heading_; }
    eng::Vec2 getSide() const { return side_; }
    // Target of seek, flee and arrive.
    eng::Vec2 getTargetPosition() const { return targetPosition_; }
    void setTargetPosition(eng::Vec2 target) { targetPosition_ = target; }
    // Evade ignores a pursuer farther away than the pursuer's threat range.
    float getThreatRange() const { return threatRange_; }
    void setThreatRange(float range) { threatRange_ = range; }

    const std::vector<eng::RefPtr<Obstacle>>& getNeighborObstacles() const {
        return neighborObstacles_;
    }
    void setNeighborObstacles(const std::vector<eng::RefPtr<Obstacle>>& obstacles);
    // Neighbours of separation, alignment and cohesion; may include this agent. Not owned:
    // the caller keeps the list and its agents alive while it is set.
    const std::vector<Object*>* getNeighborObjects() const { return neighborObjects_; }
    void setNeighborObjects(const std::vector<Object*>* objects) { neighborObjects_ = objects; }

    // Local-to-world transforms of points and of directions, as of the last updateMatrix
    // (the identity before it). Built when asked for: every agent updates its frame every
    // frame, but only offset pursuit reads it.
    eng::Mat4 getToWorldTransformPosition() const;
    eng::Mat4 getToWorldTransformVector() const;

    // The library's own integrator: steer, accelerate, move the agent and its sprite.
    virtual void update(float dt);
    // Takes heading, side and position as the local frame of the transforms.
    void updateMatrix() {
        frameHeading_ = heading_;
        frameSide_ = side_;
        framePosition_ = getPosition();
    }

  protected:
    Object();
    ~Object() override;

    // For the game's agent, which sets its velocity in its own ways.
    eng::Vec2 velocity_;
    eng::Vec2 heading_;
    eng::Vec2 side_;
    // velocity_ shortened to maxSpeed when at least that long.
    void capVelocity();

  private:
    eng::RefPtr<Component> comp_;
    World* world_ = nullptr;
    float maxSpeed_ = 50.0f;
    float maxForce_ = 20.0f;
    eng::Vec2 targetPosition_;
    float threatRange_ = 2147483648.0f;
    std::vector<eng::RefPtr<Obstacle>> neighborObstacles_;
    const std::vector<Object*>* neighborObjects_ = nullptr;
    // The frame of the last updateMatrix; axes x and y of the identity before it.
    eng::Vec2 frameHeading_{1, 0};
    eng::Vec2 frameSide_{0, 1};
    eng::Vec2 framePosition_;
    FreeSprite placeholder_;
};

}  // namespace steering
