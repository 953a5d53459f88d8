/*
 * Keeps a sprite and its steering agent at one position, and lets the agent's velocity decay each
 * frame while dynamic physics is on.
 */
#include "game/actors/MoveableSprite.h"

#include <cmath>
#include <limits>

#include "game/steering/Component.h"
#include "game/steering/Path.h"

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr float kDampingPerFrame = 0.98f;

}  // namespace

MoveableSprite::MoveableSprite() : entity_(MoveEntity::create(this)) {
    schedule([this](float dt) { updateDynamicPhycis(dt); }, "updateDynamicPhycis");
}

MoveableSprite::~MoveableSprite() {
    // The agent is reference-counted and can outlive the sprite, so its pointer back is cleared.
    entity_->setSprite(nullptr);
}

void MoveableSprite::setPosition(const eng::Vec2& p) {
    entity_->setPosition(p);
    CollisableSprite::setPosition(p);
}

void MoveableSprite::updateDynamicPhycis(float /*dt*/) {
    if (!dymamicPhysics_)
        return;
    eng::Vec2 v = entity_->getVelocity();
    // A component within epsilon of zero is left alone. Otherwise 10 becomes 9.8, then 9.604.
    if (std::fabs(v.x) > kEpsilon)
        entity_->setVeloc({kDampingPerFrame * v.x, v.y}, true);
    // Read again so that the y step writes back the damped x, not the old one.
    v = entity_->getVelocity();
    if (std::fabs(v.y) > kEpsilon)
        entity_->setVeloc({v.x, kDampingPerFrame * v.y}, true);
}

void MoveableSprite::applyForce(const eng::Vec2& f) {
    if (dymamicPhysics_)
        entity_->setVeloc(entity_->getVelocity() + f, true);
}

void MoveableSprite::setPath(const std::vector<eng::Vec2>& points) {
    entity_->getComp()->getPath()->setPath(points);
}

void MoveableSprite::resetPath() {
    entity_->getComp()->getPath()->restart();
}
