// The enemies' part of the frame step: pursuit and chase-path requests, moves against walls
// and props, the strike, the enemy freeze and the paths the worker hands back.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/Sensor.h"
#include "game/steering/Component.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;
using steering::Component;
using Clock = std::chrono::steady_clock;

namespace {

// fixture_enemy_moves.tmx: 14 x 10 tiles of 32 points (320 high), walls round the edge; a
// chair at (6, 2); a wall along row 4 from column 5 to 9; below row 5 a corridor one tile
// wide at column 4 and one two tiles wide at columns 7 and 8, rows 6 to 8. Player at (1, 1).
class EnemyStep : public world_play_test::WorldPlayStage {
  protected:
    // The animations are made after the base set-up and before a test body loads a map or creates
    // an enemy.
    void SetUp() override {
        WorldPlayStage::SetUp();
        EnemySprite::makeAnimation();
    }

    // An active enemy in play that may harm the player, standing at `at`.
    EnemySprite* addEnemy(int type, Vec2 at) {
        EnemySprite* enemy = EnemySprite::create(type);
        EXPECT_NE(enemy, nullptr);
        world->getActorLayer()->addChild(enemy, 6, 6);
        enemy->setAnchorPoint(GameWorldNode::anchorForEnemy(type));
        enemy->setPosition(at);
        enemy->setShouldHarmPlayer(true);
        // The map's defaults.
        enemy->getEntity()->setMaxSpeed(60);
        enemy->getEntity()->setMaxForce(100);
        // The list is copied, extended and set back, so enemies already in play stay in it.
        // Without this entry the sprite would be in the layer but missing from the world's list of
        // enemies in play.
        std::vector<EnemySprite*> list = world->getAppearedEnemyObjects();
        list.push_back(enemy);
        world->setAppearedEnemyObjects(list);
        return enemy;
    }
    static Component* comp(EnemySprite* e) { return e->getEntity()->getComp(); }
    // Gives the enemy a path of a single waypoint, replacing the one it had, and switches path
    // following on. Other behaviours are left as they are.
    static void walkTowards(EnemySprite* e, Vec2 target) {
        comp(e)->getPath()->setPath({target});
        comp(e)->turnOn(Component::BehaviorFollowPath);
    }
    // World frame steps alone, no joystick.
    void frames(int count) {
        // The world steps before the clock moves on, so what a test reads after one frame is the
        // result of exactly one world step. The player does not walk here, since no stick input is
        // processed.
        for (int i = 0; i < count; ++i) {
            world->updateCall(static_cast<float>(kFrame));
            advanceFrames(1);
        }
    }
    // Frames at about real speed until `done` holds (the worker runs on its own clock).
    bool framesUntil(const std::function<bool()>& done, double seconds = 5) {
        // The deadline is in real time because the worker does not follow the test's clock. When
        // it passes, the result is false, and the callers assert on that instead of hanging.
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            frames(1);
            if (done())
                return true;
            // Gives the worker's thread time to run; without the pause, many simulated frames
            // would go by before it could answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Rows count downwards while y grows upwards. In the map 320 high, row 4 has its centre at y
    // 320 - 4 * 32 - 16 = 176.
    Vec2 tileCentre(int column, int row) const {
        return world->positionForCoordinate({static_cast<float>(column), static_cast<float>(row)});
    }
    // Puts the enemy so that its feet are centred on `point`.
    static void putFeet(EnemySprite* e, Vec2 point) {
        // Moves the sprite by the distance its feet are off, so the result does not depend on the
        // anchor or on where the feet sit within the sprite. Legs centred at (100, 50) with a
        // target of (110, 50) shift the sprite 10 to the right.
        const Rect leg = e->getCollisionLegRect();
        e->setPosition(e->getPosition() + (point - Vec2{leg.getMidX(), leg.getMidY()}));
    }
    // Queued, or already answered by the worker (which may be quicker than the next look).
    bool requestedOrServed(EnemySprite* e) {
        // The queue is looked at first. When the enemy is not waiting there, the finished paths
        // are taken for all enemies together, so call this only where no other enemy in the test
        // is waiting for one.
        if (world->isPathRequested(e))
            return true;
        for (const auto& finished : world->takeFinishedPaths())
            if (finished.enemy == e)
                return true;
        return false;
    }
    // Returns the first prop in the world's list, or null when the map has none, which the caller
    // has to check.
    CollisableSprite* chair() const {
        for (CollisableSprite* prop : world->getCollisionObject()) return prop;
        return nullptr;
    }
};

TEST_F(EnemyStep, AChaserCloserThan32UnitsPursuesAndFartherKeepsItsPath) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    putPlayer(tileCentre(5, 2));
    frames(1);  // the worker aims at the feet recorded here
    struct Case {
        float distance;
        bool pursues;
    };
    // The two distances lie one unit either side of the limit of 32, so a small shift of the limit
    // makes one of the cases fail.
    for (const Case c : {Case{31, true}, Case{33, false}}) {
        SCOPED_TRACE(c.distance);
        EnemySprite* e = addEnemy(1, player->getPosition() + Vec2{c.distance, 0});
        e->setShouldFollowPlayer(true);
        // Both enemies start out on an unfinished path, so the distance alone decides whether it
        // is given up for the pursuit.
        walkTowards(e, tileCentre(12, 1));
        frames(1);
        EXPECT_EQ(comp(e)->isOn(Component::BehaviorPursuit), c.pursues);
        EXPECT_EQ(comp(e)->isOn(Component::BehaviorFollowPath), !c.pursues);
        if (c.pursues) {
            EXPECT_EQ(comp(e)->getTargetAgent1(), player->getEntity());
            EXPECT_TRUE(requestedOrServed(e)) << "off its path, it asks for a new one";
        } else {
            // This enemy still has a path to walk, so it has no reason to ask.
            EXPECT_FALSE(world->isPathRequested(e));
        }
        // Withdraws the request and empties the list, so that the first enemy takes no part in the
        // second case.
        world->removePathRequest(e);
        world->setAppearedEnemyObjects({});
    }
}

TEST_F(EnemyStep, AChaserWithoutAPathAsksOnceAndStopsAskingWhenItGetsOne) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    putPlayer(positionWithFeetAt(tileCentre(12, 2)));
    frames(1);
    EnemySprite* e = addEnemy(1, tileCentre(2, 3));
    e->setShouldFollowPlayer(true);
    frames(1);
    // The waypoints appear only once the worker has answered and a frame has passed the answer on,
    // hence the wait instead of a fixed number of frames.
    ASSERT_TRUE(framesUntil([&] { return !comp(e)->getPath()->getWaypoints().empty(); }));
    // Queued twice, a second request would still wait its turn (one every 100 ms).
    EXPECT_FALSE(world->isPathRequested(e));
    EXPECT_TRUE(comp(e)->isOn(Component::BehaviorFollowPath));
    EXPECT_FALSE(comp(e)->isOn(Component::BehaviorPursuit));
    EXPECT_FALSE(comp(e)->getPath()->getLooped());
    const auto& waypoints = comp(e)->getPath()->getWaypoints();
    const Vec2 last = waypoints.back();
    // The margin of 10 is less than half a tile (16), so the path has to end on the player's own
    // tile.
    EXPECT_LE(std::fabs(last.x - tileCentre(12, 2).x), 10.0f);
    EXPECT_LE(std::fabs(last.y - tileCentre(12, 2).y), 10.0f);
    frames(30);
    EXPECT_FALSE(world->isPathRequested(e)) << "following an unfinished path";
    // At a top speed of 60, half a second covers at most about 30 units; 4 is enough to show that
    // it left its place.
    EXPECT_GT(e->getPosition().distance(tileCentre(2, 3)), 4.0f) << "walking it";
}

