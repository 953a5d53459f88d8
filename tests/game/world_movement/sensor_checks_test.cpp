// The sensors that release hidden enemies: the three trigger rules, the normal check with its
// stage rules and sub-sensors, the key check releasing in a row, the pushes to "player_after",
// and hidden enemies that strike once they show.

#include <gtest/gtest.h>

#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/SensorStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

// Checks the sensors that release hidden enemies, from the bare trigger rules to groups that come
// out one after another. Apart from the rule table, the tests load one map, find an enemy by its
// type or sensor, and place the player relative to that sensor's circle or rectangle. They then
// run the matching check or take a step, and `worldSeconds` lets the fright, the delays and the
// push play out. The fright's length and the delays are set before the check that uses them. A
// released enemy leaves the hidden list at once but joins the enemies in play only later, so the
// two lists are tested separately.
class SensorChecks : public world_play_test::SensorStage {
  protected:
    // The tests count on this map's contents, such as three enemies behind key sensors and a
    // single enemy of type 10. A change to it can break tests that have nothing to do with the
    // change.
    static constexpr const char* kMap = "fixture_sensor_enemies.tmx";

    // The group of the first map group: a type-3 enemy behind a normal sensor.
    EnemySprite* normalEnemy() const {
        // Both conditions are needed, because enemies of type 3 also stand behind the key sensor.
        for (EnemySprite* enemy : world->getHideEnemyObjects())
            if (enemy->getType() == 3 && enemy->getSensor()->getType() == Sensor::SensorNormal)
                return enemy;
        return nullptr;
    }
    // The centre of the leg rectangle, which is the point the normal check looks for inside a
    // sensor's rectangle.
    Vec2 feet() const {
        const Rect leg = player->getCollisionLegRect();
        return {leg.getMidX(), leg.getMidY()};
    }
};

// One row of the rule table: where the player is, whether the sensor has fired before, and the
// answer expected from each of the three rules. `position` is measured against the circle and
// `foot` against the rectangle.
struct RuleCase {
    const char* name;
    Vec2 position;
    Vec2 foot;
    bool activated;
    bool area;
    bool touch;
    bool range;
};

TEST_F(SensorChecks, EachRuleAsksForItsOwnContactOrASensorThatFiredBefore) {
    // Circle of radius 20 about (50, 50); the rectangle is (40, 40)-(60, 60).
    const RuleCase cases[] = {
        {"inside both", {50, 50}, {50, 45}, false, true, true, true},
        {"circle, feet below the rectangle", {50, 36}, {50, 38}, false, false, true, true},
        {"circle, box clear of the rectangle", {68, 50}, {68, 50}, false, false, false, true},
        {"outside the circle", {75, 50}, {58, 50}, false, false, false, false},
        {"outside but fired before", {200, 200}, {200, 200}, true, true, true, true},
    };
    // In the third row the player is 18 from the centre, inside the radius of 20, but his box
    // starts at x = 65, clear of the rectangle's edge at 60, so only the range rule fires. In the
    // fourth he is 25 away, and all three refuse although the feet are inside the rectangle.
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sensor for each row, so that no activation carries over from one row to the next.
        eng::RefPtr<Sensor> sensor(Sensor::create({50, 50}, 20));
        sensor->setBound({{40, 40}, {20, 20}});
        sensor->setActivated(c.activated);
        // A 6 x 10 body standing on `position`.
        const Rect box{{c.position.x - 3, c.position.y}, {6, 10}};
        EXPECT_EQ(GameWorldNode::firesByArea(*sensor, c.position, c.foot), c.area);
        EXPECT_EQ(GameWorldNode::firesByTouch(*sensor, c.position, box), c.touch);
        EXPECT_EQ(GameWorldNode::firesByRange(*sensor, c.position), c.range);
    }
}

TEST_F(SensorChecks, ANormalSensorWaitsForTheFeetInsideItsRectangle) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* enemy = normalEnemy();
    ASSERT_NE(enemy, nullptr);
    Sensor* sensor = enemy->getSensor();
    const Rect bound = sensor->getBound();

    // Just below the rectangle, yet well inside the circle.
    standWithFeetAt({bound.getMidX(), bound.getMinY() - 3});
    // Makes sure the circle is satisfied, so that the refusal below can only come from the
    // rectangle. Both sides are squared, which saves a square root.
    ASSERT_LT(player->getPosition().distanceSquared(sensor->getCenter()), sensor->getRangeSQ());
    world->checkEnemyWithSensor_Normal();
    EXPECT_TRUE(isHidden(enemy));
    EXPECT_FALSE(sensor->getActivated());
    EXPECT_EQ(scares(), 0);

    // Only 6 units higher than before, which takes the feet from 3 below the lower edge to 3 above
    // it.
    standWithFeetAt({bound.getMidX(), bound.getMinY() + 3});
    world->checkEnemyWithSensor_Normal();
    EXPECT_FALSE(isHidden(enemy));
    EXPECT_TRUE(sensor->getActivated());
    EXPECT_EQ(scares(), 1);
}

