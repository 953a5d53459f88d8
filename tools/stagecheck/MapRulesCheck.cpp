// The rules a stage lives by: a player start and an exit, sensors that can fire and that aim
// at something, keys the player can actually hold, enemies the stage's script reacts to.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MapModelCheck.h"
#include "MapNamesCheck.h"
#include "ScriptTable.h"
#include "game/actors/PropFactory.h"
#include "game/actors/Sensor.h"
#include "game/world/MapVocabulary.h"

namespace stagecheck {

namespace vocab = map_vocabulary;

namespace {

// What the later checks need to know about one enemy group, gathered once by enemyGroups. The
// pointers lead into the map, which must outlive this struct; `start` and `sensor` are null when
// the group lacks that object.
struct EnemyGroupInfo {
    const eng::TmxObjectGroup* group = nullptr;
    int type = 0;
    bool hidden = false;
    const eng::TmxObject* start = nullptr;
    const eng::TmxObject* sensor = nullptr;
    int sensorKind = -1;  // -1: no sensor
};

// A missing property gives an empty string, so callers cannot tell it from an empty value.
std::string property(const eng::TmxPropertyTable& properties, const std::string& name) {
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second.asString();
}

// `fallback` covers just a missing property; one that is present is converted by asInt, whatever
// type it was read as.
int intProperty(const eng::TmxPropertyTable& properties, const std::string& name, int fallback) {
    auto it = properties.find(name);
    return it == properties.end() ? fallback : it->second.asInt();
}

// Gives -1 for a null object, so the result of getObject can be passed straight in. A sensor
// without "custom" is looked up with an empty string.
int sensorKind(const eng::TmxObject* object) {
    if (!object)
        return -1;
    return vocab::sensorKindForCustom(property(object->properties, "custom"));
}

// Kinds whose owner comes out when the sensor fires.
bool releasesItsOwner(int kind) {
    // checkScript uses this to decide whether a hidden group can come out at all. A kind added to
    // Sensor counts as not releasing until it is listed here.
    switch (kind) {
        case Sensor::SensorNormal:
        case Sensor::SensorHaveKey:
        case Sensor::SensorLock2:
        case Sensor::SensorKey:
        case Sensor::SensorLockDoor:
        case Sensor::SensorRoom:
        case Sensor::SensorFakeGoal:
            return true;
        default:
            return false;
    }
}

// One terrain cell with a prop name. `properties` points at the map's own table for the tile, so
// cells that use the same tile share it, and the map must stay alive.
struct PropCell {
    std::string name;
    const eng::TmxPropertyTable* properties = nullptr;
    Cell cell;
};

// Lists the terrain cells whose tile has an "img", row by row from the top. The list is per cell,
// not per tile: one key tile painted in two cells gives two entries, which is what checkKeys needs
// to count. Without a terrain layer it is empty.
std::vector<PropCell> terrainProps(const eng::TmxMap& map) {
    std::vector<PropCell> props;
    const eng::TmxLayer* terrain = map.getLayer(std::string(vocab::kTerrainLayer));
    if (!terrain)
        return props;
    for (int row = 0; row < terrain->height; ++row) {
        for (int column = 0; column < terrain->width; ++column) {
            const eng::TmxPropertyTable* properties =
                map.getPropertiesForGid(terrain->cellAt(column, row).gid);
            if (!properties || !properties->count("img"))
                continue;
            props.push_back({properties->at("img").asString(), properties, {column, row}});
        }
    }
    return props;
}

// Collects the enemy groups in map order and leaves out the other kinds. A group without "type"
// counts as type 0, and one is hidden only when "hide" reads exactly "true".
std::vector<EnemyGroupInfo> enemyGroups(const eng::TmxMap& map) {
    std::vector<EnemyGroupInfo> groups;
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        if (!vocab::isEnemyGroup(group.name))
            continue;
        EnemyGroupInfo info;
        info.group = &group;
        info.type = intProperty(group.properties, "type", 0);
        info.hidden = property(group.properties, "hide") == "true";
        info.start = group.getObject(std::string(vocab::kStartObject));
        info.sensor = group.getObject(std::string(vocab::kSensorObject));
        info.sensorKind = sensorKind(info.sensor);
        groups.push_back(info);
    }
    return groups;
}

// Three independent tests, so one map can get all three errors. A map without a terrain layer has
// an empty `props` and therefore also reports the missing exit.
void checkRequired(const eng::TmxMap& map, const std::vector<PropCell>& props, Reporter& report) {
    if (!map.getLayer(std::string(vocab::kFloorLayer)))
        report.error("no-floor", "", "", std::nullopt,
                     "the map has no \"floor\" layer: the world cannot be built");
    const eng::TmxObjectGroup* player = map.getObjectGroup(std::string(vocab::kPlayerGroup));
    if (!player || !player->getObject(std::string(vocab::kStartObject)))
        report.error("no-player-start", groupPlace(std::string(vocab::kPlayerGroup)), "",
                     std::nullopt,
                     "no \"player\" group with a \"start\" object: the player starts at the "
                     "map's lower-left corner");
    // The exit is recognised by the type PropFactory gives the name, not by comparing the name
    // itself.
    const bool exit = std::any_of(props.begin(), props.end(), [](const PropCell& p) {
        return PropFactory::classifyPropName(p.name).type == TerrainSprite::TypeGoal;
    });
    if (!exit)
        report.error("no-exit", layerPlace(std::string(vocab::kTerrainLayer)), "", std::nullopt,
                     "no exit door (a \"main_goal\" prop): the stage cannot be cleared");
}

// Compares the keys the exit asks for with those lying on the map. Keys in lockers raise the first
// number but not the second.
void checkKeys(const std::vector<PropCell>& props, Reporter& report) {
    int keyItems = 0;
    int keySides = 0;
    for (const PropCell& p : props) {
        if (PropFactory::classifyPropName(p.name).type == TerrainSprite::TypeItemKey)
            ++keyItems;
        if (p.name != vocab::kLockerFrame)
            continue;
        // Each half is counted by itself, so one locker can add two.
        for (const char* side : {"left", "right"}) {
            auto it = p.properties->find(side);
            if (it != p.properties->end() &&
                vocab::lockerSide(it->second.asString(), std::string(side) == "left") ==
                    vocab::LockerSide::Key)
                ++keySides;
        }
    }
    // One key item and one key side make 2 required against 1 available, which is an error. Two
    // key items and no key side make 2 against 2, which passes here and gets just the several-keys
    // warning below.
    const int required = keyItems + keySides;
    if (required > keyItems)
        report.error("keys-missing", layerPlace(std::string(vocab::kTerrainLayer)), "",
                     std::nullopt,
                     "the exit needs " + std::to_string(required) + " key(s) but the map holds " +
                         std::to_string(keyItems) + " the player can pick up");
    if (keyItems > 1)
        report.warning(
            "several-keys", layerPlace(std::string(vocab::kTerrainLayer)), "", std::nullopt,
            std::to_string(keyItems) + " keys: the player holds one at a time, so one key does");
}

// Looks at an enemy group's "sensor" and then its "sub_sensor". The kind decides the outcome: some
// kinds are warned about outright, some need the group's "start" object as their target, the rest
// pass.
void checkEnemySensors(const eng::TmxMap& map, const std::vector<EnemyGroupInfo>& groups,
                       Reporter& report) {
    for (const EnemyGroupInfo& g : groups) {
        const std::string place = groupPlace(g.group->name);
        // A group without a sensor leaves this loop here, so its sub-sensor is not looked at. The
        // "player_after" test needs exactly such groups and therefore has a loop of its own.
        if (!g.sensor)
            continue;
        const std::string label = "object \"sensor\" (id " + std::to_string(g.sensor->id) + ")";
        const Cell cell = cellAt(map, g.sensor->rect.getMidX(), g.sensor->rect.getMidY());
        // Turns the kind back into the text used in the map, so the message shows a word the map's
        // author can search for.
        const std::string custom(vocab::customForSensorKind(g.sensorKind));
        switch (g.sensorKind) {
            case Sensor::SensorLock1:
            case Sensor::SensorMirror1:
            case Sensor::SensorThunder:
            case Sensor::SensorCutInMob:
                report.warning("sensor-never-fires", place, label, cell,
                               "an enemy's \"" + custom +
                                   "\" sensor is never checked: its enemies never come out");
                break;
            case Sensor::SensorLock2:
            case Sensor::SensorLock3:
            case Sensor::SensorBed:
            case Sensor::SensorVisible:
                // Its target is found in the built world (WorldCheck.cpp).
                if (!g.start)
                    report.error("sensor-without-target", place, label, cell,
                                 "a \"" + custom +
                                     "\" sensor aims at the group's \"start\" object, and the "
                                     "group has none");
                break;
            default:
                break;
        }
        const eng::TmxObject* sub = g.group->getObject(std::string(vocab::kSubSensorObject));
        // The kind is -1 when there is no sub-sensor, which differs from both accepted kinds; the
        // null test on `sub` keeps that case from being reported.
        const int subKind = sensorKind(sub);
        if (sub && subKind != Sensor::SensorNormal && subKind != Sensor::SensorHaveKey)
            report.warning("sensor-never-fires", place,
                           "object \"sub_sensor\" (id " + std::to_string(sub->id) + ")",
                           cellAt(map, sub->rect.getMidX(), sub->rect.getMidY()),
                           "a sub-sensor fires only as normal or \"have_key\"");
    }
    for (const EnemyGroupInfo& g : groups) {
        if (g.group->getObject(std::string(vocab::kPlayerAfterObject)) && !g.sensor)
            report.warning("unused-object", groupPlace(g.group->name), "object \"player_after\"",
                           std::nullopt, "\"player_after\" needs a \"sensor\" in its group");
    }
}

// Covers the cut-in and thunder groups, which enemyGroups leaves to this pass. Both need a
// "sensor"; the kind of the sensor is judged for cut-in groups only.
void checkGroupSensors(const eng::TmxMap& map, const StageScript* script, int stage,
                       Reporter& report) {
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        const vocab::GroupKind kind = vocab::groupKind(group.name);
        if (kind != vocab::GroupKind::CutIn && kind != vocab::GroupKind::Thunder)
            continue;
        const eng::TmxObject* sensor = group.getObject(std::string(vocab::kSensorObject));
        if (!sensor) {
            report.warning("no-sensor", groupPlace(group.name), "", std::nullopt,
                           "the group has no \"sensor\" object and does nothing");
            continue;
        }
        const std::string label = "object \"sensor\" (id " + std::to_string(sensor->id) + ")";
        const Cell cell = cellAt(map, sensor->rect.getMidX(), sensor->rect.getMidY());
        if (kind != vocab::GroupKind::CutIn)
            continue;
        if (sensorKind(sensor) != Sensor::SensorCutInMob) {
            // The script is consulted only once the sensor has the right kind, so a group gets at
            // most one of these two errors. A null `script`, as for a map that is not a numbered
            // stage, skips the second test.
            report.error("sensor-never-fires", groupPlace(group.name), label, cell,
                         "a \"cut_in\" sensor fires only with \"custom\" = \"cut_in_mob\"");
        } else if (script && !script->handlesEmptyList) {
            report.error("cut-in-not-handled", groupPlace(group.name), label, cell,
                         "the script of stage " + std::to_string(stage) +
                             " does nothing for a \"cut_in_mob\" sensor");
        }
    }
}

