// The sensors that act on props: lockers opened by stage (and the release timed on the
// opening), key-gated lockers, shaken lockers, beds started by the player and turned back by
// a bed sensor, and stage 4's beds that uncover lying enemies.

#include <gtest/gtest.h>

#include "game/actors/BedSprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/StretcherSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/SensorStage.h"

using eng::Rect;
using eng::Vec2;
using Opening = GameWorldNode::LockerOpening;

namespace {

// Each test loads one small map under a chosen stage number, stands the player on a sensor, calls
// a single world check by hand and then runs the clock to see what the prop and its enemy do. The
// stage number matters because the same map behaves differently under it. Enemies are picked from
// the hidden list by sensor type, and lockers by position, so the load has to come first and the
// player must be in place before the check runs.
class SensorProps : public world_play_test::SensorStage {
  protected:
    static constexpr const char* kMap = "fixture_sensor_lockers.tmx";

    // Sensor and locker are paired by geometry: the first locker whose box contains the enemy's
    // start position wins, and null means that no locker stands there.
    LockerSprite* lockerHolding(const Sensor* sensor) const {
        for (LockerSprite* locker : world->getLockerObjects())
            if (locker->getBoundingBox().containsPoint(sensor->getEnemyStartPos()))
                return locker;
        return nullptr;
    }
    // Stands on the sensor's rectangle.
    void touch(const Sensor* sensor) {
        // The feet, not the sprite's centre, go to the middle of the rectangle, which keeps them
        // well inside its edges.
        const Rect bound = sensor->getBound();
        standWithFeetAt({bound.getMidX(), bound.getMidY()});
    }
};

// One row of inputs for the opening rule with the answer expected; the key and the chase are
// separate flags because either can turn a shut locker into a fast one.
struct OpeningCase {
    int stage;
    int type;
    bool follows;
    bool key;
    Opening opening;
};

TEST_F(SensorProps, EachStageOpensItsLockersItsOwnWay) {
    // Rows are paired to isolate one input. Stage 6 with type 3 stays shut without the key and
    // opens fast with it. Stage 24 with type 19 stays shut only when there is neither chase nor
    // key, while type 4 on that stage opens plainly with neither. Stages 18 and 19 differ for type
    // 3: fast on the first, plain on the second.
    const OpeningCase cases[] = {
        {1, 3, false, false, Opening::Open},       {2, 18, false, true, Opening::Open},
        {3, 3, false, false, Opening::FastOpen},   {10, 4, false, false, Opening::FastOpen},
        {25, 3, false, false, Opening::FastOpen},  {30, 19, false, false, Opening::FastOpen},
        {6, 3, false, false, Opening::StayShut},   {6, 3, false, true, Opening::FastOpen},
        {18, 18, false, false, Opening::StayShut}, {19, 18, false, true, Opening::FastOpen},
        {18, 3, false, false, Opening::FastOpen},  {19, 3, false, false, Opening::Open},
        {18, 4, false, true, Opening::Open},       {24, 19, true, false, Opening::FastOpen},
        {24, 19, false, false, Opening::StayShut}, {24, 19, false, true, Opening::FastOpen},
        {24, 4, false, false, Opening::Open},      {23, 19, false, false, Opening::Open},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << c.stage << " type " << c.type << (c.follows ? " chasing" : "")
                     << (c.key ? " with key" : ""));
        EXPECT_EQ(GameWorldNode::lockerOpeningFor(c.stage, c.type, c.follows, c.key), c.opening);
    }
}

struct DelayCase {
    int stage;
    float opensAfter;  // the locker's rattle: 1.1 s for a plain opening, none for a fast one
    // Seconds from the check until the enemy appears, opening included: stage 1 gives 1.1 + 0.75 =
    // 1.85, stage 24 gives 1.1 + 1.5 = 2.6.
    float releasedAfter;
};

TEST_F(SensorProps, TheLockerReleaseWaitsTheOpeningAndTheStagesDelay) {
    const DelayCase cases[] = {
        {1, 1.1f, 1.85f},
        {3, 0.0f, 0.0f},
        {24, 1.1f, 2.6f},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        ASSERT_NE(loadWithDelays(kMap, c.stage), nullptr);
        EnemySprite* enemy = firstHiddenWithSensor(Sensor::SensorLock2);
        ASSERT_NE(enemy, nullptr);
        LockerSprite* locker = lockerHolding(enemy->getSensor());
        ASSERT_NE(locker, nullptr);
        touch(enemy->getSensor());

        world->checkEnemyWithSensor_LockerManual();
        EXPECT_EQ(locker->getStatus(), LockerSprite::StatusOpening);
        // The enemy leaves the hidden list as soon as the check fires, long before it appears, so
        // isHidden and hasAppeared have to be read as two separate facts.
        EXPECT_FALSE(isHidden(enemy));
        EXPECT_EQ(scares(), 1);
        // A release without delay has no "before" to look at, and subtracting the margin would ask
        // the clock for a negative time.
        if (c.releasedAfter > 0.0f) {
            worldSeconds(c.releasedAfter - 0.05f);
            EXPECT_FALSE(hasAppeared(enemy));
        }
        // Together with the wait above this brackets the release within 0.05 s either way: for
        // stage 1 it is absent at 1.80 s and out at 1.90 s.
        worldSeconds(0.1f);
        EXPECT_TRUE(hasAppeared(enemy));
        worldSeconds(0.3f);
        EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusActive);

        // The next pass loads the map again and expects exactly one scare, so the old world and
        // the recorded calls must both go.
        layer->removeAllChildren();
        delegate->calls.clear();
    }
}