TEST_F(SensorChecks, TheEnemyComesOutAfterTheFrightAndThePlayerIsCarriedToPlayerAfter) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* enemy = normalEnemy();
    ASSERT_NE(enemy, nullptr);
    delegate->scareLength = 1.0f;
    delays.begin = 0.5f;
    const Vec2 after = enemy->getSensor()->getPlayerAfterPos();
    // A zero position would mean there is no target to be carried to, and the checks at the end
    // would prove nothing.
    ASSERT_NE(after, Vec2::ZERO);
    const Rect bound = enemy->getSensor()->getBound();
    standWithFeetAt({bound.getMidX(), bound.getMidY()});

    world->checkEnemyWithSensor_Normal();
    EXPECT_TRUE(world->getSpecialMoveActive());
    // 0.95 s is just short of the 1.0 s fright, and the next wait brings the total to 1.15 s, just
    // past it.
    worldSeconds(0.95f);
    EXPECT_FALSE(hasAppeared(enemy)) << "still hidden while the fright lasts";
    EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusHidden);
    worldSeconds(0.2f);
    EXPECT_TRUE(hasAppeared(enemy));
    EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusActive);
    // The push lasts the fright and the begin delay: 1.5 s.
    EXPECT_TRUE(world->getSpecialMoveActive());
    // The total is now 1.55 s, just over the 1.0 + 0.5 s that the push lasts.
    worldSeconds(0.4f);
    EXPECT_FALSE(world->getSpecialMoveActive());
    // He is moved in steps, so the arrival is checked to within 1.5 units and not exactly.
    EXPECT_NEAR(player->getPositionX(), after.x, 1.5f);
    EXPECT_NEAR(player->getPositionY(), after.y, 1.5f);

    // Fired for good: leaving and coming back releases nothing more.
    world->checkEnemyWithSensor_Normal();
    EXPECT_EQ(scares(), 1);
}

TEST_F(SensorChecks, OnStageEightTheKindTenWaitsUnmarkedForAPlayerWithTheKey) {
    ASSERT_NE(loadWithDelays(kMap, 8), nullptr);
    const std::vector<EnemySprite*> tens = hiddenOfType(10);
    ASSERT_EQ(tens.size(), 1u);
    EnemySprite* enemy = tens[0];
    Sensor* sensor = enemy->getSensor();
    const Rect bound = sensor->getBound();
    const Vec2 inside{bound.getMidX(), bound.getMidY()};

    standWithFeetAt(inside);
    world->checkEnemyWithSensor_Normal();
    EXPECT_TRUE(isHidden(enemy));
    // The mark has to stay off: an activated sensor passes the trigger rules from anywhere, so a
    // key picked up far away would release the enemy at once.
    EXPECT_FALSE(sensor->getActivated());

    // The key found elsewhere: nothing until the player walks in again.
    standWithFeetAt({60, 60});
    giveKey();
    world->checkEnemyWithSensor_Normal();
    EXPECT_TRUE(isHidden(enemy));

    standWithFeetAt(inside);
    world->checkEnemyWithSensor_Normal();
    EXPECT_FALSE(isHidden(enemy));
    EXPECT_TRUE(sensor->getActivated());
}

TEST_F(SensorChecks, OnOtherStagesTheKindTenNeedsNoKey) {
    ASSERT_NE(loadWithDelays(kMap, 9), nullptr);
    // `at` throws when the list is empty, so a map without this enemy fails the test instead of
    // reading past the end.
    EnemySprite* enemy = hiddenOfType(10).at(0);
    const Rect bound = enemy->getSensor()->getBound();
    standWithFeetAt({bound.getMidX(), bound.getMidY()});
    // The same spot that did nothing on stage 8 without the key, so the stage number alone makes
    // the difference.
    world->checkEnemyWithSensor_Normal();
    EXPECT_FALSE(isHidden(enemy));
}

