/*
 * Sets up an unfired trigger of the normal kind; a radius of 30 is stored as 900.
 */
#include "game/actors/Sensor.h"

Sensor* Sensor::create(const eng::Vec2& center, float range) {
    return eng::createAndInit<Sensor>(center, range);
}

bool Sensor::init(const eng::Vec2& center, float range) {
    center_ = center;
    rangeSQ_ = range * range;
    activated_ = false;
    type_ = SensorNormal;
    return true;
}
