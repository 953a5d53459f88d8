// Names and value types: every layer, tile property, group, group property, object and
// object property is judged against the vocabulary the world reads maps with.

#include <set>
#include <string>
#include <utility>

#include "MapModelCheck.h"
#include "MapNamesCheck.h"
#include "game/actors/PropFactory.h"
#include "game/world/MapVocabulary.h"

namespace stagecheck {

namespace vocab = map_vocabulary;

namespace {

// The result completes the "it must be ..." part of a bad-value message, so it has to read on from
// those words: Integer gives "it must be a whole number".
const char* typeName(vocab::PropertyType type) {
    switch (type) {
        case vocab::PropertyType::Flag:
            return "\"true\" or \"false\"";
        case vocab::PropertyType::Integer:
            return "a whole number";
        case vocab::PropertyType::Real:
            return "a number";
        case vocab::PropertyType::Text:
            return "text";
    }
    // Reached when `type` holds something outside the four cases; the function must still return a
    // string then.
    return "text";
}

// Switches on the type the value was read as, then compares it with the type the rule asks for.
// Numbers may widen but not narrow: an integer 3 fits Real, while a float 3.5 does not fit
// Integer. Text accepts booleans and numbers too, and value types without a case are refused even
// for Text.
bool valueFits(vocab::PropertyType type, const eng::Value& value) {
    using VT = eng::Value::Type;
    switch (value.getType()) {
        case VT::Bool:
            return type == vocab::PropertyType::Flag || type == vocab::PropertyType::Text;
        case VT::Int:
            // An integer fits each rule but a flag, so 1 does not stand in for "true".
            return type != vocab::PropertyType::Flag;
        case VT::Float:
        case VT::Double:
            return type == vocab::PropertyType::Real || type == vocab::PropertyType::Text;
        // A string can still spell out a number or a flag, so the vocabulary judges its content
        // against the rule's type.
        case VT::String:
            return vocab::isValidValue(type, value.asString());
        default:
            return false;
    }
}

// Judges each property of `properties` against `rules`.
void checkProperties(const eng::TmxPropertyTable& properties,
                     std::span<const vocab::PropertyRule> rules, const std::string& place,
                     const std::string& object, std::optional<Cell> cell, Reporter& report) {
    // Shared by the tile, layer, group and object checks, which differ in the `rules` they pass.
    // An empty list is valid and makes each property an unknown one.
    for (const auto& [name, value] : properties) {
        const vocab::PropertyRule* rule = vocab::findProperty(rules, name);
        if (!rule) {
            report.error("unknown-property", place, object, cell,
                         "property " + quoted(name) + " means nothing here");
            // With no rule there is no type to compare the value with, and `rule` is null, so the
            // type check below must be skipped.
            continue;
        }
        if (!valueFits(rule->type, value))
            report.error("bad-value", place, object, cell,
                         "property " + quoted(name) + " is " + quoted(value.asString()) +
                             ", it must be " + typeName(rule->type));
    }
}

std::string objectLabel(const eng::TmxObject& object) {
    return "object " + quoted(object.name) + " (id " + std::to_string(object.id) + ")";
}

// Judges one terrain cell by its tile's "img", "left" and "right". It runs for each cell that uses
// the tile, so a bad prop name painted in three cells gives three errors, each with its own cell.
void checkTerrainTile(const std::string& layer, const eng::TmxPropertyTable& properties, Cell cell,
                      Reporter& report) {
    const std::string place = layerPlace(layer);
    // Returning nullopt keeps a missing property apart from one that is present but empty; the
    // first is skipped, the second is judged.
    auto text = [&properties](const char* name) -> std::optional<std::string> {
        auto it = properties.find(name);
        if (it == properties.end())
            return std::nullopt;
        return it->second.asString();
    };
    const std::optional<std::string> img = text("img");
    if (!img) {
        report.warning("no-prop-name", place, "", cell,
                       "a terrain tile without \"img\" places nothing");
        return;
    }
    const std::string object = "prop " + quoted(*img);
    // The locker frame is accepted by its own name, without asking PropFactory, and it is the one
    // "img" whose sides are judged further down.
    const bool locker = *img == vocab::kLockerFrame;
    if (!locker && PropFactory::classifyPropName(*img).type == TerrainSprite::TypeUnknown)
        report.error("unknown-prop", place, object, cell,
                     "no prop has this name; the world skips the cell");
    for (const char* side : {"left", "right"}) {
        const std::optional<std::string> value = text(side);
        if (!value)
            continue;
        if (!locker) {
            report.warning("ignored-property", place, object, cell,
                           std::string("\"") + side + "\" only means something on " +
                               std::string(vocab::kLockerFrame));
            continue;
        }
        if (!vocab::isKnownLockerSide(*value))
            report.warning("unknown-locker-side", place, object, cell,
                           std::string("\"") + side + "\" = " + quoted(*value) +
                               " is not none, mob, enemy_1, enemy_2, key or empty: a plain locker");
        // The second argument tells lockerSide which half is being read. checkKeys makes the same
        // call when it adds up the keys the exit needs, so the two have to agree on what counts as
        // a key side.
        if (vocab::lockerSide(*value, std::string(side) == "left") == vocab::LockerSide::Key)
            report.error("key-locker", place, object, cell,
                         std::string("the ") + side +
                             " locker holds a key that nothing ever hands over: it raises the "
                             "keys the exit needs, so the stage cannot be cleared");
    }
}

// Runs two kinds of check in one pass. Those that depend on the layer's role, terrain or room, are
// made in each filled cell; those on the tile itself are made once per layer, because the rules
// come from the layer's name.
void checkTileLayer(const eng::TmxMap& map, const eng::TmxLayer& layer, Reporter& report) {
    const std::span<const vocab::PropertyRule> rules = vocab::tileProperties(layer.name);
    const bool terrain = layer.name == vocab::kTerrainLayer;
    const bool room = layer.name == vocab::kRoomLayer;
    // One tile is used in many cells: its own faults are told once, at its first cell.
    std::set<std::uint32_t> judged;
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const eng::TmxCell tile = layer.cellAt(column, row);
            // In the TMX format gid 0 marks an empty cell, so there is no tile to look up.
            if (tile.gid == 0)
                continue;
            const Cell cell{column, row};
            const eng::TmxPropertyTable* properties = map.getPropertiesForGid(tile.gid);
            if (terrain && properties)
                checkTerrainTile(layer.name, *properties, cell, report);
            if (room && properties) {
                auto img = properties->find("img");
                if (img != properties->end() && img->second.asString() != vocab::kClosedRoomDoor &&
                    img->second.asString() != vocab::kOpenRoomDoor)
                    report.error("unknown-room-tile", layerPlace(layer.name),
                                 "tile " + quoted(img->second.asString()), cell,
                                 "a room tile's \"img\" must be main_door_1 or main_door_2; "
                                 "the cell is left neither dark nor a door");
            }
            // Must stay below the terrain and room checks: a tile seen before leaves the loop
            // here, and those checks have to see its later cells too.
            if (!judged.insert(tile.gid).second)
                continue;
            if (properties)
                checkProperties(*properties, rules, layerPlace(layer.name),
                                "tile " + std::to_string(tile.gid), cell, report);
            const eng::TmxTileset* set = map.getTilesetForGid(tile.gid);
            // A gid counts across all tilesets of the map, while getTile takes the number within
            // one set. With firstGid 101, gid 105 becomes tile 4.
            const eng::TmxTile* described = set ? set->getTile(tile.gid - set->firstGid) : nullptr;
            if (described && !described->className.empty())
                report.warning("unknown-class", layerPlace(layer.name),
                               "tile " + std::to_string(tile.gid), cell,
                               "class " + quoted(described->className) +
                                   " means nothing to the "
                                   "world");
        }
    }
}

