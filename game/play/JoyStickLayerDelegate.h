#pragma once

// Receives the joystick's velocity every frame: length at most 1, zero when released.

#include "engine/base/Geometry.h"

class JoyStickLayerDelegate {
  public:
    virtual void changeVelocity(const eng::Vec2&) {}

  protected:
    ~JoyStickLayerDelegate() = default;
};
