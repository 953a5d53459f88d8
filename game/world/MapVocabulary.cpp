/*
 * Holds the vocabulary of stage maps as constant tables, with lookups that keep no state. A
 * group's name is first turned into a GroupKind, which then selects the object names and property
 * rules that apply; findProperty picks a rule from such a list and isValidValue tests a text
 * against the rule's type. The spans handed out view static arrays, so they stay valid for the
 * whole run. Matching is exact, including case.
 */
#include "game/world/MapVocabulary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace map_vocabulary {

namespace {

using T = PropertyType;

constexpr std::array<std::string_view, 4> kTileLayers{kFloorLayer, kTerrainLayer, kRoomLayer,
                                                      kThunderLayer};
constexpr std::array<std::string_view, 6> kEnemyGroups{"mob",         "shake",   "locker",
                                                       "bedControll", "visible", "enemy"};

constexpr std::array<PropertyRule, 1> kFloorTile{{{"move", T::Flag}}};
constexpr std::array<PropertyRule, 6> kTerrainTile{{{"img", T::Text},
                                                    {"flipX", T::Flag},
                                                    {"offset", T::Integer},
                                                    {"ghost", T::Flag},
                                                    {"left", T::Text},
                                                    {"right", T::Text}}};
constexpr std::array<PropertyRule, 1> kRoomTile{{{"img", T::Text}}};
// These are the names GameWorldNode::initThunder reads from the layer, so a change on one side
// needs the same change on the other.
constexpr std::array<PropertyRule, 3> kThunderLayerProperties{
    {{"enable", T::Flag}, {"duration", T::Real}, {"delay", T::Real}}};
constexpr std::array<PropertyRule, 8> kEnemyGroupProperties{{{"type", T::Integer},
                                                             {"num", T::Integer},
                                                             {"veloc", T::Real},
                                                             {"force", T::Real},
                                                             {"follow", T::Flag},
                                                             {"hide", T::Flag},
                                                             {"move", T::Flag},
                                                             {"rotate", T::Integer}}};
constexpr std::array<PropertyRule, 3> kBedGroupProperties{
    {{"veloc", T::Real}, {"force", T::Real}, {"loop", T::Flag}}};
constexpr std::array<PropertyRule, 4> kStretcherGroupProperties{
    {{"veloc", T::Real}, {"force", T::Real}, {"loop", T::Flag}, {"physics", T::Text}}};

// Indexed by Sensor::Type.
constexpr std::array<std::string_view, 14> kSensorKinds{
    "",          "lock_door", "lock_1", "mirror_1", "cut_in_mob", "key",     "have_key",
    "fake_goal", "lock_2",    "lock_3", "bed",      "visible",    "thunder", "room"};

// Reads a positive int written in its one plain form, and gives 0 for anything else. "12" gives
// 12, while "", "07", "+3", "3a" and a number too large for int give 0. Refusing leading zeros
// means that "1" and "01" cannot both stand for point 1.
int positiveNumber(std::string_view text) {
    if (text.empty() || text.front() == '0' || text.front() == '+')
        return 0;
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars accepts a minus sign and stops at the first foreign character, so both the sign
    // and the end have to be checked.
    return ec == std::errc() && end == text.data() + text.size() && n > 0 ? n : 0;
}

}  // namespace

std::span<const std::string_view> tileLayers() {
    return kTileLayers;
}

std::span<const std::string_view> enemyGroups() {
    return kEnemyGroups;
}

bool isEnemyGroup(std::string_view name) {
    return std::find(kEnemyGroups.begin(), kEnemyGroups.end(), name) != kEnemyGroups.end();
}

// Names are compared whole, so "bedControll" is an enemy group while "bed" is a bed group.
GroupKind groupKind(std::string_view name) {
    if (name == kPlayerGroup)
        return GroupKind::Player;
    if (isEnemyGroup(name))
        return GroupKind::Enemy;
    if (name == kBedGroup)
        return GroupKind::Bed;
    if (name == kStretcherGroup)
        return GroupKind::Stretcher;
    if (name == kCutInGroup)
        return GroupKind::CutIn;
    if (name == kThunderGroup)
        return GroupKind::Thunder;
    return GroupKind::Unknown;
}

// For k from 1, numberedStartNumber reads the result back: 3 gives "start_3", which gives 3.
std::string numberedStartName(int k) {
    return std::string(kStartObject) + "_" + std::to_string(k);
}

int pathPointNumber(std::string_view name) {
    return positiveNumber(name);
}