// Walks the layers in map order. A layer outside the vocabulary gets one warning and its tiles are
// left alone, since there are no rules to hold them against.
void checkLayers(const eng::TmxMap& map, Reporter& report) {
    std::set<std::string> seen;
    for (const eng::TmxLayer& layer : map.layers) {
        const auto known = vocab::tileLayers();
        const bool listed = std::find(known.begin(), known.end(), layer.name) != known.end();
        if (!listed) {
            report.warning("unknown-layer", layerPlace(layer.name), "", std::nullopt,
                           "the world does not read this layer; it is drawn as part of the map");
            continue;
        }
        // The insert comes first in the condition, so the name is recorded whatever the second
        // test says. Room layers may repeat without a warning. A duplicate of another layer is
        // warned about and its tiles are still checked below.
        if (!seen.insert(layer.name).second && layer.name != vocab::kRoomLayer)
            report.warning("duplicate-layer", layerPlace(layer.name), "", std::nullopt,
                           "only the first layer of this name is read");
        if (layer.name == vocab::kThunderLayer)
            checkProperties(layer.properties, vocab::thunderLayerProperties(),
                            layerPlace(layer.name), "", std::nullopt, report);
        else if (!layer.properties.empty())
            checkProperties(layer.properties, {}, layerPlace(layer.name), "", std::nullopt, report);
        checkTileLayer(map, layer, report);
    }
}

