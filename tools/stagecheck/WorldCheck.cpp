/*
 * Builds the game's own world from a map and reports starts, path points, sensors, items and exits
 * that do not work in it. Two grids are in play: the world's plain walk grid judges path points,
 * and a stricter copy with the collision props added judges the player. From the cell under the
 * player's feet a flood fill marks what can be walked to, and the item and exit checks only look
 * up cells in that result. Grids are indexed row first, while a Cell is written column first.
 */
#include "WorldCheck.h"

#include <deque>
#include <vector>

#include "MapModelCheck.h"
#include "game/actors/BedSprite.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/world/GameWorldNode.h"
#include "game/world/MapVocabulary.h"

namespace stagecheck {

namespace vocab = map_vocabulary;

namespace {

using Grid = GameWorldNode::Grid;

// The walk grid with every cell whose centre a collision prop covers blocked as well: chairs
// and lockers stop the player although they leave the grid open.
Grid blockingGrid(const GameWorldNode& world) {
    // This is a copy, so closing cells below leaves the world's own grid as it was for
    // checkPathPoints.
    Grid grid = world.getWalkGrid();
    for (std::size_t row = 0; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            const eng::Vec2 centre =
                world.positionForCoordinate({static_cast<float>(column), static_cast<float>(row)});
            // Cells are only closed here, never opened: one that was blocked already stays so,
            // with or without a prop.
            if (world.hitColiObjAtPos(centre))
                grid[row][column] = 1;
        }
    }
    return grid;
}

// The position handed over is x = column, y = row, in cells and not in points. reachable() indexes
// its own table right after a "no" from here, so cells past the last row or column have to come
// back as blocked.
bool blocked(const Grid& grid, Cell c) {
    return GameWorldNode::hitTilesAtPos(grid,
                                        {static_cast<float>(c.column), static_cast<float>(c.row)});
}

// Cells reachable from `from` by steps to the four neighbours.
std::vector<std::vector<bool>> reachable(const Grid& grid, Cell from) {
    // The table copies the grid's shape row by row, so a start that cannot be used still yields a
    // full table of false, and later lookups simply find nothing reached.
    std::vector<std::vector<bool>> seen(grid.size());
    for (std::size_t r = 0; r < grid.size(); ++r) seen[r].assign(grid[r].size(), false);
    if (blocked(grid, from) || from.row < 0 || from.column < 0)
        return seen;
    std::deque<Cell> open{from};
    // A cell is marked when it is queued, not when it is taken out. Otherwise two neighbours could
    // both queue it; this way each cell enters the queue at most once and the loop must end.
    seen[from.row][from.column] = true;
    while (!open.empty()) {
        const Cell c = open.front();
        open.pop_front();
        // From column 3, row 5 this tries (4,5), (2,5), (3,6) and (3,4). There are no diagonal
        // steps, so two open areas that touch only at a corner count as separate.
        for (const Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell n{c.column + d.column, c.row + d.row};
            // The tests run from left to right, and the table lookup has to stay last: the earlier
            // ones keep negative and blocked cells from being used as an index.
            if (n.row < 0 || n.column < 0 || blocked(grid, n) || seen[n.row][n.column])
                continue;
            seen[n.row][n.column] = true;
            open.push_back(n);
        }
    }
    return seen;
}

Cell cellOf(const GameWorldNode& world, eng::Vec2 p) {
    const eng::Vec2 t = world.tileCoordinateForPosition(p);
    return {static_cast<int>(t.x), static_cast<int>(t.y)};
}

// Cells off the table count as not reached, so callers may ask about points beyond the map's edge,
// such as the one under a door in the bottom row. Negatives are ruled out first because the cast
// to size_t would turn -1 into a huge number.
bool isReached(const std::vector<std::vector<bool>>& seen, Cell c) {
    return c.row >= 0 && c.column >= 0 && static_cast<std::size_t>(c.row) < seen.size() &&
           static_cast<std::size_t>(c.column) < seen[c.row].size() && seen[c.row][c.column];
}

// Any cell the rectangle covers is reached.
bool rectReached(const GameWorldNode& world, const std::vector<std::vector<bool>>& seen,
                 const eng::Rect& r) {
    // World y grows upwards while rows count downwards, so the rectangle's largest y gives the
    // smallest row. Cell a is therefore the top left corner and b the bottom right one. With a =
    // (4,7) and b = (5,8) the loops test four cells, both ends included.
    const Cell a = cellOf(world, {r.getMinX(), r.getMaxY()});
    const Cell b = cellOf(world, {r.getMaxX(), r.getMinY()});
    for (int row = a.row; row <= b.row; ++row)
        for (int column = a.column; column <= b.column; ++column)
            if (isReached(seen, {column, row}))
                return true;
    return false;
}

// Lockers and beds stand in walls and on furniture cells: an enemy waiting inside one starts
// on a blocked cell by design.
bool insideFurniture(const GameWorldNode& world, eng::Vec2 p) {
    // The whole bounding box counts, not just the piece of furniture's own cell, and one hit in
    // either list is enough.
    for (const LockerSprite* locker : world.getLockerObjects())
        if (locker->getBoundingBox().containsPoint(p))
            return true;
    for (const BedSprite* bed : world.getBedObjects())
        if (bed->getBoundingBox().containsPoint(p))
            return true;
    return false;
}

// A "lock_2", "lock_3", "bed" or "visible" sensor acts on the locker, bed or hidden enemy
// whose bounding box holds its group's "start", as the world finds it.
void checkSensorTargets(const GameWorldNode& world, const eng::TmxMap& map, Reporter& report) {
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        if (!vocab::isEnemyGroup(group.name))
            continue;
        const eng::TmxObject* sensor = group.getObject(std::string(vocab::kSensorObject));
        const eng::TmxObject* start = group.getObject(std::string(vocab::kStartObject));
        // A group lacking either object is passed over without a finding, since there is no sensor
        // to judge or no point to aim it at.
        if (!sensor || !start)
            continue;
        auto custom = sensor->properties.find(std::string(vocab::kCustomProperty));
        const int kind = vocab::sensorKindForCustom(
            custom == sensor->properties.end() ? std::string() : custom->second.asString());
        // The middle of the "start" rectangle is the point tested, so a large "start" that merely
        // overlaps a locker with its edge does not match.
        const eng::Vec2 aim{start->rect.getMidX(), start->rect.getMidY()};
        const char* wanted = nullptr;
        bool found = false;
        if (kind == Sensor::SensorLock2 || kind == Sensor::SensorLock3) {
            wanted = "locker";
            for (const LockerSprite* locker : world.getLockerObjects())
                found = found || locker->getBoundingBox().containsPoint(aim);
        } else if (kind == Sensor::SensorBed) {
            wanted = "bed";
            for (const BedSprite* bed : world.getBedObjects())
                found = found || bed->getBoundingBox().containsPoint(aim);
        } else if (kind == Sensor::SensorVisible) {
            wanted = "hidden enemy of another group";
            // Enemies that carry a "visible" sensor themselves are passed over, so one standing on
            // this same "start" cannot pass for the enemy to be revealed. A hidden enemy with no
            // sensor, or with one of another kind, does count.
            for (const EnemySprite* enemy : world.getHideEnemyObjects())
                if (enemy->getSensor() == nullptr ||
                    enemy->getSensor()->getType() != Sensor::SensorVisible)
                    found = found || enemy->getBoundingBox().containsPoint(aim);
        } else {
            // Other sensor kinds are not held to a target here. Leaving now also means that
            // `wanted` is set whenever the message below is put together.
            continue;
        }
        if (!found)
            report.error("sensor-without-target", groupPlace(group.name),
                         "object \"sensor\" (id " + std::to_string(sensor->id) + ")",
                         cellOf(world, aim),
                         "the \"" + std::string(vocab::customForSensorKind(kind)) +
                             "\" sensor's \"start\" is inside no " + wanted);
    }
}

