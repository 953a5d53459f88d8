#pragma once

// What a steering agent needs from the picture it drives. Actors implement it and own their
// agent; the agent only points back, so an actor clears the binding (setSprite(nullptr))
// before it lets go of its agent.

#include "engine/base/Geometry.h"

namespace steering {

class SpriteBinding {
  public:
    virtual ~SpriteBinding() = default;

    virtual eng::Vec2 getSpritePosition() const = 0;
    // An actor also moves its agent here, keeping the two in step.
    virtual void setSpritePosition(const eng::Vec2& position) = 0;
    // Degrees, clockwise.
    virtual void setSpriteRotation(float degrees) = 0;
};

// Stand-in picture of an agent that no actor drives: it only remembers where it was put.
class FreeSprite final : public SpriteBinding {
  public:
    eng::Vec2 getSpritePosition() const override { return position_; }
    void setSpritePosition(const eng::Vec2& position) override { position_ = position; }
    void setSpriteRotation(float degrees) override { rotation_ = degrees; }
    float getSpriteRotation() const { return rotation_; }

  private:
    eng::Vec2 position_;
    float rotation_ = 0.0f;
};

}  // namespace steering
