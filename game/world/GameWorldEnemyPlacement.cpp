// Enemy groups of the map ("mob", "shake", "locker", "bedControll", "visible", "enemy"): one
// or more enemies of one kind sharing a path, a sensor and a sub-sensor, placed hidden or in
// play. A group a map author got wrong builds what it still can and says why in one log line
// naming the map and the group.

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "game/actors/EnemyKinds.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/Sensor.h"
#include "game/steering/Component.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapProperties.h"

using eng::Vec2;
namespace props = map_properties;

namespace {

constexpr int kEnemyDepth = 6;

// What a group gets for the properties it leaves out. A missing "type" keeps 0, and that default
// skips the range and picture checks, which run only on a type that was written down.
struct GroupSettings {
    int type = 0;
    int num = 1;
    float veloc = 60.0f;
    float force = 100.0f;
    bool follow = false;
    bool hide = false;
    bool move = true;
    float rotate = 0.0f;
};

// A whole number written as the text of the property (or stored as a number); none for text
// such as "ghost" or "1.5".
std::optional<int> wholeNumber(const eng::Value& value) {
    const std::string text = value.asString();
    int number = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not part of the number, so "1.5" yields 1
    // with ptr on the dot, and the test against end turns it away. Empty text and numbers too
    // large for an int come back as an error code.
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return number;
}

// How far the map author may have left out a path point: the highest number among the
// group's objects that is a path number.
int highestPathNumber(const eng::TmxObjectGroup& group) {
    // Stays 0 when no object has a positive number for a name, so a group without path points
    // never looks as if one were missing.
    int highest = 0;
    for (const eng::TmxObject& object : group.objects) {
        if (const std::optional<int> n = wholeNumber(eng::Value(object.name)); n && *n > highest)
            highest = *n;
    }
    return highest;
}

Vec2 positionOf(const eng::TmxObject& object) {
    return GameWorldNode::getPositionFromObject(object);
}

// Steering targets by kind: the two-tile kinds reach and brake from farther away.
void tuneSteering(steering::Component& comp, int type) {
    switch (type) {
        case 2:
            comp.setWaypointSeekDistSq(144.0f);
            comp.setSlowRadius(10.0f);
            break;
        case 3:
            comp.setWaypointSeekDistSq(289.0f);
            comp.setSlowRadius(10.0f);
            break;
        case 6:
        case 14:
            comp.setWaypointSeekDistSq(1089.0f);
            comp.setSlowRadius(18.0f);
            break;
        default:
            comp.setWaypointSeekDistSq(100.0f);
            comp.setSlowRadius(10.0f);
            break;
    }
}

Vec2 anchorForEnemyType(int type) {
    switch (type) {
        case 1:
            return {0.5f, 0.23f};
        case 5:
            return {0.5f, 0.36f};
        case 6:
            return {0.5f, 0.367f};
        case 20:
            return {0.5f, 0.3f};
        default:
            return {0.5f, 0.2f};
    }
}

}  // namespace

eng::Vec2 GameWorldNode::anchorForEnemy(int type) {
    return anchorForEnemyType(type);
}