TEST_F(SensorChecks, AKeySensorReleasesByItsCircleAloneWhenTheKeyIsPickedUp) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* first = firstHiddenWithSensor(Sensor::SensorKey);
    ASSERT_NE(first, nullptr);
    Sensor* sensor = first->getSensor();

    // Outside the circle: nothing, and no time taken.
    standWithFeetAt({330, 60});
    // The check returns how long the release will take, and 0 means that nothing fired.
    EXPECT_FLOAT_EQ(world->checkEnemyWithSensor_AfterGetKey(), 0.0f);
    EXPECT_TRUE(isHidden(first));
    EXPECT_EQ(scares(), 0);

    // Inside the circle above the (wide, low) rectangle, feet outside it.
    putPlayer(sensor->getCenter() + Vec2{0.0f, 28.0f});
    // The feet are outside the rectangle, so a normal sensor would refuse here; the release below
    // shows that the key check uses the circle alone.
    ASSERT_FALSE(sensor->getBound().containsPoint(feet()));
    EXPECT_GT(world->checkEnemyWithSensor_AfterGetKey(), 0.0f);
    // The whole group behind the key sensor leaves the hidden list in one call, even though its
    // members come out one by one.
    EXPECT_EQ(hiddenOfType(3).size(), 1u) << "only the one behind the normal sensor is left";
    EXPECT_TRUE(sensor->getActivated());
    EXPECT_EQ(delegate->scaredGroupSize, 3u);
}

TEST_F(SensorChecks, ThreeEnemiesInARowComeOutBeginThenEveryBetweenAfterTheFright) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    delegate->scareLength = 1.0f;
    delays.begin = 0.5f;
    delays.between = 0.2f;
    std::vector<EnemySprite*> group;
    // Collected in the order of the hidden list, which is also the order in which they are
    // expected to come out.
    for (EnemySprite* enemy : world->getHideEnemyObjects())
        if (enemy->getSensor()->getType() == Sensor::SensorKey)
            group.push_back(enemy);
    ASSERT_EQ(group.size(), 3u);
    const Vec2 after = group[0]->getSensor()->getPlayerAfterPos();
    putPlayer(group[0]->getSensor()->getCenter());
    // The map already has enemies in play, so the test compares against this number and not
    // against zero.
    const std::size_t appearedBefore = world->getAppearedEnemyObjects().size();

    // The fright of 1.0 s plus 0.5 + 3 x 0.2 = 1.1 s for the row.
    EXPECT_FLOAT_EQ(world->checkEnemyWithSensor_AfterGetKey(), 1.0f + 1.1f);
    // The push starts at once and lasts begin + 3 x between.
    EXPECT_TRUE(world->getSpecialMoveActive());
    const double start = now();
    // Opacity shows when each enemy comes out; the list of enemies in play cannot, since it
    // changes only once the whole row is out.
    auto fadingIn = [](const EnemySprite* e) { return e->getOpacity() > 0; };
    // The first comes after the fright and the begin delay, 1.0 + 0.5 s, and each of the others
    // 0.2 s later.
    const float comesOut[] = {1.5f, 1.7f, 1.9f};
    for (std::size_t k = 0; k < group.size(); ++k) {
        SCOPED_TRACE(k);
        // Waits until 0.05 s before the enemy is due, counted from `start` so that small errors in
        // earlier waits do not add up. The next wait ends 0.05 s after it.
        worldSeconds(static_cast<float>(start + comesOut[k] - 0.05 - now()));
        EXPECT_FALSE(fadingIn(group[k]));
        worldSeconds(0.1f);
        EXPECT_TRUE(fadingIn(group[k]));
    }
    EXPECT_EQ(world->getAppearedEnemyObjects().size(), appearedBefore)
        << "the group joins the enemies in play only when the last is out";
    // Past the full 2.1 s, so the last gap is over and the group has been handed over.
    worldSeconds(static_cast<float>(start + 2.25 - now()));
    ASSERT_EQ(world->getAppearedEnemyObjects().size(), appearedBefore + 3);
    for (std::size_t k = 0; k < group.size(); ++k) {
        EXPECT_EQ(world->getAppearedEnemyObjects()[k], group[k]) << "in front, in order";
        EXPECT_EQ(group[k]->getStatus(), EnemySprite::StatusActive);
    }
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_NEAR(player->getPositionX(), after.x, 1.5f);
    EXPECT_NEAR(player->getPositionY(), after.y, 1.5f);
}

TEST_F(SensorChecks, AnEnemyInPlayWokenByItsSubSensorLosesItAndIsNotListedTwice) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* awake = nullptr;
    for (EnemySprite* enemy : world->getAppearedEnemyObjects())
        if (enemy->getSensorSub())
            awake = enemy;
    ASSERT_NE(awake, nullptr);
    // Keeps the sub-sensor alive after the enemy has dropped it, so that its activation can still
    // be read.
    eng::RefPtr<Sensor> sub(awake->getSensorSub());
    const Rect bound = sub->getBound();
    standWithFeetAt({bound.getMidX(), bound.getMidY()});

    world->checkEnemyWithSensor_Normal();
    EXPECT_EQ(scares(), 1);
    EXPECT_EQ(awake->getSensorSub(), nullptr);
    EXPECT_TRUE(sub->getActivated());
    // Gives the release time to finish, since a second entry in the list would appear only at that
    // point.
    worldSeconds(0.2f);
    const auto& appeared = world->getAppearedEnemyObjects();
    EXPECT_EQ(std::count(appeared.begin(), appeared.end(), awake), 1);
    world->checkEnemyWithSensor_Normal();
    EXPECT_EQ(scares(), 1) << "the sub-sensor is gone";
}

