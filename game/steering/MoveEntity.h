#pragma once

// The game's steering agent, bound to one sprite. The world steers it with updateCalculate
// and moves it with updateObjectWithVeloc every frame; on top of the library's agent it can
// pause after each waypoint and stop and go on a timer.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/steering/DelayComponent.h"
#include "game/steering/Object.h"

class MoveEntity : public steering::Object {
  public:
    // The sprite is not owned; it owns the agent (see SpriteBinding).
    static MoveEntity* create(steering::SpriteBinding* sprite);
    using steering::Object::init;
    bool init(steering::SpriteBinding* sprite);

    DelayComponent* getDelayComp() const { return delayComp_.get(); }
    // Seconds of standing still after the followed path moves on to another waypoint.
    float getDelayWhenChangePath() const { return delayWhenChangePath_; }
    void setDelayWhenChangePath(float seconds) { delayWhenChangePath_ = seconds; }
    // Whether that pause also drops the agent's speed to zero.
    bool getResetVelocWhenChangePath() const { return resetVelocWhenChangePath_; }
    void setResetVelocWhenChangePath(bool reset) { resetVelocWhenChangePath_ = reset; }

    // Steers and accelerates (the force acts as an acceleration, without mass); returns
    // whether the agent is moving faster than 0.5 units per second. Moves nothing.
    bool updateCalculate(float dt);
    // Moves the sprite, and through it the agent, by v * dt unless the stop-and-go timer
    // holds the agent.
    void updateObjectWithVeloc(eng::Vec2 v, float dt);

    void setVeloc(eng::Vec2 v, bool updateHeading);
    // Leaves heading and side at (0, 0).
    void resetVeloc() { setVeloc(eng::Vec2::ZERO, true); }
    // Bounces back off what the agent ran into, scaled by factor.
    void reverseVelocByHitObject(float factor);

  private:
    MoveEntity() = default;

    eng::RefPtr<DelayComponent> delayComp_;
    float delayWhenChangePath_ = 0.0f;
    bool resetVelocWhenChangePath_ = false;
    float delayTimer_ = 0.0f;
};
