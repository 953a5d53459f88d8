/*
 * Keeps a background, a thumb and a joystick as children, stacked in that order. Each setter swaps
 * its child, passes half a picture's width to the joystick as a radius, and repositions at once; a
 * scheduled callback then repeats the positioning. The three may be set in any order or cleared
 * with null, since each setter checks for the others.
 */
#include "engine/joystick/JoystickSkinnedBase.h"

namespace eng {

namespace {
constexpr int kBackgroundZ = 0;
constexpr int kThumbZ = 1;
constexpr int kJoystickZ = 2;
}  // namespace

bool JoystickSkinnedBase::init() {
    if (!Layer::init())
        return false;
    // A timer rather than update(): subclasses override update() for their own work.
    schedule([this](float) { updatePositions(); }, "eng.joystick.skin");
    return true;
}

void JoystickSkinnedBase::swapChild(Node* old, Node* replacement, int z) {
    // Setting the current child again leaves it attached, though the calling setter still goes on
    // to refresh the radius and positions.
    if (old == replacement)
        return;
    if (old)
        removeChild(old, true);
    if (replacement)
        addChild(replacement, z);
}

void JoystickSkinnedBase::setBackgroundSprite(Sprite* sprite) {
    swapChild(background_, sprite, kBackgroundZ);
    background_ = sprite;
    if (background_ && joystick_)
        joystick_->setJoystickRadius(background_->getBoundingBox().size.width / 2.0f);
    updatePositions();
}

void JoystickSkinnedBase::setThumbSprite(Sprite* sprite) {
    swapChild(thumb_, sprite, kThumbZ);
    thumb_ = sprite;
    if (thumb_ && joystick_)
        joystick_->setThumbRadius(thumb_->getBoundingBox().size.width / 2.0f);
    updatePositions();
}

void JoystickSkinnedBase::setJoystick(Joystick* joystick) {
    swapChild(joystick_, joystick, kJoystickZ);
    joystick_ = joystick;
    if (joystick_) {
        if (background_)
            joystick_->setJoystickRadius(background_->getBoundingBox().size.width / 2.0f);
        if (thumb_)
            joystick_->setThumbRadius(thumb_->getBoundingBox().size.width / 2.0f);
    }
    updatePositions();
}

void JoystickSkinnedBase::updatePositions() {
    if (!joystick_)
        return;
    const Vec2 centre = joystick_->getPosition();
    if (background_)
        background_->setPosition(centre);
    // The stick position is an offset: centre (100, 80) with stick (10, -5) puts the thumb at
    // (110, 75).
    if (thumb_)
        thumb_->setPosition(centre + joystick_->getStickPosition());
}

}  // namespace eng
