/*
 * Steers and moves an agent by itself: update turns the component's force into velocity, caps it,
 * derives heading and side, then moves agent and sprite. updateMatrix keeps a copy of heading,
 * side and position. The two transform getters build their matrices from that copy, so they do not
 * follow later changes until it is called again.
 */
#include "game/steering/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/TextureCache.h"
#include "game/steering/Component.h"

namespace steering {

namespace {

// Textures are in pixels at content scale 2; collision radii are in points.
constexpr float kPixelsPerPoint = 2.0f;

float placeholderRadius() {
    const eng::Texture* picture = eng::TextureCache::getInstance().addImage("triangle.png");
    if (!picture)
        return 0.0f;
    const int larger = std::max(picture->getPixelsWide(), picture->getPixelsHigh());
    // Halved twice, once to points and once to a radius: 64 x 48 pixels give 16.
    return static_cast<float>(larger) / kPixelsPerPoint * 0.5f;
}

}  // namespace

Object* Object::create() {
    auto* object = new Object();
    object->init();
    object->autorelease();
    return object;
}

Object::Object() : comp_(Component::create()) {
    comp_->setObject(this);
}

Object::~Object() = default;

bool Object::init() {
    setSprite(&placeholder_);
    setCollisionRadius(placeholderRadius());
    return true;
}

void Object::setNeighborObstacles(const std::vector<eng::RefPtr<Obstacle>>& obstacles) {
    if (&obstacles != &neighborObstacles_)
        neighborObstacles_ = obstacles;
}

void Object::capVelocity() {
    // With maxSpeed 50, (60, 80) of length 100 becomes (30, 40).
    if (velocity_.length() >= maxSpeed_)
        velocity_ = velocity_.getNormalized() * maxSpeed_;
}

eng::Mat4 Object::getToWorldTransformVector() const {
    eng::Mat4 vector;
    vector.setColumn(0, {frameHeading_.x, frameHeading_.y, 0.0f, 0.0f});
    vector.setColumn(1, {frameSide_.x, frameSide_.y, 0.0f, 0.0f});
    return vector;
}

eng::Mat4 Object::getToWorldTransformPosition() const {
    // The translation times the direction transform: the same axes, moved to the position.
    eng::Mat4 position = getToWorldTransformVector();
    position.setColumn(3, {framePosition_.x, framePosition_.y, 0.0f, 1.0f});
    return position;
}

void Object::update(float dt) {
    const eng::Vec2 force = comp_->calculate();
    velocity_ += force * dt;
    capVelocity();
    heading_ = velocity_.getNormalized();
    side_ = heading_.perp();
    // At 1 unit per second or less the agent stays put, but velocity and heading are already
    // updated, so it can build up speed.
    if (velocity_.lengthSquared() > 1.0f) {
        // Runs before setPosition, so the frame holds the position this step starts from.
        updateMatrix();
        const eng::Vec2 position = getPosition() + velocity_ * dt;
        // atan2 counts counter-clockwise and rotation clockwise, hence the minus: velocity (0, 5)
        // gives -90.
        const float rotation = -eng::radiansToDegrees(std::atan2(velocity_.y, velocity_.x));
        setPosition(position);
        setRotation(rotation);
        if (SpriteBinding* sprite = getSprite()) {
            sprite->setSpritePosition(position);
            sprite->setSpriteRotation(rotation);
        }
    }
}

}  // namespace steering