// The caller passes the plain walk grid as `walls`, without the collision props, so a point on a
// cell that only a chair closes is not reported.
void checkPathPoints(const GameWorldNode& world, const eng::TmxMap& map, const Grid& walls,
                     Reporter& report) {
    for (const eng::TmxObjectGroup& group : map.objectGroups) {
        const vocab::GroupKind kind = vocab::groupKind(group.name);
        if (kind != vocab::GroupKind::Enemy && kind != vocab::GroupKind::Bed &&
            kind != vocab::GroupKind::Stretcher)
            continue;
        for (const eng::TmxObject& object : group.objects) {
            // Both number lookups tell a match by a result above 0, so an object with any other
            // name drops out below.
            const bool start =
                object.name == vocab::kStartObject || vocab::numberedStartNumber(object.name) > 0;
            const bool point = vocab::pathPointNumber(object.name) > 0;
            if (!start && !point)
                continue;
            const eng::Vec2 at{object.rect.getMidX(), object.rect.getMidY()};
            const Cell cell = cellOf(world, at);
            // Only starts are excused by furniture. A path point inside a locker is still reported
            // when its cell is blocked.
            if (start && insideFurniture(world, at))
                continue;
            if (blocked(walls, cell))
                report.error(
                    "point-blocked", groupPlace(group.name),
                    "object " + quoted(object.name) + " (id " + std::to_string(object.id) + ")",
                    cell, std::string(start ? "a start" : "a path point") + " on a blocked cell");
        }
    }
}

}  // namespace