TEST_F(SensorProps, TheLockerPushLastsTheOpeningAndTheBeginDelay) {
    ASSERT_NE(loadWithDelays(kMap, 1), nullptr);
    // Set before the check, so that the push started there takes it into account.
    delays.begin = 0.5f;
    EnemySprite* enemy = firstHiddenWithSensor(Sensor::SensorLock2);
    const Vec2 after = enemy->getSensor()->getPlayerAfterPos();
    touch(enemy->getSensor());
    world->checkEnemyWithSensor_LockerManual();
    // The push should end at 1.1 s of opening + 0.5 s of begin delay = 1.6 s; it is still active
    // at 1.55 s and over at 1.65 s.
    worldSeconds(1.55f);
    EXPECT_TRUE(world->getSpecialMoveActive());
    worldSeconds(0.1f);
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_NEAR(player->getPositionX(), after.x, 1.5f);
    EXPECT_NEAR(player->getPositionY(), after.y, 1.5f);
}

TEST_F(SensorProps, AKeyGatedLockerOpensAtTheFirstTouchAfterTheKeyNotFromAfar) {
    ASSERT_NE(loadWithDelays(kMap, 6), nullptr);
    EnemySprite* enemy = firstHiddenWithSensor(Sensor::SensorLock2);
    Sensor* sensor = enemy->getSensor();
    LockerSprite* locker = lockerHolding(sensor);
    touch(sensor);
    world->checkEnemyWithSensor_LockerManual();
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusClosed);
    EXPECT_TRUE(isHidden(enemy));
    // A refused touch must leave the sensor unspent, or the later touch with the key could not
    // fire it.
    EXPECT_FALSE(sensor->getActivated());
    EXPECT_EQ(scares(), 0);

    // The key is picked up across the room.
    standWithFeetAt(world->getPlayerStartPosition());
    giveKey();
    // Having the key is not enough: the player is off the rectangle now, so the locker and its
    // enemy must not react.
    world->checkEnemyWithSensor_LockerManual();
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusClosed);
    EXPECT_TRUE(isHidden(enemy));

    touch(sensor);
    world->checkEnemyWithSensor_LockerManual();
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusOpening);
    EXPECT_FALSE(isHidden(enemy));
    // Less than the 1.1 s rattle of a plain opening, so an enemy already out by now shows that the
    // key gives the fast one.
    worldSeconds(0.8f);
    EXPECT_TRUE(hasAppeared(enemy));
}

TEST_F(SensorProps, AShakeSensorRattlesItsClosedLockerAndItsOwnerStaysOut) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    EnemySprite* owner = firstHiddenWithSensor(Sensor::SensorLock3);
    ASSERT_NE(owner, nullptr);
    LockerSprite* locker = lockerHolding(owner->getSensor());
    ASSERT_NE(locker, nullptr);
    touch(owner->getSensor());
    world->checkEnemyWithSensor_LockerShake();
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusShaking);
    // Firing takes the owner off the hidden list without bringing it out, which is also why the
    // second check below finds nothing to shake.
    EXPECT_FALSE(isHidden(owner));
    EXPECT_FALSE(hasAppeared(owner)) << "the owner never comes out";
    worldSeconds(1.3f);
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusShaken);
    world->checkEnemyWithSensor_LockerShake();
    EXPECT_EQ(locker->getStatus(), LockerSprite::StatusShaken) << "its owner has left the list";
    EXPECT_EQ(scares(), 0);
}