TEST_F(EnemyStep, TheMobAndKind20PassThroughFurnitureButNoKindThroughWalls) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    CollisableSprite* seat = chair();
    ASSERT_NE(seat, nullptr);
    const Rect chairRect = seat->getCollisionRect();
    struct Case {
        int type;
        bool throughChair;
    };
    for (const Case c : {Case{0, true}, Case{20, true}, Case{1, false}, Case{4, false}}) {
        SCOPED_TRACE(c.type);
        EnemySprite* e = addEnemy(c.type, {});
        // The feet start 30 left of the chair and the target lies 90 beyond its left edge. Four
        // seconds at a top speed of 60 leave ample time to get there, so an enemy still on the
        // left was held back.
        putFeet(e, {chairRect.getMinX() - 30, chairRect.getMidY()});
        walkTowards(e, e->getPosition() + Vec2{120, 0});
        frames(240);
        const Rect leg = e->getCollisionLegRect();
        if (c.throughChair)
            EXPECT_GT(leg.getMinX(), chairRect.getMaxX());
        else
            EXPECT_LE(leg.getMaxX(), chairRect.getMinX() + 1);

        // Down onto the wall of row 4.
        putFeet(e, {tileCentre(7, 3).x, tileCentre(7, 3).y});
        // The feet start at y 208 and aim for 108, while the wall fills 160 to 192. An enemy that
        // passed through would end up below the wall, not just inside it.
        walkTowards(e, e->getPosition() + Vec2{0, -100});
        frames(240);
        // This alone would also hold for an enemy that had come out on the far side; the height
        // check that follows rules that out.
        EXPECT_FALSE(world->hitTilesAtPos(
            {e->getCollisionLegRect().getMidX(), e->getCollisionLegRect().getMinY()}));
        // Half a tile above the centre of row 4 is the wall's upper face, at y 192, with one unit
        // of tolerance.
        EXPECT_GE(e->getCollisionLegRect().getMinY(), tileCentre(7, 4).y + 16 - 1);
        world->setAppearedEnemyObjects({});
        // Leaves the actor layer as well as the list before the next kind is tried on the same
        // course.
        e->removeFromParent();
    }
}

