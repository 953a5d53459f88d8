#pragma once

// The names a stage map may use and what the world makes of them: layers, object groups,
// objects, properties with their types, sensor kinds, locker sides and room doors. The world
// reads maps through these tables and the stage checker judges maps by the same ones, so a
// name the world learns is a name the checker accepts.

#include <span>
#include <string>
#include <string_view>

namespace map_vocabulary {

// --- tile layers ----------------------------------------------------------------------------
inline constexpr std::string_view kFloorLayer = "floor";
inline constexpr std::string_view kTerrainLayer = "terrain";
inline constexpr std::string_view kRoomLayer = "room";
inline constexpr std::string_view kThunderLayer = "thunder";
// The four layers the world reads; any other tile layer is drawn as part of the map.
std::span<const std::string_view> tileLayers();

// --- object groups --------------------------------------------------------------------------
inline constexpr std::string_view kPlayerGroup = "player";
inline constexpr std::string_view kBedGroup = "bed";
inline constexpr std::string_view kStretcherGroup = "stretcher";
inline constexpr std::string_view kCutInGroup = "cut_in";
inline constexpr std::string_view kThunderGroup = "thunder";
// Six names, one meaning: each builds enemies that share a path and sensors.
std::span<const std::string_view> enemyGroups();
bool isEnemyGroup(std::string_view name);

enum class GroupKind { Player, Enemy, Bed, Stretcher, CutIn, Thunder, Unknown };
GroupKind groupKind(std::string_view name);

// --- objects inside groups ------------------------------------------------------------------
inline constexpr std::string_view kStartObject = "start";
inline constexpr std::string_view kEndObject = "end";
inline constexpr std::string_view kSensorObject = "sensor";
inline constexpr std::string_view kSubSensorObject = "sub_sensor";
inline constexpr std::string_view kPlayerAfterObject = "player_after";
// "start_%d": the start of enemy k (from 1) of a group with "num" above 1.
std::string numberedStartName(int k);
// The number of a path point ("1", "2", ...), or 0 for any other name.
int pathPointNumber(std::string_view name);
// The number of a "start_%d" object, or 0 for any other name.
int numberedStartNumber(std::string_view name);
// Whether an object of that name means something in a group of that kind.
bool isKnownObject(GroupKind kind, std::string_view name);

// --- properties -----------------------------------------------------------------------------
enum class PropertyType {
    Flag,     // the exact text "true" (anything else is false; "false" says so plainly)
    Integer,  // read from the text
    Real,
    Text,
};
struct PropertyRule {
    std::string_view name;
    PropertyType type;
};
// Properties of the tiles of a layer the world reads ("floor", "terrain", "room").
std::span<const PropertyRule> tileProperties(std::string_view layer);
// Layer properties of the "thunder" layer.
std::span<const PropertyRule> thunderLayerProperties();
// Group properties by group kind (empty for kinds that read none).
std::span<const PropertyRule> groupProperties(GroupKind kind);
// Properties of a sensor object ("sensor", "sub_sensor"): its "custom" kind.
inline constexpr std::string_view kCustomProperty = "custom";
// Null when the name is not in the list.
const PropertyRule* findProperty(std::span<const PropertyRule> rules, std::string_view name);
// Whether the text is a value of that type: flags take "true" or "false", numbers must read
// whole (no trailing text).
bool isValidValue(PropertyType type, const std::string& text);

// --- sensors --------------------------------------------------------------------------------
// Sensor kind (Sensor::Type) of a "custom" text; 0 (normal) for an absent or unknown text.
int sensorKindForCustom(std::string_view custom);
// Whether the text names a kind (the empty text names the normal kind).
bool isSensorCustom(std::string_view custom);
// The "custom" text of a kind, "" for the normal kind.
std::string_view customForSensorKind(int kind);

// --- props and doors ------------------------------------------------------------------------
inline constexpr std::string_view kLockerFrame = "main_locker_1";
inline constexpr std::string_view kClosedRoomDoor = "main_door_1";
inline constexpr std::string_view kOpenRoomDoor = "main_door_2";
// What a "left" or "right" value of a locker frame puts on that side.
enum class LockerSide { None, Enemy, Empty, Key };
LockerSide lockerSide(std::string_view value, bool leftSide);
// Whether the value is one the world names (anything else is a plain locker).
bool isKnownLockerSide(std::string_view value);

// --- enemies --------------------------------------------------------------------------------
inline constexpr int kLastEnemyType = 23;

}  // namespace map_vocabulary