bool checkWorld(const std::string& mapFile, const eng::TmxMap& map, int stage, Reporter& report) {
    GameWorldNode* world = GameWorldNode::createWithMapFile(stage > 0 ? stage : 1, mapFile);
    if (!world) {
        report.error("world-not-built", "", "", std::nullopt,
                     "the world cannot be built from this map (see the log above)");
        return false;
    }
    // Keeps the world alive while the checks use sprites that belong to it. The release at the end
    // pairs with this, so a return added in between would have to release as well.
    world->retain();
    const Grid walls = blockingGrid(*world);
    checkPathPoints(*world, map, world->getWalkGrid(), report);
    checkSensorTargets(*world, map, report);

    // The player stands on his feet: the cell under the middle of his leg rectangle.
    const eng::Rect leg = world->getPlayerSprite()->getCollisionLegRect();
    const Cell footCell = cellOf(*world, {leg.getMidX(), leg.getMidY()});
    const eng::TmxObjectGroup* players = map.getObjectGroup(std::string(vocab::kPlayerGroup));
    if (!players || !players->getObject(std::string(vocab::kStartObject))) {
        // Told already: without a start the player stands at the origin.
    } else if (blocked(walls, footCell)) {
        report.error("start-blocked", groupPlace(std::string(vocab::kPlayerGroup)),
                     "object \"start\"", footCell, "the player's feet start on a blocked cell");
    } else {
        // One fill serves every item and every door, as the grid does not change between the
        // checks.
        const auto seen = reachable(walls, footCell);
        for (const ItemSprite* item : world->getItemObjects()) {
            const eng::Rect r = item->getCollisionRect();
            // Touching any one reached cell is enough, so an item that hangs partly over a wall
            // passes as long as another part lies on open floor.
            if (rectReached(*world, seen, r))
                continue;
            const bool key = item->isKey();
            report.error(key ? "unreachable-key" : "unreachable-item",
                         layerPlace(std::string(vocab::kTerrainLayer)),
                         key ? "a key" : "a power item", cellOf(*world, {r.getMidX(), r.getMidY()}),
                         std::string(key ? "the key" : "the power item") +
                             " cannot be reached from the player's start");
        }
        // Two flags are needed because one reachable door is enough, however many others are cut
        // off, and a map without any exit door gets no error from this check.
        bool exitReached = false;
        bool anyExit = false;
        for (const GoalSprite* goal : world->getGoalObjects()) {
            if (goal->getType() != TerrainSprite::TypeGoal)
                continue;
            anyExit = true;
            // The door is walked into upwards, so the floor under its foot must be reached.
            const eng::Rect r = goal->getCollisionRect();
            // One point under the door's foot is tried, then one point above it. When the foot
            // lies on the line between two rows, the probes fall in different rows, and either one
            // being reached will do.
            const float below = r.getMinY() - 1.0f;
            if (isReached(seen, cellOf(*world, {r.getMidX(), below})) ||
                isReached(seen, cellOf(*world, {r.getMidX(), r.getMinY() + 1.0f})))
                exitReached = true;
        }
        if (anyExit && !exitReached)
            report.error("unreachable-exit", layerPlace(std::string(vocab::kTerrainLayer)),
                         "the exit door", std::nullopt,
                         "no exit door can be walked into from the player's start");
    }
    world->release();
    return true;
}

}  // namespace stagecheck
