#pragma once

// The on-screen joystick of a stage attempt, skinned with the two "sneaky" pictures. Every
// frame it hands the stick's velocity to its delegate, the game layer.

#include "engine/base/Geometry.h"
#include "engine/joystick/JoystickSkinnedBase.h"
#include "game/play/JoyStickLayerDelegate.h"

class JoyStickLayer : public eng::JoystickSkinnedBase {
  public:
    static constexpr const char* kBackgroundFile = "sneaky/sneaky_joystick_back.png";
    static constexpr const char* kThumbFile = "sneaky/sneaky_joystick_thumb.png";

    static JoyStickLayer* create() { return eng::createAndInit<JoyStickLayer>(); }
    bool init() override;

    // Not owned.
    virtual JoyStickLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(JoyStickLayerDelegate* delegate) { delegate_ = delegate; }

    // The background's content size plus half the thumb's, component by component.
    eng::Size getJoyStickSize() const;
    // The stick's own touch handling; the layer itself takes no touches.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;

    void update(float dt) override;

  private:
    JoyStickLayerDelegate* delegate_ = nullptr;
};
