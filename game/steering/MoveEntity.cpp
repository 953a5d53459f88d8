/*
 * Splits a frame into steering and moving: updateCalculate turns the component's force into
 * velocity_, and updateObjectWithVeloc takes over the velocity it is handed and moves by it. Two
 * independent timers can hold the agent. delayTimer_ skips steering after a waypoint change, and
 * delayComp_ skips moving.
 */
#include "game/steering/MoveEntity.h"

#include <optional>

#include "game/steering/Component.h"

namespace {

// Returned by value, so before and after compare coordinates: moving on to a waypoint at the same
// spot is no change.
std::optional<eng::Vec2> currentWaypoint(const steering::Path& path) {
    const eng::Vec2* waypoint = path.getCurrentWaypoint();
    return waypoint ? std::optional<eng::Vec2>(*waypoint) : std::nullopt;
}

}  // namespace

MoveEntity* MoveEntity::create(steering::SpriteBinding* sprite) {
    auto* entity = new MoveEntity();
    if (!entity->init(sprite)) {
        delete entity;
        return nullptr;
    }
    entity->autorelease();
    return entity;
}

bool MoveEntity::init(steering::SpriteBinding* sprite) {
    // Has to come first: it binds the placeholder sprite, which setSprite then replaces.
    if (!steering::Object::init())
        return false;
    // The collision radius stays the placeholder picture's.
    setSprite(sprite);
    delayComp_ = DelayComponent::create();
    delayComp_->setEnabled(false);
    delayTimer_ = 0.0f;
    delayWhenChangePath_ = 0.0f;
    resetVelocWhenChangePath_ = false;
    return true;
}

bool MoveEntity::updateCalculate(float dt) {
    delayTimer_ -= dt;
    if (delayTimer_ > 0.0f)
        return false;

    steering::Component* comp = getComp();
    // A finished path has no current waypoint; reaching the end counts as a change too.
    const std::optional<eng::Vec2> before = currentWaypoint(*comp->getPath());
    const eng::Vec2 force = comp->calculate();
    const std::optional<eng::Vec2> after = currentWaypoint(*comp->getPath());
    if (comp->isOn(steering::Component::BehaviorFollowPath) && before != after &&
        delayWhenChangePath_ > 0.0f) {
        // Holds back steering from the next call on; this one still adds its force.
        delayTimer_ = delayWhenChangePath_;
        if (resetVelocWhenChangePath_)
            velocity_ = eng::Vec2::ZERO;
    }
    velocity_ += force * dt;
    capVelocity();
    return velocity_.lengthSquared() > 0.25f;
}

void MoveEntity::updateObjectWithVeloc(eng::Vec2 v, float dt) {
    // Advanced before the check, so a phase change takes effect in the same frame.
    delayComp_->update(dt);
    if (delayComp_->isEnabled() && delayComp_->getStatus() == DelayComponent::StatusDisabled)
        return;
    velocity_ = v;
    heading_ = v.getNormalized();
    // The perpendicular of v itself, not of the unit heading.
    side_ = v.perp();
    updateMatrix();
    const eng::Vec2 target = getPosition() + v * dt;
    // An actor moves its agent in setSpritePosition, so the position is set directly only without
    // a sprite.
    if (steering::SpriteBinding* sprite = getSprite())
        sprite->setSpritePosition(target);
    else
        setPosition(target);
}

void MoveEntity::setVeloc(eng::Vec2 v, bool updateHeading) {
    velocity_ = v;
    if (updateHeading) {
        heading_ = v.getNormalized();
        side_ = heading_.perp();
    }
}

void MoveEntity::reverseVelocByHitObject(float factor) {
    // Velocity (10, 0) with factor 0.5 becomes (-5, 0).
    velocity_ = -velocity_ * factor;
    heading_ = velocity_.getNormalized();
    side_ = heading_.perp();
}