TEST_F(EnemyStep, AStrikeKillsThePlayerUnlessTheWorldIsFrozen) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    putPlayer(tileCentre(3, 2));
    EnemySprite* mob = addEnemy(0, {});
    // The mob's reach right over the player's head.
    const Rect head = player->getCollisionHeadRect();
    // The attack area is offset from the sprite's position, so the mob is moved by the difference
    // between the two centres rather than placed on the head directly.
    const Rect reach = mob->getCollisionAttackRect();
    mob->setPosition(mob->getPosition() +
                     Vec2{head.getMidX() - reach.getMidX(), head.getMidY() - reach.getMidY()});
    // The freeze has to come before the first frame, because the mob is already within reach and
    // would strike at once.
    world->setFreezeEnemy(true);
    frames(30);
    EXPECT_EQ(mob->getStatus(), EnemySprite::StatusActive);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusStay);

    world->setFreezeEnemy(false);
    // Taken before the frame that starts the strike, so the time of the delegate's call can be
    // measured from it.
    const double start = now();
    frames(1);
    // The mob's strike and the player's hit belong to the same frame; there is no delay in
    // between.
    EXPECT_EQ(mob->getStatus(), EnemySprite::StatusAttacking);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusHit);
    EXPECT_EQ(mob->getLocalZOrder(), world->getZOrderForPosition(mob->getPosition()));
    // The mob's strike lasts 1.5 s; the player vanishes 0.35 s before it ends.
    frames(60);
    // 61 frames have passed, about 1.02 s, short of the 1.5 - 0.35 = 1.15 s at which he vanishes.
    EXPECT_TRUE(player->isVisible());
    frames(10);  // 1.18 s
    EXPECT_FALSE(player->isVisible());
    EXPECT_NEAR(delegate->timeOf("dieByAttack") - start, 1.15, 0.03);
    // Brings the total to 96 frames, or 1.6 s, past the end of the strike, when his status turns
    // to dead.
    frames(25);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusDead);
    EXPECT_EQ(played("SE_Knife.mp3"), 1);
}

