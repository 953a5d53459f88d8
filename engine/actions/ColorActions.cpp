/*
 * Each action reads the node's opacity or colour when it starts and blends from there, so the
 * result depends on progress alone and not on earlier updates.
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
std::uint8_t mix(int from, int to, float t) {
    // Worked in int and float so that the end may lie outside a byte: from 200 to 300, t = 0.5
    // gives 250 and t = 1 gives 300, clamped to 255.
    const float v = static_cast<float>(from) + static_cast<float>(to - from) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(mix(from_, to_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    target_->setColor({mix(from_.r, from_.r + dr_, t), mix(from_.g, from_.g + dg_, t),
                       mix(from_.b, from_.b + db_, t)});
}

}  // namespace eng
