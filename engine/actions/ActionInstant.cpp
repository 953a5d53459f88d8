/*
 * Applies each instant action's change to its target node, ignoring the progress value.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

void Show::update(float) {
    target_->setVisible(true);
}

void Hide::update(float) {
    target_->setVisible(false);
}

void ToggleVisibility::update(float) {
    target_->setVisible(!target_->isVisible());
}

void RemoveSelf::update(float) {
    target_->removeFromParentAndCleanup(cleanup_);
}

void FlipX::update(float) {
    // The cast gives null for a node that is not a Sprite, and the action then does nothing.
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setFlippedX(flipped_);
}

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setFlippedY(flipped_);
}

void Place::update(float) {
    target_->setPosition(position_);
}

}  // namespace eng
