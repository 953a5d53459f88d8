#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Nothing else moved the node: the difference is exactly zero, and the last step lands
    // exactly on start + delta.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // start + (end - start) rounds off the end for large coordinates. Eased progress may pass
    // 1 on the way; only the finishing step is exactly 1.
    target_->setPosition(t == 1.0f ? end_ : start_ + delta_ * t);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t == 1.0f)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    diff_ = std::fmod(diff_, 360.0f);
    if (diff_ > 180.0f)
        diff_ -= 360.0f;
    if (diff_ < -180.0f)
        diff_ += 360.0f;
}

void RotateTo::update(float t) {
    // The turn is the short way round, but the angle it ends on is the one asked for.
    target_->setRotation(t == 1.0f ? end_ : start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

}  // namespace eng