TEST_F(SensorProps, ABedStartsInSightWithOneBumpAndABedSensorTurnsItBack) {
    ASSERT_NE(loadWithDelays(kMap), nullptr);
    ASSERT_EQ(world->getBedObjects().size(), 1u);
    BedSprite* bed = world->getBedObjects()[0];
    Sensor* sensor = bed->getSensor();
    ASSERT_NE(sensor, nullptr);
    putPlayer(sensor->getCenter());
    world->checkBedWithSensor();
    EXPECT_TRUE(bed->getFollowsPath());
    EXPECT_TRUE(sensor->getActivated());
    // The bed is already on its path, so this repeat must not play the bump again.
    world->checkBedWithSensor();
    EXPECT_EQ(played("SE_MoveBed.mp3"), 1);

    EnemySprite* control = firstHiddenWithSensor(Sensor::SensorBed);
    ASSERT_NE(control, nullptr);
    // Kept as a copy, because the bed sensor changes the path and the old order is needed for the
    // comparison.
    const std::vector<Vec2> before = bed->getEntity()->getComp()->getPath()->getWaypoints();
    ASSERT_EQ(before.size(), 2u);
    touch(control->getSensor());
    world->checkEnemyWithSensor_BedManual();
    EXPECT_FALSE(isHidden(control));
    EXPECT_FALSE(bed->getOnSight());
    EXPECT_EQ(bed->getEntity()->getComp()->getPath()->getWaypoints(),
              (std::vector<Vec2>{before[1], before[0]}))
        << "its path ends swapped";
}

TEST_F(SensorProps, OnStageFourTheBedUncoversTheLyingEnemiesOnce) {
    ASSERT_NE(loadWithDelays(kMap, 4), nullptr);
    BedSprite* bed = world->getBedObjects().at(0);
    EnemySprite* lying = nullptr;
    // Type 3 alone is not enough to find the lying enemy; its sensor must also be the normal kind.
    // If several matched, the last would be used.
    for (EnemySprite* enemy : hiddenOfType(3))
        if (enemy->getSensor()->getType() == Sensor::SensorNormal)
            lying = enemy;
    ASSERT_NE(lying, nullptr);
    putPlayer(bed->getSensor()->getCenter());
    world->checkBedWithSensor();
    // The uncovering falls between 1.2 s and 1.4 s after the bed starts, so the status is read on
    // both sides of it.
    worldSeconds(1.2f);
    EXPECT_EQ(lying->getStatus(), EnemySprite::StatusHidden);
    worldSeconds(0.2f);
    EXPECT_EQ(lying->getStatus(), EnemySprite::StatusActive);
    // Status and list membership part here: the enemy is active to look at, yet stays in the
    // hidden list and plays no walk animation.
    EXPECT_TRUE(isHidden(lying)) << "shown, but still waiting for its own sensor";
    EXPECT_EQ(lying->getActionByTag(BaseMoveSprite::kWalkAnimationTag), nullptr);
}

TEST_F(SensorProps, OnStageSixAStretcherRollsOnlyForAPlayerWithTheKey) {
    ASSERT_NE(loadWithDelays(kMap, 6), nullptr);
    ASSERT_EQ(world->getStretcherObjects().size(), 1u);
    StretcherSprite* stretcher = world->getStretcherObjects()[0];
    Sensor* sensor = stretcher->getSensor();
    ASSERT_NE(sensor, nullptr);
    putPlayer(sensor->getCenter());
    world->checkStretcherWithSensor();
    // Firing the sensor and rolling are separate: without the key the sensor is spent and the bump
    // heard, but the stretcher stays put.
    EXPECT_TRUE(sensor->getActivated());
    EXPECT_FALSE(stretcher->getFollowsPath());
    EXPECT_EQ(played("SE_MoveBed.mp3"), 1);
    worldSeconds(2.0f);  // past the bump sound's pause
    giveKey();
    // The sensor is already activated, so the stretcher must still be considered after its first
    // firing for the key to set it rolling.
    world->checkStretcherWithSensor();
    EXPECT_TRUE(stretcher->getFollowsPath());
    EXPECT_EQ(played("SE_MoveBed.mp3"), 1) << "only on the first firing";
}

TEST_F(SensorProps, OnStageFourteenTheKindThreeWaitsUntilTheFirstStretcherStops) {
    ASSERT_NE(loadWithDelays(kMap, 14), nullptr);
    StretcherSprite* stretcher = world->getStretcherObjects().at(0);
    EnemySprite* held = nullptr;
    for (EnemySprite* enemy : hiddenOfType(3))
        if (enemy->getSensor()->getType() == Sensor::SensorNormal)
            held = enemy;
    ASSERT_NE(held, nullptr);
    touch(held->getSensor());

    // The stretcher's state is set by hand, so the player can stay on the enemy's sensor
    // throughout and only the stretcher changes between the two checks.
    stretcher->processOnSight();
    world->checkEnemyWithSensor_Normal();
    EXPECT_TRUE(isHidden(held));
    // The held enemy's sensor must stay unspent while it waits, so that the same touch releases it
    // once the stretcher is out of sight.
    EXPECT_FALSE(held->getSensor()->getActivated());

    stretcher->processOutSight();
    world->checkEnemyWithSensor_Normal();
    EXPECT_FALSE(isHidden(held));
}

}  // namespace
