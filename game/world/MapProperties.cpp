/*
 * Answers typed questions about map properties for two kinds of container. The public overloads
 * come in pairs that forward to one template per type, and the template calls the find overload
 * matching its pointer. Null maps and absent names both end as a null value there, so the fallback
 * is decided in a single place.
 */
#include "game/world/MapProperties.h"

namespace map_properties {

namespace {

template <class Map>
bool isTrueIn(const Map* map, std::string_view name) {
    // The overload is chosen by the type of Map; both are declared in the header, so they can be
    // used before their definitions below.
    const eng::Value* value = find(map, name);
    return value && value->asString() == "true";
}

template <class Map>
std::string getStringIn(const Map* map, std::string_view name, const std::string& fallback) {
    const eng::Value* value = find(map, name);
    return value ? value->asString() : fallback;
}

template <class Map>
int getIntIn(const Map* map, std::string_view name, int fallback) {
    const eng::Value* value = find(map, name);
    // The fallback covers absence alone: a property that is present yields whatever asInt makes of
    // it.
    return value ? value->asInt() : fallback;
}

template <class Map>
float getFloatIn(const Map* map, std::string_view name, float fallback) {
    const eng::Value* value = find(map, name);
    return value ? value->asFloat() : fallback;
}

}  // namespace

const eng::Value* find(const eng::TmxPropertyTable* map, std::string_view name) {
    return map ? map->findValue(name) : nullptr;
}

// The result points into the map's own entry, so it must not be used after that entry is erased or
// the map is destroyed.
const eng::Value* find(const eng::ValueMap* map, std::string_view name) {
    if (!map)
        return nullptr;
    auto it = map->find(std::string(name));
    return it == map->end() ? nullptr : &it->second;
}

bool has(const eng::TmxPropertyTable* map, std::string_view name) {
    // Presence is what counts: a property with an empty text is still there.
    return find(map, name) != nullptr;
}

bool has(const eng::ValueMap* map, std::string_view name) {
    return find(map, name) != nullptr;
}

bool isTrue(const eng::TmxPropertyTable* map, std::string_view name) {
    return isTrueIn(map, name);
}

bool isTrue(const eng::ValueMap* map, std::string_view name) {
    return isTrueIn(map, name);
}

std::string getString(const eng::TmxPropertyTable* map, std::string_view name,
                      const std::string& fallback) {
    return getStringIn(map, name, fallback);
}

std::string getString(const eng::ValueMap* map, std::string_view name,
                      const std::string& fallback) {
    return getStringIn(map, name, fallback);
}

int getInt(const eng::TmxPropertyTable* map, std::string_view name, int fallback) {
    return getIntIn(map, name, fallback);
}

int getInt(const eng::ValueMap* map, std::string_view name, int fallback) {
    return getIntIn(map, name, fallback);
}

float getFloat(const eng::TmxPropertyTable* map, std::string_view name, float fallback) {
    return getFloatIn(map, name, fallback);
}

float getFloat(const eng::ValueMap* map, std::string_view name, float fallback) {
    return getFloatIn(map, name, fallback);
}

}  // namespace map_properties
