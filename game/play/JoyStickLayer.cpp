/*
 * Sets up a skinned analogue stick and, after each base update, passes its velocity to the
 * delegate. Touch switching goes straight to the stick, and without a stick or a delegate the
 * calls do nothing.
 */
#include "game/play/JoyStickLayer.h"

#include "engine/scene/Sprite.h"

bool JoyStickLayer::init() {
    // Clears the delegate, so setDelegate has to come after create().
    delegate_ = nullptr;
    if (!eng::JoystickSkinnedBase::init())
        return false;
    eng::Joystick* stick = eng::Joystick::create();
    // No dead zone, no D-pad mode and no fixed directions: small pushes and every angle reach the
    // delegate as they are.
    stick->setDeadRadius(0.0f);
    stick->setIsDPad(false);
    stick->setNumberOfDirections(0);
    // A missing picture leaves that part unskinned; the stick then has no radius to touch.
    setBackgroundSprite(eng::Sprite::create(kBackgroundFile));
    setThumbSprite(eng::Sprite::create(kThumbFile));
    setJoystick(stick);
    stick->setAutoCenter(true);
    setCascadeOpacityEnabled(true);
    scheduleUpdate();
    return true;
}

// A missing sprite adds nothing. A background 128 wide with a thumb 64 wide gives 128 + 32 = 160,
// the room needed when the thumb's centre reaches the edge.
eng::Size JoyStickLayer::getJoyStickSize() const {
    eng::Size size;
    if (getBackgroundSprite())
        size = getBackgroundSprite()->getContentSize();
    if (getThumbSprite())
        size = size + getThumbSprite()->getContentSize() * 0.5f;
    return size;
}

void JoyStickLayer::setTouchEnabled(bool enabled) {
    if (getJoystick())
        getJoystick()->setTouchEnabled(enabled);
}

bool JoyStickLayer::isTouchEnabled() const {
    return getJoystick() && getJoystick()->isTouchEnabled();
}

void JoyStickLayer::update(float dt) {
    eng::JoystickSkinnedBase::update(dt);
    if (getJoystick() && delegate_)
        delegate_->changeVelocity(getJoystick()->getVelocity());
}