TEST_F(EnemyStep, PauseStopsEveryEnemyAndResumeGivesBackItsOwnBehaviourHalfASecondLater) {
    ASSERT_NE(load("fixture_objects.tmx"), nullptr);
    EnemySprite* mob = world->getAppearedEnemyObjects().at(0);  // patrols
    EnemySprite* hidden = world->getHideEnemyObjects().at(0);   // chases once out
    ASSERT_TRUE(comp(mob)->isOn(Component::BehaviorFollowPath));
    // Switched on by hand so that the pause has something to switch off on a hidden enemy too.
    comp(hidden)->turnOn(Component::BehaviorPursuit);
    world->pauseAllEnemy();
    EXPECT_TRUE(world->getFreezeEnemy());
    EXPECT_FALSE(comp(mob)->isOn(Component::BehaviorFollowPath));
    EXPECT_FALSE(comp(hidden)->isOn(Component::BehaviorPursuit));
    const Vec2 standing = mob->getPosition();
    frames(30);
    EXPECT_EQ(mob->getPosition(), standing);

    world->resumeAllEnemy();
    // The two advances straddle the half second: at 0.45 s the freeze must still hold, at 0.55 s
    // it must be over.
    advance(0.45f);
    EXPECT_TRUE(world->getFreezeEnemy());
    EXPECT_FALSE(comp(mob)->isOn(Component::BehaviorFollowPath));
    advance(0.1f);
    EXPECT_FALSE(world->getFreezeEnemy());
    EXPECT_TRUE(comp(mob)->isOn(Component::BehaviorFollowPath));
    EXPECT_FALSE(comp(mob)->isOn(Component::BehaviorPursuit)) << "the patrol does not chase";
    // What comes back differs by enemy: the patrol gets its path again, while the one that chases
    // gets the pursuit with the player as its target.
    EXPECT_TRUE(comp(hidden)->isOn(Component::BehaviorPursuit));
    EXPECT_EQ(comp(hidden)->getTargetAgent1(), player->getEntity());
    EXPECT_FALSE(comp(hidden)->isOn(Component::BehaviorFollowPath)) << "it has no path";
    frames(30);
    EXPECT_NE(mob->getPosition(), standing) << "patrolling again";
}

TEST_F(EnemyStep, APauseAfterAResumeIsNotUndoneByIt) {
    ASSERT_NE(load("fixture_objects.tmx"), nullptr);
    world->pauseAllEnemy();
    world->resumeAllEnemy();
    // The second pause falls within the half second in which the resume is still waiting.
    advance(0.2f);
    world->pauseAllEnemy();
    // By now 1.2 s have passed since the resume, well beyond its delay, so a resume still pending
    // would have lifted the freeze.
    advance(1.0f);
    EXPECT_TRUE(world->getFreezeEnemy());
    EXPECT_FALSE(comp(world->getAppearedEnemyObjects()[0])->isOn(Component::BehaviorFollowPath));
}

TEST_F(EnemyStep, AnEnemyTakenOutOfTheWorldGetsNoPath) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    putPlayer(tileCentre(12, 2));
    EnemySprite* gone = addEnemy(1, tileCentre(2, 3));
    EnemySprite* stays = addEnemy(1, tileCentre(2, 1));
    gone->setShouldFollowPlayer(true);
    frames(1);  // the first is queued first
    stays->setShouldFollowPlayer(true);
    frames(1);
    // The enemy is withdrawn from the request queue, the world's list and the layer first, and
    // only then is the pool drained. What the pool still holds of it is thus released before the
    // wait for the worker begins.
    world->removePathRequest(gone);
    world->setAppearedEnemyObjects({stays});
    gone->removeFromParent();
    eng::AutoreleasePool::current().drain();
    // The removed enemy had asked first, so once the second one has its path, the worker is past
    // the point where the first would have been served.
    ASSERT_TRUE(framesUntil([&] { return !comp(stays)->getPath()->getWaypoints().empty(); }));
    // A few more frames give a late answer the chance to arrive; the test expects them to run
    // without needing the removed enemy.
    frames(5);
}

