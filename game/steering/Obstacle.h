#pragma once

// Anything the avoidance behaviours steer around, and the base of every agent.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/steering/SpriteBinding.h"

namespace steering {

class ColiableObject {
  public:
    virtual ~ColiableObject() = default;
    virtual float getCollisionRadius() const { return collisionRadius_; }
    virtual void setCollisionRadius(float radius) { collisionRadius_ = radius; }

  private:
    float collisionRadius_ = 0.0f;
};

class Obstacle : public eng::Ref, public ColiableObject {
  public:
    static Obstacle* create();
    virtual bool init() { return true; }

    // In the coordinates of the world's map layer.
    virtual eng::Vec2 getPosition() const { return position_; }
    virtual void setPosition(const eng::Vec2& position) { position_ = position; }
    // Degrees, clockwise, as drawn.
    virtual float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    // Not owned: the picture owns its agent, not the other way round.
    virtual SpriteBinding* getSprite() const { return sprite_; }
    virtual void setSprite(SpriteBinding* sprite) { sprite_ = sprite; }

  protected:
    Obstacle() = default;

  private:
    eng::Vec2 position_;
    float rotation_ = 0.0f;
    SpriteBinding* sprite_ = nullptr;
};

}  // namespace steering