// Works in two passes: the first judges type, number and standing place of the enemy groups, the
// second follows the path points of enemies, beds and stretchers, which is why it goes through the
// map's groups again.
void checkEnemyGroups(const eng::TmxMap& map, const std::vector<EnemyGroupInfo>& groups,
                      Reporter& report) {
    for (const EnemyGroupInfo& g : groups) {
        const std::string place = groupPlace(g.group->name);
        if (g.type < 0 || g.type > vocab::kLastEnemyType)
            report.error("bad-enemy-type", place, "", std::nullopt,
                         "\"type\" " + std::to_string(g.type) + " is no enemy (0 to " +
                             std::to_string(vocab::kLastEnemyType) + ")");
        else if (g.type == 12)
            report.error("bad-enemy-type", place, "", std::nullopt,
                         "type 12 has no animations and cannot be placed");
        // Read twice on purpose: the number drives the checks below, the text shows whether it was
        // a whole number to begin with. Thus 0 is reported here, while text that is not a whole
        // number is passed over.
        const int num = intProperty(g.group->properties, "num", 1);
        const std::string numText = property(g.group->properties, "num");
        if (num < 1 &&
            (numText.empty() || vocab::isValidValue(vocab::PropertyType::Integer, numText)))
            report.error("bad-value", place, "", std::nullopt, "\"num\" must be at least 1");
        // Path point "1" is enough to place a group, whatever "num" says, so it turns off both
        // start checks below.
        const bool hasPath = g.group->getObject("1") != nullptr;
        // With "num" above 1 the enemies stand on "start_1" ... "start_N" (told below).
        const bool numberedStarts = num > 1 && g.group->getObject(vocab::numberedStartName(1));
        // One of the three is enough: "start", path point "1", or "start_1" when "num" is above 1.
        if (!g.start && !hasPath && !numberedStarts)
            report.error("no-enemy-start", place, "", std::nullopt,
                         "no \"start\" object and no path point \"1\": the enemies stand at the "
                         "map's origin");
        // With "num" 3, no path, and just "start_1" and "start_3" present, this gives one warning,
        // for enemy 2. A plain "start" does not silence it.
        if (num > 1 && !hasPath) {
            for (int k = 1; k <= num; ++k)
                if (!g.group->getObject(vocab::numberedStartName(k)))
                    report.warning("missing-start", place, "", std::nullopt,
                                   "no " + quoted(vocab::numberedStartName(k)) + ": enemy " +
                                       std::to_string(k) + " stands at the map's origin");
        }
    }
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        const vocab::GroupKind kind = vocab::groupKind(group.name);
        const bool pathGroup = kind == vocab::GroupKind::Enemy || kind == vocab::GroupKind::Bed ||
                               kind == vocab::GroupKind::Stretcher;
        if (!pathGroup)
            continue;
        // Counts the points that follow on from "1" without a hole. With "1", "2" and "4" the
        // count stops at 2, and since 4 is above 3, point 4 is reported as a gap.
        int points = 0;
        while (group.getObject(std::to_string(points + 1))) ++points;
        for (const eng::TmxObject& object : group.objects) {
            const int n = vocab::pathPointNumber(object.name);
            if (n > points + 1)
                report.warning("path-gap", groupPlace(group.name), "object " + quoted(object.name),
                               std::nullopt,
                               "the path stops at point " + std::to_string(points) +
                                   ", so this point is never reached");
        }
        // Enemies are exempt because they may stand on a start object instead, which the first
        // pass has checked.
        if (kind != vocab::GroupKind::Enemy && points == 0)
            report.error("no-furniture-path", groupPlace(group.name), "", std::nullopt,
                         "a bed or stretcher needs path point \"1\" to stand on");
    }
}

