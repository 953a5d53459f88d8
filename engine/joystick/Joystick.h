#pragma once

// The virtual thumb-stick. The node's position is the stick's centre. A touch that starts
// within the radius is claimed (and swallowed) and drives the thumb until it is lifted; the
// thumb offset is clamped to the radius and the velocity is offset / radius, so its length is
// at most 1. Inside the dead radius the velocity is zero. With auto-centre on, lifting the
// finger puts the thumb back in the middle. While no finger drives it, the keyboard or
// controller stick of VirtualInput pushes the thumb instead: stick (1, 0) is the thumb at the
// rim to the right.

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace eng {

class Joystick : public Node {
  public:
    static Joystick* create() { return createAndInit<Joystick>(); }
    bool init() override;

    float getJoystickRadius() const { return radius_; }
    void setJoystickRadius(float radius) { radius_ = radius < 0.0f ? 0.0f : radius; }
    float getThumbRadius() const { return thumbRadius_; }
    void setThumbRadius(float radius) { thumbRadius_ = radius; }
    // A dead radius above zero turns the dead zone on.
    float getDeadRadius() const { return deadRadius_; }
    void setDeadRadius(float radius) { deadRadius_ = radius < 0.0f ? 0.0f : radius; }
    bool getAutoCenter() const { return autoCenter_; }
    void setAutoCenter(bool on) { autoCenter_ = on; }
    // A pad snaps the direction to `directions` evenly spaced ones (4 or 8 usually).
    bool getIsDPad() const { return isDPad_; }
    void setIsDPad(bool on) { isDPad_ = on; }
    int getNumberOfDirections() const { return directions_; }
    void setNumberOfDirections(int n) { directions_ = n; }

    // The thumb's offset from the centre, in points.
    Vec2 getStickPosition() const { return stick_; }
    Vec2 getVelocity() const { return velocity_; }
    // Direction of the thumb in degrees, counter-clockwise from +x.
    float getDegrees() const { return degrees_; }
    // A finger is driving the thumb.
    bool isActive() const { return touchActive_; }

    // Off: the stick ignores touches (a finger driving it is released).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Reads VirtualInput while no finger drives the thumb.
    void update(float dt) override;
    void onEnter() override;

  private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchLifted(Touch* touch);
    void release();
    void moveThumb(Vec2 offset);

    float radius_ = 0.0f;
    float thumbRadius_ = 0.0f;
    float deadRadius_ = 0.0f;
    bool autoCenter_ = true;
    bool isDPad_ = false;
    int directions_ = 4;

    Vec2 stick_;
    Vec2 velocity_;
    float degrees_ = 0.0f;
    bool touchActive_ = false;
    RefPtr<Touch> driver_;      // the finger driving the thumb
    bool stickDriven_ = false;  // the thumb was last pushed by VirtualInput
    bool touchEnabled_ = true;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng
