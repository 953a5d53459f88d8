/*
 * Turns a claimed finger or the shared VirtualInput stick into a thumb offset, a velocity and an
 * angle. The finger has precedence: while it is held, update leaves the thumb alone. Both routes
 * end in moveThumb, which sets all three results.
 */
#include "engine/joystick/Joystick.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/VirtualInput.h"

namespace eng {

bool Joystick::init() {
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchLifted(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchLifted(t); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
    return true;
}

void Joystick::onEnter() {
    Node::onEnter();
    // Ahead of ordinary updates, so readers of the velocity see this frame's stick.
    scheduleUpdateWithPriority(-1);
}

void Joystick::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    listener_->setEnabled(enabled);
    // A disabled listener gets no more callbacks, so the finger's lift would not arrive to free
    // the stick.
    if (!enabled && touchActive_)
        release();
}

bool Joystick::onTouchBegan(Touch* touch) {
    // A second finger is refused, so it goes on to the listeners behind.
    if (!touchEnabled_ || touchActive_)
        return false;
    const Vec2 offset = convertToNodeSpace(touch->getLocation());
    if (offset.lengthSquared() > radius_ * radius_)
        return false;
    touchActive_ = true;
    driver_ = touch;
    stickDriven_ = false;
    moveThumb(offset);
    return true;
}

void Joystick::onTouchMoved(Touch* touch) {
    if (touchActive_ && touch == driver_.get())
        moveThumb(convertToNodeSpace(touch->getLocation()));
}

void Joystick::onTouchLifted(Touch* touch) {
    // A finger let go by switching touches off stays claimed by the listener: its lift must
    // not release a finger that took the stick since.
    if (touch == driver_.get())
        release();
}

void Joystick::release() {
    touchActive_ = false;
    driver_.reset();
    // Without auto-centre the thumb and its velocity stay as the finger left them.
    if (autoCenter_)
        moveThumb(Vec2::ZERO);
}

void Joystick::update(float dt) {
    Node::update(dt);
    if (touchActive_)
        return;
    const Vec2 stick = VirtualInput::shared().stick;
    if (!stick.isZero()) {
        stickDriven_ = true;
        moveThumb(stick * radius_);
    } else if (stickDriven_) {
        // Done once, on the first update after the stick returns to zero.
        stickDriven_ = false;
        if (autoCenter_)
            moveThumb(Vec2::ZERO);
    }
}

void Joystick::moveThumb(Vec2 offset) {
    const float length = offset.length();
    // With radius 50, an offset of (60, 80) has length 100 and becomes (30, 40), giving velocity
    // (0.6, 0.8).
    if (length > radius_)
        offset = length > 0.0f ? offset * (radius_ / length) : Vec2::ZERO;
    if (isDPad_ && directions_ > 0 && !offset.isZero()) {
        // With 4 directions a sector is 90 degrees, so 50 degrees rounds to one sector, 90. The
        // length is kept.
        const float sector = 2.0f * kPi / static_cast<float>(directions_);
        const float angle = std::round(offset.getAngle() / sector) * sector;
        offset = Vec2{std::cos(angle), std::sin(angle)} * offset.length();
    }
    stick_ = offset;
    const float reach = offset.length();
    // The thumb still shows its offset here, and degrees_ keeps the last direction.
    if (radius_ <= 0.0f || reach == 0.0f || (deadRadius_ > 0.0f && reach < deadRadius_)) {
        velocity_ = Vec2::ZERO;
    } else {
        velocity_ = offset / radius_;
        degrees_ = radiansToDegrees(offset.getAngle());
    }
}

}  // namespace eng