// Compares script and map in both directions: enemy groups whose type the script does not cover,
// then script reactions that no group on the map can set off.
void checkScript(const StageScript& script, int stage, const std::vector<EnemyGroupInfo>& groups,
                 Reporter& report) {
    auto named = [&script](int type) {
        return std::find(script.namedTypes.begin(), script.namedTypes.end(), type) !=
               script.namedTypes.end();
    };
    for (const EnemyGroupInfo& g : groups) {
        // A script with `catchAll` set covers types it does not name, so its groups pass.
        if (!named(g.type) && !script.catchAll)
            report.warning("no-reaction", groupPlace(g.group->name), "", std::nullopt,
                           "the script of stage " + std::to_string(stage) +
                               " never reacts to enemy type " + std::to_string(g.type));
    }
    for (const int type : script.reactionTypes) {
        // One group has to meet all the conditions together. A visible group of the right type
        // does not count, nor does a hidden one whose sensor kind is not in releasesItsOwner.
        const bool reachable = std::any_of(groups.begin(), groups.end(), [type](const auto& g) {
            return g.type == type && g.hidden && g.sensor && releasesItsOwner(g.sensorKind);
        });
        if (!reachable)
            report.warning("reaction-unreachable", "", "", std::nullopt,
                           "the script of stage " + std::to_string(stage) +
                               " reacts to enemy type " + std::to_string(type) +
                               ", but no hidden group of that type has a sensor that releases it");
    }
}

}  // namespace

