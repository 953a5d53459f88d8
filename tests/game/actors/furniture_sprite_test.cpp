/*
 * Checks the bed and the stretcher, which share a base class and its settings but part ways once
 * they are lost from sight. A first sight starts either of them along its path; losing sight makes
 * the bed turn around and keep following, while the stretcher goes back to rest where its path
 * begins. The path and the switch for following it belong to the steering component behind the
 * piece's entity, and the fixture's helpers read them there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/BedSprite.h"
#include "game/actors/Sensor.h"
#include "game/actors/StretcherSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;
using eng::Vec2;
using steering::Component;

class FurnitureSpriteTest : public ActorStage {
  protected:
    // Gives a copy, so the result stays valid when the piece's path is later turned or replaced.
    static std::vector<Vec2> waypointsOf(const FurnitureSprite* piece) {
        return piece->getEntity()->getComp()->getPath()->getWaypoints();
    }
    static bool followsPath(const FurnitureSprite* piece) {
        return piece->getEntity()->getComp()->isOn(Component::BehaviorFollowPath);
    }
};

TEST_F(FurnitureSpriteTest, BedAndStretcherShareTheirSetUpButNotTheirPicture) {
    BedSprite* bed = BedSprite::create();
    StretcherSprite* stretcher = StretcherSprite::create();
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(stretcher, nullptr);
    auto& frames = eng::SpriteFrameCache::getInstance();
    EXPECT_EQ(bed->getSpriteFrame(), frames.getSpriteFrameByName("main_bed.png"));
    EXPECT_EQ(stretcher->getSpriteFrame(), frames.getSpriteFrameByName("main_stretcher.png"));
    // The casts give both pointers one type; a braced list of two different pointer types could
    // not be looped over.
    for (FurnitureSprite* piece :
         {static_cast<FurnitureSprite*>(bed), static_cast<FurnitureSprite*>(stretcher)}) {
        // Holds for the bed too, so this type does not tell the two pieces apart.
        EXPECT_EQ(piece->getType(), TerrainSprite::TypeStretcher);
        piece->setAnchorPoint({0, 0});
        EXPECT_EQ(piece->getCollisionRect(), eng::Rect(3, 0, 60, 32));
        // A squared range: 28 * 28 = 784.
        EXPECT_FLOAT_EQ(piece->getCheckCollisonRangeSQ(), 784);
        EXPECT_FLOAT_EQ(piece->getEntity()->getMaxForce(), 10);
        EXPECT_FLOAT_EQ(piece->getEntity()->getMaxSpeed(), 100);
        EXPECT_FALSE(piece->getHitPlayer());
        EXPECT_EQ(piece->getSensor(), nullptr);
        EXPECT_FALSE(followsPath(piece));
    }
}

TEST_F(FurnitureSpriteTest, TheSensorIsRetainedUntilReplaced) {
    BedSprite* bed = BedSprite::create();
    Sensor* first = Sensor::create({0, 0}, 10);
    const int before = first->getReferenceCount();
    bed->setSensor(first);
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    // A second retain here would have no release to match it, since replacing the sensor gives
    // back just one reference.
    bed->setSensor(first);
    EXPECT_EQ(first->getReferenceCount(), before + 1);
    Sensor* second = Sensor::create({1, 1}, 10);
    bed->setSensor(second);
    EXPECT_EQ(bed->getSensor(), second);
    EXPECT_EQ(first->getReferenceCount(), before);
}

TEST_F(FurnitureSpriteTest, FirstSightStartsThePath) {
    StretcherSprite* stretcher = StretcherSprite::create();
    stretcher->processOnSight();
    EXPECT_TRUE(stretcher->getOnSight());
    EXPECT_TRUE(followsPath(stretcher));
    // A second sight changes nothing, not even a path following switched off meanwhile.
    stretcher->getEntity()->getComp()->turnFollowPathOff();
    stretcher->processOnSight();
    EXPECT_FALSE(followsPath(stretcher));
}

TEST_F(FurnitureSpriteTest, ABedTurnsBackEachTimeItIsLostFromSight) {
    BedSprite* bed = BedSprite::create();
    layer->addChild(bed);
    const std::vector<Vec2> path{{0, 0}, {50, 0}, {100, 0}};
    bed->setPath(path);
    bed->processOutSight();  // never seen: nothing
    EXPECT_EQ(waypointsOf(bed), path);

    // The bed has to be seen first, as losing sight of it has no effect otherwise.
    bed->processOnSight();
    bed->processOutSight();
    EXPECT_FALSE(bed->getOnSight());
    EXPECT_TRUE(followsPath(bed));
    // Turning keeps only the two ends: {0, 0}, {50, 0}, {100, 0} becomes {100, 0}, {0, 0}. The
    // middle point is not restored, so the next turn gives {0, 0}, {100, 0}.
    EXPECT_EQ(waypointsOf(bed), (std::vector<Vec2>{{100, 0}, {0, 0}}));
    EXPECT_EQ(bed->getEntity()->getComp()->getPath()->getCurrentIndex(), 0u);

    bed->processOnSight();
    bed->processOutSight();
    EXPECT_EQ(waypointsOf(bed), (std::vector<Vec2>{{0, 0}, {100, 0}}));
}

TEST_F(FurnitureSpriteTest, AStretcherLostFromSightIsBackAtRestOnItsFirstWaypoint) {
    StretcherSprite* stretcher = StretcherSprite::create();
    layer->addChild(stretcher);
    stretcher->setPath({{10, 10}, {200, 10}});
    stretcher->setPosition({10, 10});
    stretcher->processOnSight();
    // Halfway along, struck the player, moving.
    for (int i = 0; i < 180; ++i) {
        // Moves the agent by hand for 180 frames of 1/60 s, 3 s in all. The steering is worked out
        // first, because the velocity read on the next line is its result.
        MoveEntity* agent = stretcher->getEntity();
        agent->updateCalculate(1.0f / 60);
        agent->updateObjectWithVeloc(agent->getVelocity(), 1.0f / 60);
    }
    // Makes sure the stretcher has really left x = 10; otherwise the return checked below would
    // prove nothing.
    ASSERT_GT(stretcher->getPositionX(), 20.0f);
    // Moves the path on and sets the hit flag, so that each reset has something to undo.
    stretcher->getEntity()->getComp()->getPath()->setNextWaypoint();
    stretcher->setHitPlayer(true);

    stretcher->processOutSight();
    EXPECT_FALSE(stretcher->getOnSight());
    EXPECT_FALSE(followsPath(stretcher));
    EXPECT_FALSE(stretcher->getHitPlayer());
    EXPECT_EQ(stretcher->getPosition(), Vec2(10, 10));
    // The sprite and its agent each keep a position, and both must go back, or the two would
    // disagree at the next start.
    EXPECT_EQ(stretcher->getEntity()->getPosition(), Vec2(10, 10));
    EXPECT_EQ(stretcher->getEntity()->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(stretcher->getEntity()->getComp()->getPath()->getCurrentIndex(), 0u);
    EXPECT_EQ(waypointsOf(stretcher), (std::vector<Vec2>{{10, 10}, {200, 10}}));
}

}  // namespace