int numberedStartNumber(std::string_view name) {
    const std::string prefix = std::string(kStartObject) + "_";
    if (!name.starts_with(prefix))
        return 0;
    // "start_12" leaves "12" and gives 12; a bare "start_" leaves an empty text and gives 0, as
    // does "start_03".
    return positiveNumber(name.substr(prefix.size()));
}

bool isKnownObject(GroupKind kind, std::string_view name) {
    switch (kind) {
        case GroupKind::Player:
            return name == kStartObject;
        case GroupKind::Enemy:
            // A numbered start is accepted whatever the group's "num" says, since only the kind
            // and the name are known here.
            return name == kStartObject || numberedStartNumber(name) > 0 || name == kEndObject ||
                   pathPointNumber(name) > 0 || name == kSensorObject || name == kSubSensorObject ||
                   name == kPlayerAfterObject;
        case GroupKind::Bed:
        case GroupKind::Stretcher:
            return pathPointNumber(name) > 0 || name == kSensorObject;
        case GroupKind::CutIn:
        case GroupKind::Thunder:
            return name == kSensorObject;
        case GroupKind::Unknown:
            return false;
    }
    return false;
}

std::span<const PropertyRule> tileProperties(std::string_view layer) {
    if (layer == kFloorLayer)
        return kFloorTile;
    if (layer == kTerrainLayer)
        return kTerrainTile;
    if (layer == kRoomLayer)
        return kRoomTile;
    // The thunder layer lands here too: its settings belong to the layer and come from
    // thunderLayerProperties.
    return {};
}

std::span<const PropertyRule> thunderLayerProperties() {
    return kThunderLayerProperties;
}

std::span<const PropertyRule> groupProperties(GroupKind kind) {
    switch (kind) {
        case GroupKind::Enemy:
            return kEnemyGroupProperties;
        case GroupKind::Bed:
            return kBedGroupProperties;
        case GroupKind::Stretcher:
            return kStretcherGroupProperties;
        default:
            return {};
    }
}

// The pointer leads into the array behind the span. For the tables of this namespace that is
// static storage; a caller passing its own rules must keep them alive.
const PropertyRule* findProperty(std::span<const PropertyRule> rules, std::string_view name) {
    for (const PropertyRule& rule : rules) {
        if (rule.name == name)
            return &rule;
    }
    return nullptr;
}

bool isValidValue(PropertyType type, const std::string& text) {
    switch (type) {
        case T::Flag:
            return text == "true" || text == "false";
        case T::Integer: {
            // Parsed as long long, so values beyond int also pass. "-5" and "007" are accepted,
            // "+5" and "12 " are not.
            long long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            return !text.empty() && ec == std::errc() && end == text.data() + text.size();
        }
        case T::Real: {
            // Without this test an empty text would pass: strtod would leave end at the start,
            // which is also the end, and return a finite 0.
            if (text.empty())
                return false;
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod also reads "nan", "inf" and "1e999" to the end, so the finite check is what
            // refuses them.
            return end == text.c_str() + text.size() && std::isfinite(value);
        }
        case T::Text:
            return true;
    }
    return false;
}

int sensorKindForCustom(std::string_view custom) {
    // Starts at 1 because slot 0 holds the empty text of the normal kind. The index found is the
    // kind itself: "bed" gives 10 and "thunder" 12, so the table's order must follow Sensor::Type.
    for (std::size_t kind = 1; kind < kSensorKinds.size(); ++kind) {
        if (kSensorKinds[kind] == custom)
            return static_cast<int>(kind);
    }
    return 0;
}

bool isSensorCustom(std::string_view custom) {
    // sensorKindForCustom gives 0 for both empty and unknown texts, so the empty one is let
    // through first to tell them apart.
    return custom.empty() || sensorKindForCustom(custom) != 0;
}

std::string_view customForSensorKind(int kind) {
    // A kind outside the table gives the same empty text as the normal kind.
    if (kind < 0 || static_cast<std::size_t>(kind) >= kSensorKinds.size())
        return {};
    return kSensorKinds[static_cast<std::size_t>(kind)];
}

LockerSide lockerSide(std::string_view value, bool leftSide) {
    if (value == "none")
        return LockerSide::None;
    if (value == "key")
        return LockerSide::Key;
    // "enemy_1" and "enemy_2" put an enemy on the left side alone; on the right they fall through
    // to Empty, whereas "mob" works on both.
    if (value == "mob" || (leftSide && (value == "enemy_1" || value == "enemy_2")))
        return LockerSide::Enemy;
    return LockerSide::Empty;
}

bool isKnownLockerSide(std::string_view value) {
    // "empty" is the tileset's own word for a plain locker.
    return value == "none" || value == "mob" || value == "enemy_1" || value == "enemy_2" ||
           value == "key" || value == "empty";
}

}  // namespace map_vocabulary
