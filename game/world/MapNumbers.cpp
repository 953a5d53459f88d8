/*
 * Walks a parsed map from the outside in, through its own properties, then tilesets with their
 * tiles, layers, and object groups with their objects, and stops at the first bad number. Results
 * travel as strings: empty means clean, and a non-empty one is handed straight up to the caller.
 * Owners are passed down as callables, so a name is put together just when a message needs it. The
 * tile list last found clean is remembered per thread, which lets a later map that shares it skip
 * the scan.
 */
#include "game/world/MapNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace map_numbers {

namespace {

// What is wrong with the number, or empty.
std::string fault(double v) {
    // NaN must be caught by its own test: comparisons with it are false, so it would slip through
    // the magnitude check below.
    if (std::isnan(v))
        return "is not a number";
    if (std::isinf(v))
        return "is infinite";
    // The limit itself passes and the sign is ignored: -2500000 gives "is -2.5e+06, beyond 1e+06".
    if (std::fabs(v) > kMaxMagnitude) {
        char text[64];
        std::snprintf(text, sizeof text, "is %g, beyond %g", v, kMaxMagnitude);
        return text;
    }
    return {};
}

// The number a text reads as when all of it is one ("12", " 2.5", "nan", "1e999").
std::optional<double> numberInText(const std::string& text) {
    const char* start = text.c_str();
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0')
        return std::nullopt;
    // Most texts are names: a number (or "nan", "inf") cannot begin with their letter, and
    // strtod took long to say so.
    const char c = *start;
    // This is a cheap filter, not a verdict: "north" gets through on its "n", and strtod then
    // turns it down.
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'i' || c == 'I' ||
          c == 'n' || c == 'N'))
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    // Nothing was converted, as for "-" or "north", so the text is not a number.
    if (end == start)
        return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing blanks are allowed but nothing else, so "12 px" stays plain text. "1e999" does
    // count as a number: strtod returns infinity, which fault() then reports.
    return *end == '\0' ? std::optional<double>(v) : std::nullopt;
}

// Nested maps are not looked into here; checkProperties descends into them before it calls this.
std::string checkValue(const eng::Value& value) {
    switch (value.getType()) {
        case eng::Value::Type::Int:
        case eng::Value::Type::Float:
        case eng::Value::Type::Double:
            return fault(value.asDouble());
        case eng::Value::Type::String:
            if (auto v = numberInText(value.asString()))
                return fault(*v);
            return {};
        default:
            return {};
    }
}

// The owner is named only for a fault: building its name for every clean tile and object
// was most of the check's cost.
template <class Properties, class Owner>
std::string checkProperties(const Properties& properties, const Owner& owner) {
    for (const auto& [name, value] : properties) {
        if (value.getType() == eng::Value::Type::Map) {
            // The owner is passed on unchanged, so a fault deep inside nested maps is reported
            // with the outer owner and the innermost property's name.
            if (std::string bad = checkProperties(value.asValueMap(), owner); !bad.empty())
                return bad;
            continue;
        }
        if (std::string why = checkValue(value); !why.empty())
            return owner() + ": property \"" + name + "\" " + why;
    }
    return {};
}

// Wraps a fixed text as an owner callable. The closure holds the string itself, so it stays valid
// after the argument is gone.
auto named(std::string text) {
    return [text = std::move(text)] { return text; };
}

// Checks the rectangle and rotation first, then the points, then the properties; with several
// faults, that order decides which one is reported.
std::string checkObject(const eng::TmxObject& object, const std::string& group) {
    auto owner = [&] {
        return "object \"" + object.name + "\" (id " + std::to_string(object.id) + ") in group \"" +
               group + "\"";
    };
    const struct {
        const char* name;
        float value;
    } fields[] = {{"x", object.rect.origin.x},
                  {"y", object.rect.origin.y},
                  {"width", object.rect.size.width},
                  {"height", object.rect.size.height},
                  {"rotation", object.rotation}};
    for (const auto& field : fields)
        if (std::string why = fault(field.value); !why.empty())
            return owner() + ": " + field.name + " " + why;
    for (const eng::Vec2& point : object.points)
        for (const float coordinate : {point.x, point.y})
            if (std::string why = fault(coordinate); !why.empty())
                return owner() + ": a point " + why;
    return checkProperties(object.properties, owner);
}

}  // namespace

std::string findBadNumber(const eng::TmxMap& map) {
    if (std::string bad = checkProperties(map.properties, named("the map")); !bad.empty())
        return bad;
    for (const eng::TmxTileset& tileset : map.tilesets) {
        auto owner = [&] { return "tileset \"" + tileset.name + "\""; };
        if (std::string bad = checkProperties(tileset.properties, owner); !bad.empty())
            return bad;
        // A kept tileset's tiles never change: once found clean, the next map sharing them
        // (a retry, the next stage) needs no second look.
        thread_local eng::TmxTileList lastCleanTiles;
        // Tiles alone are skipped here; the tileset's own properties were already checked above,
        // whether or not its tiles are shared.
        if (!tileset.tiles.empty() && tileset.tiles.sharesTilesWith(lastCleanTiles))
            continue;
        for (const eng::TmxTile& tile : tileset.tiles)
            if (std::string bad = checkProperties(
                    tile.properties,
                    [&] { return "tile " + std::to_string(tile.id) + " of " + owner(); });
                !bad.empty())
                return bad;
        // Reached after the whole list has passed, so a list with a fault is not remembered and is
        // scanned again next time.
        lastCleanTiles = tileset.tiles;
    }
    for (const eng::TmxLayer& layer : map.layers)
        if (std::string bad =
                checkProperties(layer.properties, [&] { return "layer \"" + layer.name + "\""; });
            !bad.empty())
            return bad;
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        if (std::string bad =
                checkProperties(group.properties, [&] { return "group \"" + group.name + "\""; });
            !bad.empty())
            return bad;
        for (const eng::TmxObject& object : group.objects)
            if (std::string bad = checkObject(object, group.name); !bad.empty())
                return bad;
    }
    return {};
}

}  // namespace map_numbers
