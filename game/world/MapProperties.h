#pragma once

// Reading the typed texts of map properties: booleans are the exact text "true", numbers
// are read from the property's text, and an absent property gives the caller's default.
// Each reads a map element's property table or a value map alike.

#include <string>
#include <string_view>

#include "engine/base/Value.h"
#include "engine/resources/TmxPropertyTable.h"

namespace map_properties {

// Null when absent (or when the map itself is null).
const eng::Value* find(const eng::TmxPropertyTable* map, std::string_view name);
const eng::Value* find(const eng::ValueMap* map, std::string_view name);

bool has(const eng::TmxPropertyTable* map, std::string_view name);
bool has(const eng::ValueMap* map, std::string_view name);
// Exactly "true"; "True" and "1" are false.
bool isTrue(const eng::TmxPropertyTable* map, std::string_view name);
bool isTrue(const eng::ValueMap* map, std::string_view name);
std::string getString(const eng::TmxPropertyTable* map, std::string_view name,
                      const std::string& fallback = {});
std::string getString(const eng::ValueMap* map, std::string_view name,
                      const std::string& fallback = {});
int getInt(const eng::TmxPropertyTable* map, std::string_view name, int fallback);
int getInt(const eng::ValueMap* map, std::string_view name, int fallback);
float getFloat(const eng::TmxPropertyTable* map, std::string_view name, float fallback);
float getFloat(const eng::ValueMap* map, std::string_view name, float fallback);

}  // namespace map_properties