// Judges one object of a group whose `kind` is already known. Findings point at the cell under the
// centre of the object's rectangle, not at its corner.
void checkObject(const eng::TmxMap& map, const eng::TmxObjectGroup& group, vocab::GroupKind kind,
                 const eng::TmxObject& object, Reporter& report) {
    const std::string place = groupPlace(group.name);
    const std::string label = objectLabel(object);
    const Cell cell = cellAt(map, object.rect.getMidX(), object.rect.getMidY());
    if (!vocab::isKnownObject(kind, object.name)) {
        report.error("unknown-object", place, label, cell,
                     "no object of this name means anything in this group");
        // An object with an unknown name gets this one error; its class and properties are not
        // looked at.
        return;
    }
    if (!object.className.empty())
        report.warning("unknown-class", place, label, cell,
                       "class " + quoted(object.className) + " means nothing to the world");
    const bool sensor =
        object.name == vocab::kSensorObject || object.name == vocab::kSubSensorObject;
    // Static because the span below points at this rule instead of holding a copy. Sensors and
    // sub-sensors may carry this single property, other objects none.
    static constexpr vocab::PropertyRule kCustom{vocab::kCustomProperty, vocab::PropertyType::Text};
    checkProperties(object.properties,
                    sensor ? std::span<const vocab::PropertyRule>(&kCustom, 1)
                           : std::span<const vocab::PropertyRule>(),
                    place, label, cell, report);
    if (!sensor)
        return;
    auto custom = object.properties.find(std::string(vocab::kCustomProperty));
    // A sensor without "custom" passes. This tests the text against the sensor kinds, whereas
    // checkProperties above tested just the value type.
    if (custom != object.properties.end() && !vocab::isSensorCustom(custom->second.asString()))
        report.error("unknown-sensor-kind", place, label, cell,
                     "\"custom\" = " + quoted(custom->second.asString()) +
                         " is no sensor kind (names are case-sensitive); it reads as normal");
}

}  // namespace

// Layers come first, then groups, and findings are added in that order.
void checkNames(const eng::TmxMap& map, Reporter& report) {
    checkLayers(map, report);
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        const vocab::GroupKind kind = vocab::groupKind(group.name);
        if (kind == vocab::GroupKind::Unknown) {
            report.error("unknown-group", groupPlace(group.name), "", std::nullopt,
                         "no group of this name means anything; the world ignores it");
            // The kind picks both the property rules and the valid object names, so nothing inside
            // an unknown group can be judged.
            continue;
        }
        checkProperties(group.properties, vocab::groupProperties(kind), groupPlace(group.name), "",
                        std::nullopt, report);
        for (const eng::TmxObject& object : group.objects)
            checkObject(map, group, kind, object, report);
    }
}

}  // namespace stagecheck
