#pragma once

// Reading the typed texts of map properties: booleans are the exact text "true", numbers
// are read from the property's text, and an absent property gives the caller's default.

#include <string>

#include "engine/base/Value.h"

namespace map_properties {

// Null when absent (or when the map itself is null).
const eng::Value* find(const eng::ValueMap* map, const std::string& name);
bool has(const eng::ValueMap* map, const std::string& name);
// Exactly "true"; "True" and "1" are false.
bool isTrue(const eng::ValueMap* map, const std::string& name);
std::string getString(const eng::ValueMap* map, const std::string& name,
                      const std::string& fallback = {});
int getInt(const eng::ValueMap* map, const std::string& name, int fallback);
float getFloat(const eng::ValueMap* map, const std::string& name, float fallback);

}  // namespace map_properties
