#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    target_->setPosition(start_ + delta_ * t);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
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
    target_->setRotation(start_ + diff_ * t);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

}  // namespace eng