// Map-space y grows upwards while rows count down from the top, so y is taken from the full height
// first. With 32 by 32 tiles and 10 rows, the point (80, 300) gives column 2 and row 0, as 320 -
// 300 = 20 is less than one tile. Results are not clamped to the map, and the tile size must not
// be zero.
Cell cellAt(const eng::TmxMap& map, float x, float y) {
    const float height = map.tileSize.height * static_cast<float>(map.height);
    return {static_cast<int>(std::trunc(x / map.tileSize.width)),
            static_cast<int>(std::trunc((height - y) / map.tileSize.height))};
}

// Entry point for the map-only checks. `props` and `groups` are gathered once and shared; both
// point into `map`, so it must not change while they are in use. The order of the calls is the
// order of the findings.
void checkMapModel(const eng::TmxMap& map, int stage, Reporter& report) {
    checkNames(map, report);
    const std::vector<PropCell> props = terrainProps(map);
    const std::vector<EnemyGroupInfo> groups = enemyGroups(map);
    const StageScript* script = stageScript(stage);
    checkRequired(map, props, report);
    checkKeys(props, report);
    checkEnemyGroups(map, groups, report);
    checkEnemySensors(map, groups, report);
    checkGroupSensors(map, script, stage, report);
    // stageScript gives null for a number outside the stage range, and then no reaction can be
    // judged.
    if (script)
        checkScript(*script, stage, groups, report);
}

}  // namespace stagecheck