TEST_F(EnemyStep, TwoTileKindsAreRoutedHalfATileOverInAWideCorridorOnly) {
    ASSERT_NE(load("fixture_enemy_moves.tmx"), nullptr);
    struct Case {
        int type;
        int column;  // of the corridor
        float shift;
    };
    // Vertical moves at column 7 of the two-wide corridor go half a tile right, towards the
    // free column 8; the one-wide corridor and the one-tile kinds stay on the tile centres.
    for (const Case c : {Case{14, 7, 16}, Case{6, 7, 16}, Case{14, 4, 0}, Case{13, 7, 0}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " column " << c.column);
        putPlayer(positionWithFeetAt(tileCentre(c.column, 6)));
        frames(1);
        // The enemy stands two rows below the player in the same column, so the route is purely
        // vertical. Its own tile, row 8, is not among the waypoints.
        EnemySprite* e = addEnemy(c.type, tileCentre(c.column, 8));
        e->setShouldFollowPlayer(true);
        e->setShouldHarmPlayer(true);
        ASSERT_TRUE(framesUntil([&] { return !comp(e)->getPath()->getWaypoints().empty(); }));
        const auto waypoints = comp(e)->getPath()->getWaypoints();
        ASSERT_EQ(waypoints.size(), 2u) << "rows 7 and 6";
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            // The first waypoint belongs to row 7, the second to row 6. In column 7 the centre is
            // at x 240, and the shift of 16 moves it to 256, the border with column 8.
            const Vec2 centre = tileCentre(c.column, 7 - static_cast<int>(i));
            // The tolerance of 10 is smaller than the shift of 16, so a shifted and an unshifted
            // path cannot pass for each other.
            EXPECT_LE(std::fabs(waypoints[i].x - (centre.x + c.shift)), 10.0f) << i;
            EXPECT_LE(std::fabs(waypoints[i].y - centre.y), 10.0f) << i;
        }
        world->removePathRequest(e);
        world->setAppearedEnemyObjects({});
        e->removeFromParent();
    }
}

TEST_F(EnemyStep, OnStageOneWhatAFiredSensorWokeAboveThePlayerChasesHimOnceHeLeavesIt) {
    for (int stage : {1, 2}) {
        SCOPED_TRACE(stage);
        ASSERT_NE(load("fixture_objects.tmx", stage), nullptr);
        // The hidden group's enemies stand above the player and carry the "room" sensor.
        std::vector<EnemySprite*> woken = world->getHideEnemyObjects();
        // Brings the hidden enemies into play without firing their sensor, which stays under the
        // test's control.
        world->setAppearedEnemyObjects(woken);
        for (EnemySprite* e : woken) {
            // Both flags start out false, so a chase seen later must have been started by the
            // frame step.
            e->setShouldFollowPlayer(false);
            e->setShouldHarmPlayer(false);
        }
        Sensor* sensor = woken[0]->getSensor();
        // Conditions the map has to meet: the player is below the enemy and outside the sensor's
        // circle. The distance is compared squared, as the range is kept squared.
        ASSERT_LT(player->getPositionY(), woken[0]->getPositionY());
        ASSERT_GT(sensor->getCenter().distanceSquared(player->getPosition()), sensor->getRangeSQ());
        frames(1);
        EXPECT_FALSE(woken[0]->getShouldFollowPlayer()) << "the sensor has not fired";
        sensor->setActivated(true);
        // Turned before the deciding frame, so that on stage 1 the two enemies, woken alike,
        // differ in their result.
        woken[1]->setRotation(90);
        frames(1);
        EXPECT_EQ(woken[0]->getShouldFollowPlayer(), stage == 1);
        EXPECT_EQ(comp(woken[0])->isOn(Component::BehaviorPursuit), stage == 1);
        EXPECT_FALSE(woken[1]->getShouldFollowPlayer()) << "a turned enemy stays";
        // Takes this stage's world out of the layer before the next one is loaded.
        layer->removeChild(world);
    }
}

}  // namespace
