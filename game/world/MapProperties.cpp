#include "game/world/MapProperties.h"

namespace map_properties {

const eng::Value* find(const eng::ValueMap* map, const std::string& name) {
    if (!map)
        return nullptr;
    auto it = map->find(name);
    return it == map->end() ? nullptr : &it->second;
}

bool has(const eng::ValueMap* map, const std::string& name) {
    return find(map, name) != nullptr;
}

bool isTrue(const eng::ValueMap* map, const std::string& name) {
    const eng::Value* value = find(map, name);
    return value && value->asString() == "true";
}

std::string getString(const eng::ValueMap* map, const std::string& name,
                      const std::string& fallback) {
    const eng::Value* value = find(map, name);
    return value ? value->asString() : fallback;
}

int getInt(const eng::ValueMap* map, const std::string& name, int fallback) {
    const eng::Value* value = find(map, name);
    return value ? value->asInt() : fallback;
}

float getFloat(const eng::ValueMap* map, const std::string& name, float fallback) {
    const eng::Value* value = find(map, name);
    return value ? value->asFloat() : fallback;
}

}  // namespace map_properties
