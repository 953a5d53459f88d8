#include "game/collision/CollisionManager.h"

CollisionManager* CollisionManager::getInstance() {
    // Deliberately leaked: masks stay valid until the process ends, even during static
    // destruction of other singletons.
    static CollisionManager* instance = nullptr;
    if (!instance) {
        instance = new CollisionManager();
        instance->init();
    }
    return instance;
}

bool CollisionManager::init() {
    // The pictures match the mouth's three frames at half size.
    static const struct {
        const char* name;
        const char* file;
    } kMasks[] = {
        {"mouth3", "main_mouth_3 copy.png"},
        {"mouth2", "main_mouth_2 copy.png"},
        {"mouth1", "main_mouth_1 copy.png"},
    };
    for (const auto& mask : kMasks) collisionArray_[mask.name] = CollisionData::create(mask.file);
    return true;
}

CollisionData* CollisionManager::getCollisionData(const std::string& name) const {
    auto it = collisionArray_.find(name);
    return it == collisionArray_.end() ? nullptr : it->second.get();
}