void GameWorldNode::placeEnemyGroup(const eng::TmxObjectGroup& group) {
    const char* map = mapFile_.c_str();
    const char* name = group.name.c_str();
    // Holds bare pointers into mapFile_ and the group's name, so it must not outlive this call.
    auto problem = [map, name](const std::string& what) {
        ENG_LOG_WARN("world", "%s: enemy group \"%s\": %s", map, name, what.c_str());
    };

    GroupSettings settings;
    // Has to list every property read below: one that is read but not named here would take effect
    // and still be logged as ignored.
    static constexpr std::array<std::string_view, 8> kKnown{"type",   "num",  "veloc", "force",
                                                            "follow", "hide", "move",  "rotate"};
    for (const auto& [key, value] : group.properties) {
        if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end())
            problem("unknown property \"" + key + "\" ignored");
    }
    const eng::TmxPropertyTable* p = &group.properties;
    if (const eng::Value* type = props::find(p, "type")) {
        const std::optional<int> number = wholeNumber(*type);
        if (!number) {
            problem("unknown enemy type \"" + type->asString() + "\"; nothing placed");
            return;
        }
        // The message spells out the upper bound as text, so a change of TypeLast needs a change
        // here too.
        if (*number < 0 || *number > EnemySprite::TypeLast) {
            problem("enemy type " + std::to_string(*number) + " is not 0 to 23; nothing placed");
            return;
        }
        if (!enemy_kinds::hasFrames(*number)) {
            problem("enemy type " + std::to_string(*number) + " has no pictures; nothing placed");
            return;
        }
        settings.type = *number;
    }
    settings.num = props::getInt(p, "num", settings.num);
    settings.veloc = props::getFloat(p, "veloc", settings.veloc);
    settings.force = props::getFloat(p, "force", settings.force);
    settings.follow = props::isTrue(p, "follow");
    settings.hide = props::isTrue(p, "hide");
    // Only the exact text "false" holds the enemies still; a misspelt value leaves them moving.
    settings.move = props::getString(p, "move") != "false";
    settings.rotate = static_cast<float>(props::getInt(p, "rotate", 0));

    std::vector<Vec2> starts;
    std::vector<Vec2> ends;
    const eng::TmxObject* lastStart = nullptr;
    // Entries of `starts` standing for a "start_%d" object the group lacks.
    std::vector<std::pair<std::size_t, std::string>> missingStarts;
    for (const eng::TmxObject& object : group.objects) {
        if (object.name == "start") {
            starts.push_back(positionOf(object));
            lastStart = &object;
        } else if (object.name == "end") {
            // Ends are matched to enemies by their order in the group, not by a number: the first
            // goes to enemy 0, and enemies beyond the last one get none.
            ends.push_back(positionOf(object));
        }
    }
    const std::vector<Vec2> path = parsePathFromGroup(group);
    // parsePathFromGroup stops at the first gap. With points 1, 2 and 4 the path has two entries
    // and the highest number is 4, so point 3 is reported and 4 goes unused.
    if (const int highest = highestPathNumber(group); highest > static_cast<int>(path.size()))
        problem("path point " + std::to_string(path.size() + 1) +
                " is missing; the points after it are ignored");
    if (settings.num == 1) {
        if (const eng::TmxObject* start = group.getObject("start"))
            starts.push_back(positionOf(*start));
    } else {
        for (int k = 1; k <= settings.num; ++k) {
            const std::string startName = "start_" + std::to_string(k);
            const eng::TmxObject* start = group.getObject(startName);
            // A missing start still takes a slot, so that later enemies keep their own. With num
            // 3, no plain "start" and no "start_2", the list is first start, zero, third start,
            // and missingStarts holds index 1.
            starts.push_back(start ? positionOf(*start) : Vec2::ZERO);
            if (!start)
                missingStarts.emplace_back(starts.size() - 1, startName);
        }
    }
    // Two or more enemies have always filled the list by now. It can be empty only for a single
    // enemy without a "start" object or for a num below 1, and then the first path point stands
    // in.
    if (starts.empty()) {
        if (path.empty()) {
            problem("no \"start\" object and no path; nothing placed");
            return;
        }
        starts.push_back(path.front());
    }

    // One sensor and one sub-sensor serve the whole group; either may be null, which is why each
    // use below tests it first.
    Sensor* sensor = createSensorFromProperty(group.getObject("sensor"));
    Sensor* subSensor = createSensorFromProperty(group.getObject("sub_sensor"));
    if (const eng::TmxObject* after = group.getObject("player_after")) {
        const Vec2 position = positionOf(*after);
        if (sensor)
            sensor->setPlayerAfterPos(position);
        if (subSensor)
            subSensor->setPlayerAfterPos(position);
    }
    // lastStart is set by plain "start" objects alone, so a group that has just "start_1",
    // "start_2" and so on leaves the sensor's enemy start position untouched.
    if (sensor && lastStart)
        sensor->setEnemyStartPos(positionOf(*lastStart));
    // The world keeps both alive for as long as it lists them, whatever becomes of the enemies.
    if (sensor) {
        heldSensors_.emplace_back(sensor);
        sensors_.push_back(sensor);
    }
    // Only kept alive: it is not added to sensors_, the list updateStageOneChase walks.
    if (subSensor)
        heldSensors_.emplace_back(subSensor);

    for (int i = 0; i < settings.num; ++i) {
        EnemySprite* enemy = EnemySprite::create(settings.type);
        if (!enemy) {
            problem("enemy " + std::to_string(i) + " could not be built");
            // The index still advances, so the remaining enemies keep their own start and end.
            continue;
        }
        actorLayer_->addChild(enemy, kEnemyDepth, kEnemyDepth);
        if (static_cast<std::size_t>(i) < ends.size())
            enemy->setEndPosition(ends[static_cast<std::size_t>(i)]);
        enemy->setShouldHarmPlayer(true);
        enemy->setRotation(settings.rotate);
        enemy->setShouldMove(settings.move);
        enemy->setSensor(sensor);
        enemy->setSensorSub(subSensor);
        MoveEntity* agent = enemy->getEntity();
        agent->setMaxForce(settings.force);
        agent->setMaxSpeed(settings.veloc);
        enemy->setShouldFollowPlayer(settings.follow);
        // The flag above is the live one that updateEnemies reads and updateStageOneChase may
        // switch on later. This one records the map's setting, from which resumeAllEnemy decides
        // whom to set pursuing again after a pause.
        enemy->setBaseFollowPlayer(settings.follow);
        enemy->setAnchorPoint(anchorForEnemy(settings.type));
        // In range for every i: the list holds at least num entries, whichever way it was filled.
        enemy->setPosition(starts[static_cast<std::size_t>(i)]);
        for (const auto& [index, startName] : missingStarts) {
            // With a path the zero placeholder does no harm, because the enemy is moved to the
            // first path point below; hence the warning only without one.
            if (index == static_cast<std::size_t>(i) && path.empty())
                problem("no \"" + startName + "\" object; enemy " + std::to_string(i) +
                        " starts at the origin");
        }
        // updateEnemies walks appearedEnemyObjects_ alone, so an enemy in the hidden list neither
        // steers nor strikes. forEachEnemy covers both lists, so pausing and resuming reach it all
        // the same.
        if (settings.hide) {
            enemy->hide();
            hideEnemyObjects_.push_back(enemy);
            enemy->setAppearRangeSQ(0.0f);
        } else {
            enemy->appear(0.1f);
            appearedEnemyObjects_.push_back(enemy);
        }
        steering::Component* comp = agent->getComp();
        enemy->setPath(path);
        // A path from the map is walked round and round; applyFinishedPaths switches looping off
        // when a chase path takes its place.
        comp->getPath()->setLooped(true);
        if (!path.empty()) {
            // Overrides the start position for each enemy of the group, so several enemies sharing
            // a path all begin on its first point.
            enemy->setPosition(path.front());
            comp->turnOn(steering::Component::BehaviorFollowPath);
            // resumeAllEnemy reads this to turn path following back on, since pauseAllEnemy
            // switches the behaviour itself off.
            enemy->setBaseFollowPath(true);
        }
        // The depth is derived from the position, so this has to follow the last setPosition
        // above.
        if (stage_ != 4)
            enemy->setLocalZOrder(getZOrderForPosition(enemy->getPosition()));
        agent->setVeloc(Vec2::ZERO, true);
        tuneSteering(*comp, settings.type);
        // Tests the final position, path start included. It only warns: the enemy stays placed and
        // listed.
        if (hitTilesAtPos(enemy->getPosition()))
            problem("enemy " + std::to_string(i) + " starts in a blocked cell");
    }
}