TEST_F(SensorChecks, AHiddenEnemyStrikesOnlyOnceItShows) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* enemy = normalEnemy();
    ASSERT_NE(enemy, nullptr);
    // Head to head: the enemy's reach on the player's head.
    const Rect reach = enemy->getCollisionAttackRect();
    // Moves the player by the distance between the two rectangles' centres, so his head lands on
    // the enemy's reach wherever the head sits on the sprite.
    const Rect head = player->getCollisionHeadRect();
    putPlayer(player->getPosition() +
              Vec2{reach.getMidX() - head.getMidX(), reach.getMidY() - head.getMidY()});
    world->processPlayerMove({0.5f, 0.0f});
    EXPECT_NE(player->getStatus(), PlayerSprite::StatusHit) << "hidden: no part in play";

    // Shown (as a stage's opening does) but still in the hidden list.
    enemy->appear(0.0f);
    // The status turns active as frames pass, not within the call to `appear`.
    advanceFrames(2);
    ASSERT_EQ(enemy->getStatus(), EnemySprite::StatusActive);
    // Half a unit back, undoing the earlier step, so both tries happen on the same spot and only
    // the enemy's status differs.
    world->processPlayerMove({-0.5f, 0.0f});
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusHit);
    EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusAttacking);
}

TEST_F(SensorChecks, WalkingIntoTheSensorFiresItFromTheStep) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* enemy = normalEnemy();
    const Rect bound = enemy->getSensor()->getBound();
    // Feet one step below the rectangle, then a step up into it.
    standWithFeetAt({bound.getMidX(), bound.getMinY() - 1.0f});
    // Two units up from 1 below the edge leave the feet 1 inside. No check is called by hand here,
    // so the release must come from the step itself.
    step({0.0f, 2.0f});
    EXPECT_FALSE(isHidden(enemy));
    EXPECT_EQ(scares(), 1);
}

TEST_F(SensorChecks, AVisibleSensorShowsTheEnemyAtItsStartWhichStaysHiddenListed) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* owner = firstHiddenWithSensor(Sensor::SensorVisible);
    ASSERT_NE(owner, nullptr);
    EnemySprite* uncovered = normalEnemy();
    Sensor* sensor = owner->getSensor();
    // The sensor names the enemy to uncover only by a point, so that enemy's box has to contain
    // it.
    ASSERT_TRUE(uncovered->getBoundingBox().containsPoint(sensor->getEnemyStartPos()));
    const Rect bound = sensor->getBound();
    standWithFeetAt({bound.getMidX(), bound.getMidY()});

    world->checkEnemyWithSensor_Visible();
    // The owner ends up in neither list: its sensor has done its work, and it never comes into
    // play.
    EXPECT_FALSE(isHidden(owner));
    EXPECT_FALSE(hasAppeared(owner));
    worldSeconds(0.2f);
    EXPECT_EQ(uncovered->getStatus(), EnemySprite::StatusActive);
    EXPECT_TRUE(isHidden(uncovered)) << "its own sensor still releases it later";
    EXPECT_EQ(owner->getStatus(), EnemySprite::StatusHidden) << "the owner never shows";
    EXPECT_EQ(scares(), 0);
}

TEST_F(SensorChecks, ATrapDoorsEnemiesComeOutInARowAndThePushWaitsTwoAndAHalfSeconds) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    delays.begin = 0.2f;
    delays.between = 0.3f;
    EnemySprite* first = firstHiddenWithSensor(Sensor::SensorFakeGoal);
    ASSERT_NE(first, nullptr);
    Sensor* sensor = first->getSensor();
    const Vec2 after = sensor->getPlayerAfterPos();
    putPlayer(sensor->getCenter());
    // Here the time is 0.2 + 2 x 0.3 = 0.8 s for a row of two.
    EXPECT_FLOAT_EQ(world->checkEnemyWithSensor_AfterHitFakeDoor(nullptr), 0.2f + 2 * 0.3f);
    EXPECT_EQ(hiddenOfType(2).size(), 0u);
    worldSeconds(2.4f);
    EXPECT_FALSE(world->getSpecialMoveActive());
    worldSeconds(0.2f);
    EXPECT_TRUE(world->getSpecialMoveActive());
    // The push starts at 2.5 s and lasts the 0.8 s of the row, so it ends at 3.3 s; the waits now
    // total 3.4 s.
    worldSeconds(0.8f);
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_NEAR(player->getPositionX(), after.x, 1.5f);
    EXPECT_NEAR(player->getPositionY(), after.y, 1.5f);
}

}  // namespace
