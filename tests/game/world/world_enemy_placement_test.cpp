/*
 * Builds worlds from fixture maps and checks how their enemy groups turn into enemies, sensors and
 * paths. Expected positions are read back from the loaded world's own tile map by group and object
 * name, so moving an object in a fixture does not break a test. Hidden and appeared enemies are
 * checked through separate lists. One fixture is wrong on purpose, and there the warnings logged
 * during the load are part of the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/steering/Component.h"

using eng::Vec2;
using steering::Component;

namespace {

// Warnings logged while the world is built.
class WarningLog {
  public:
    // The sink captures this object, so it has to stay in place until the destructor puts the old
    // sink back. Create it before the load whose warnings are wanted.
    WarningLog() {
        old_ = eng::setLogSink(
            [this](eng::LogLevel level, std::string_view tag, std::string_view message) {
                // Other levels and tags are dropped, so the line count is that of the world's own
                // warnings.
                if (level == eng::LogLevel::Warning && tag == "world")
                    lines.emplace_back(message);
            });
    }
    ~WarningLog() { eng::setLogSink(std::move(old_)); }
    int countContaining(const std::string& text) const {
        int n = 0;
        // The comparison adds 1 for a line that holds the text, however often the text occurs in
        // it.
        for (const std::string& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    eng::LogSink old_;
};

class WorldEnemyPlacementTest : public ::testing::Test {
  protected:
    // A failed load is reported here but the null is still returned, as gtest's ASSERT macros need
    // a void function. Callers therefore assert on the result before using it.
    GameWorldNode* load(const std::string& map, int stage = 1) {
        GameWorldNode* world = GameWorldNode::createWithMapFile(stage, map);
        EXPECT_NE(world, nullptr);
        return world;
    }
    // The position (rectangle centre) of a named object of the n-th group with that name.
    static Vec2 objectPosition(GameWorldNode* world, const std::string& groupName,
                               const std::string& objectName, int nth = 0) {
        // The counter goes down only on groups whose name matches, because the name test comes
        // first. With nth = 1 the first match is skipped (1 > 0) and the second is taken (0 > 0 is
        // false).
        for (const eng::TmxObjectGroup& group : world->getTileMap()->getObjectGroups()) {
            if (group.name != groupName || nth-- > 0)
                continue;
            const eng::TmxObject* object = group.getObject(objectName);
            EXPECT_NE(object, nullptr) << objectName;
            // A missing object fails the test but yields the origin instead of dereferencing null.
            return object
                       ? GameWorldNode::getPositionFromProperty(eng::tmxObjectToValueMap(*object))
                       : Vec2();
        }
        // Reached when fewer than nth + 1 groups bear the name.
        ADD_FAILURE() << "no group " << groupName;
        return {};
    }

    world_test::ContentEnvironment env_;
};

// fixture_objects.tmx: a hidden "enemy" group of three chasing kind-1 enemies with a sensor,
// a sub-sensor, a player-after point, "start", "start_1", "start_2" and an "end", no path;
// a "mob" group of one mob turned 90 degrees that keeps its walk, with a path 1, 2, 4.
TEST_F(WorldEnemyPlacementTest, AHiddenGroupBuildsItsEnemiesHiddenWithSharedSensors) {
    GameWorldNode* world = load("fixture_objects.tmx");
    ASSERT_NE(world, nullptr);
    const auto& hidden = world->getHideEnemyObjects();
    // Has to stop the test on a mismatch: the loop below indexes the three expected positions by
    // enemy number.
    ASSERT_EQ(hidden.size(), 3u);
    // Starts: every "start", then "start_1" .. "start_3" (the last missing: the origin).
    const Vec2 expected[] = {objectPosition(world, "enemy", "start"),
                             objectPosition(world, "enemy", "start_1"),
                             objectPosition(world, "enemy", "start_2")};
    Sensor* sensor = hidden[0]->getSensor();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->getType(), Sensor::SensorRoom);
    EXPECT_EQ(sensor->getPlayerAfterPos(), objectPosition(world, "enemy", "player_after"));
    EXPECT_EQ(sensor->getEnemyStartPos(), objectPosition(world, "enemy", "start"));
    ASSERT_NE(hidden[0]->getSensorSub(), nullptr);
    EXPECT_EQ(hidden[0]->getSensorSub()->getType(), Sensor::SensorKey);
    // The sub-sensor differs in type but sends the player to the same point as the main one.
    EXPECT_EQ(hidden[0]->getSensorSub()->getPlayerAfterPos(), sensor->getPlayerAfterPos());
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        SCOPED_TRACE(i);
        EnemySprite* e = hidden[i];
        EXPECT_EQ(e->getType(), 1);
        EXPECT_EQ(e->getStatus(), EnemySprite::StatusHidden);
        EXPECT_EQ(e->getOpacity(), 0);
        EXPECT_FLOAT_EQ(e->getAppearRangeSQ(), 0.0f);
        EXPECT_EQ(e->getPosition(), expected[i]);
        // The sprite and its steering entity each hold a position, and both must be at the start
        // before the first frame.
        EXPECT_EQ(e->getEntity()->getPosition(), expected[i]);
        EXPECT_TRUE(e->getShouldHarmPlayer());
        EXPECT_TRUE(e->getShouldFollowPlayer());
        EXPECT_TRUE(e->getBaseFollowPlayer());
        EXPECT_FALSE(e->getBaseFollowPath());
        EXPECT_TRUE(e->getShouldMove());
        EXPECT_EQ(e->getSensor(), sensor) << "one sensor for the group";
        EXPECT_EQ(e->getSensorSub(), hidden[0]->getSensorSub());
        EXPECT_FLOAT_EQ(e->getEntity()->getMaxSpeed(), 80.0f);
        EXPECT_FLOAT_EQ(e->getEntity()->getMaxForce(), 100.0f);
        EXPECT_EQ(e->getAnchorPoint(), Vec2(0.5f, 0.23f));
        EXPECT_EQ(e->getParent(), world->getActorLayer());
        // Depth follows the position here, unlike on stage 4, which the last test covers.
        EXPECT_EQ(e->getLocalZOrder(), world->getZOrderForPosition(e->getPosition()));
        EXPECT_FALSE(e->getEntity()->getComp()->isOn(Component::BehaviorFollowPath));
    }
    EXPECT_EQ(hidden[0]->getEndPosition(), objectPosition(world, "enemy", "end"));
    EXPECT_EQ(hidden[1]->getEndPosition(), Vec2()) << "one \"end\" for the first enemy only";
}

TEST_F(WorldEnemyPlacementTest, APatrolGroupStandsOnItsFirstPathPointAndFollowsTheLoop) {
    GameWorldNode* world = load("fixture_objects.tmx");
    ASSERT_NE(world, nullptr);
    const auto& appeared = world->getAppearedEnemyObjects();
    ASSERT_EQ(appeared.size(), 1u);
    EnemySprite* mob = appeared[0];
    EXPECT_EQ(mob->getType(), EnemySprite::TypeMob);
    EXPECT_EQ(mob->getStatus(), EnemySprite::StatusActive);
    EXPECT_EQ(mob->getRotation(), 90.0f);
    EXPECT_FALSE(mob->getShouldMove());
    EXPECT_FALSE(mob->getShouldFollowPlayer());
    EXPECT_TRUE(mob->getBaseFollowPath());
    // The path wins over the "start" object, so the mob stands on point 1.
    EXPECT_EQ(mob->getPosition(), objectPosition(world, "mob", "1"));
    Component* comp = mob->getEntity()->getComp();
    EXPECT_TRUE(comp->isOn(Component::BehaviorFollowPath));
    EXPECT_TRUE(comp->getPath()->getLooped());
    // Points are read as 1, 2, 3 and so on until one is missing: with 1, 2, 4 the gap at 3 leaves
    // two, and point 4 is never reached.
    ASSERT_EQ(comp->getPath()->getWaypoints().size(), 2u) << "the path stops before the gap";
    EXPECT_EQ(comp->getPath()->getWaypoints()[1], objectPosition(world, "mob", "2"));
    // A squared distance: 100 means a waypoint counts within 10 points.
    EXPECT_FLOAT_EQ(comp->getWaypointSeekDistSq(), 100.0f);
    EXPECT_FLOAT_EQ(comp->getSlowRadius(), 10.0f);
    EXPECT_FLOAT_EQ(mob->getEntity()->getMaxSpeed(), 60.0f);
    EXPECT_EQ(mob->getEntity()->getVelocity(), Vec2());
    ASSERT_NE(mob->getSensor(), nullptr);
    EXPECT_EQ(mob->getSensor()->getType(), Sensor::SensorNormal) << "\"Room\" is not \"room\"";
    EXPECT_EQ(mob->getSensor()->getEnemyStartPos(), objectPosition(world, "mob", "start"))
        << "the start is recorded on the sensor even though the path places the mob";
    EXPECT_EQ(mob->getSensorSub(), nullptr);
    // Both groups' main sensors are listed; sub-sensors are not.
    EXPECT_EQ(world->getSensors().size(), 2u);
}

TEST_F(WorldEnemyPlacementTest, SensorsOutliveTheEnemiesThatCarryThem) {
    GameWorldNode* world = load("fixture_objects.tmx");
    ASSERT_NE(world, nullptr);
    // Holds the world across the drain below, since it was not put into a scene that would keep
    // it.
    world->retain();
    Sensor* sensor = world->getSensors().front();
    for (EnemySprite* e : world->getHideEnemyObjects()) e->removeFromParent();
    // Lets go of references still waiting in the pool, so that they cannot be what keeps the
    // sensor alive.
    eng::AutoreleasePool::current().drain();
    EXPECT_GE(sensor->getReferenceCount(), 1);
    EXPECT_EQ(sensor->getType(), Sensor::SensorRoom);
    world->release();
}

// Needs neither a map nor content, as the anchor is a static function of the kind alone; hence a
// plain TEST without the fixture.
TEST(WorldEnemyGroupTables, AnchorsByKind) {
    EXPECT_EQ(GameWorldNode::anchorForEnemy(0), Vec2(0.5f, 0.2f));
    EXPECT_EQ(GameWorldNode::anchorForEnemy(1), Vec2(0.5f, 0.23f));
    EXPECT_EQ(GameWorldNode::anchorForEnemy(5), Vec2(0.5f, 0.36f));
    EXPECT_EQ(GameWorldNode::anchorForEnemy(6), Vec2(0.5f, 0.367f));
    EXPECT_EQ(GameWorldNode::anchorForEnemy(20), Vec2(0.5f, 0.3f));
    EXPECT_EQ(GameWorldNode::anchorForEnemy(23), Vec2(0.5f, 0.2f));
}

// fixture_enemy_groups_bad.tmx: groups with a type "ghost", 30 and 12; a kind-2 "shake" group
// whose path is 1, 2, 4 with a sensor; a "visible" group with neither start nor path; a hidden
// kind-4 "locker" group starting in the wall with an unknown property "speed".
TEST_F(WorldEnemyPlacementTest, GroupsAMapAuthorGotWrongBuildWhatTheyCanAndSayWhy) {
    // Declared before the load so that the sink is in place while the groups are built.
    WarningLog log;
    GameWorldNode* world = load("fixture_enemy_groups_bad.tmx");
    ASSERT_NE(world, nullptr) << "the rest of the stage still builds";
    ASSERT_NE(world->getPlayerSprite(), nullptr);

    // The one enemy comes from "shake"; the three groups with bad types and the "visible" group
    // without a place add none.
    ASSERT_EQ(world->getAppearedEnemyObjects().size(), 1u);
    EnemySprite* shaker = world->getAppearedEnemyObjects()[0];
    EXPECT_EQ(shaker->getType(), 2);
    EXPECT_EQ(shaker->getPosition(), objectPosition(world, "shake", "1"));
    EXPECT_EQ(shaker->getEntity()->getComp()->getPath()->getWaypoints().size(), 2u);
    Component* comp = shaker->getEntity()->getComp();
    // 144 is 12 squared, a wider reach than the mob's 10 points, while the slow radius stays the
    // same.
    EXPECT_FLOAT_EQ(comp->getWaypointSeekDistSq(), 144.0f);
    EXPECT_FLOAT_EQ(comp->getSlowRadius(), 10.0f);

    ASSERT_EQ(world->getHideEnemyObjects().size(), 1u);
    EnemySprite* walled = world->getHideEnemyObjects()[0];
    EXPECT_EQ(walled->getType(), 4);
    // A blocked start is warned about but does not move or drop the enemy.
    EXPECT_TRUE(world->hitTilesAtPos(walled->getPosition())) << "placed in the wall anyway";
    EXPECT_EQ(world->getSensors().size(), 1u) << "only the shaker's sensor";

    // rfind with position 0 matches only at the very start of the line, so this tests for a
    // prefix: each warning names the map and then the group.
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.rfind("fixture_enemy_groups_bad.tmx: enemy group \"", 0), 0u) << line;
    EXPECT_EQ(log.countContaining("\"enemy\": unknown enemy type \"ghost\""), 1);
    // 30 lies outside the range of kinds, whereas 12 below is inside it but has no pictures, so
    // the two get different warnings.
    EXPECT_EQ(log.countContaining("\"mob\": enemy type 30 is not 0 to 23"), 1);
    EXPECT_EQ(log.countContaining("\"mob\": enemy type 12 has no pictures"), 1);
    EXPECT_EQ(log.countContaining("\"shake\": path point 3 is missing"), 1);
    EXPECT_EQ(log.countContaining("\"visible\": no \"start\" object and no path"), 1);
    EXPECT_EQ(log.countContaining("\"locker\": unknown property \"speed\""), 1);
    EXPECT_EQ(log.countContaining("\"locker\": enemy 0 starts in a blocked cell"), 1);
    // The seven warnings above, once each, make up the whole log; a new warning for this fixture
    // has to be added to both.
    EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(WorldEnemyPlacementTest, StageFourLeavesTheDepthAlone) {
    GameWorldNode* world = load("fixture_objects.tmx", 4);
    ASSERT_NE(world, nullptr);
    // On stage 4 the three enemies keep depth 6 wherever they stand, though the same map on stage
    // 1 sorts them by position.
    for (EnemySprite* e : world->getHideEnemyObjects()) EXPECT_EQ(e->getLocalZOrder(), 6);
}

}  // namespace
