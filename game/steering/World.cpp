/*
 * Creates autoreleased worlds and adds agents here, where Object is a complete type.
 */
#include "game/steering/World.h"

#include "game/steering/Object.h"

namespace steering {

World* World::create() {
    auto* world = new World();
    world->init();
    world->autorelease();
    return world;
}

void World::addObject(Object* object) {
    objects_.emplace_back(object);
}

}  // namespace steering
