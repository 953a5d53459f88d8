// Beds and stretchers in the frame step: pushed, rolling along their paths, stopped by the
// player, bouncing off walls with the bump sound, and the path finder's grid that follows
// them; and the mouths that swallow the player's feet.

#include <gtest/gtest.h>

#include <optional>

#include "engine/joystick/JoystickSkinnedBase.h"
#include "game/actors/BedSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/StretcherSprite.h"
#include "game/collision/CollisionData.h"
#include "game/collision/CollisionManager.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

// fixture_scare_props.tmx: 10 x 20 tiles of 32 points (640 high), walls round the edge. A
// dynamic stretcher centred on (192, 176), a bed whose path runs from (64, 480) to
// (224, 480), a mouth at cell (2, 17); the player starts on tile (4, 12).
class FurnitureStep : public world_play_test::WorldPlayStage {
  protected:
    void SetUp() override {
        WorldPlayStage::SetUp();
        ASSERT_NE(load("fixture_scare_props.tmx", stage()), nullptr);
        ASSERT_EQ(world->getStretcherObjects().size(), 1u);
        ASSERT_EQ(world->getBedObjects().size(), 1u);
        stretcher = world->getStretcherObjects().front();
        bed = world->getBedObjects().front();
    }
    virtual int stage() const { return 1; }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world->updateCall(static_cast<float>(kFrame));
            advanceFrames(1);
        }
    }
    // The player's feet centred at `point`.
    void putFeetAt(Vec2 point) { putPlayer(positionWithFeetAt(point)); }
    // Feet just left of the stretcher, level with its middle, `gap` short of touching it.
    void putFeetLeftOf(const StretcherSprite* piece, float gap) {
        const Rect r = piece->getCollisionRect();
        const Rect leg = player->getCollisionLegRect();
        putFeetAt({r.getMinX() - gap - leg.size.width / 2, r.getMidY()});
    }
    static bool followsPath(const FurnitureSprite* piece) {
        return piece->getEntity()->getComp()->isOn(steering::Component::BehaviorFollowPath);
    }
    // Whether the path finder's grid has the cell under the point blocked.
    bool finderBlocks(Vec2 point) const {
        const Vec2 tile = world->tileCoordinateForPosition(point);
        return world->getPathFinder()
                   ->getMap()[static_cast<std::size_t>(tile.y)][static_cast<std::size_t>(tile.x)] ==
               1;
    }

    StretcherSprite* stretcher = nullptr;
    BedSprite* bed = nullptr;
};

TEST_F(FurnitureStep, FurnitureGroupsArePlacedOnTheirFirstPathPoint) {
    EXPECT_TRUE(stretcher->getDymamicPhysics());
    EXPECT_EQ(stretcher->getPosition(), Vec2(192, 176));
    EXPECT_EQ(stretcher->getLocalZOrder(), world->getZOrderForPosition({192, 176}));
    EXPECT_EQ(stretcher->getTag(), 5);
    EXPECT_FALSE(followsPath(stretcher));
    EXPECT_EQ(stretcher->getSensor(), nullptr);

    EXPECT_FALSE(bed->getDymamicPhysics());
    EXPECT_EQ(bed->getPosition(), Vec2(64, 480));
    EXPECT_EQ(bed->getTag(), 7);
    EXPECT_FLOAT_EQ(bed->getEntity()->getMaxSpeed(), 60);
    EXPECT_FLOAT_EQ(bed->getEntity()->getMaxForce(), 40);
    EXPECT_FLOAT_EQ(bed->getEntity()->getComp()->getSlowRadius(), 32);
    EXPECT_FALSE(bed->getEntity()->getComp()->getPath()->getLooped());
    ASSERT_NE(bed->getSensor(), nullptr);
    EXPECT_EQ(bed->getSensor()->getType(), Sensor::SensorBed);
    for (CollisableSprite* piece :
         {static_cast<CollisableSprite*>(stretcher), static_cast<CollisableSprite*>(bed)}) {
        const auto& list = world->getCollisionObject();
        EXPECT_NE(std::find(list.begin(), list.end(), piece), list.end());
    }
}

TEST_F(FurnitureStep, ASideStepOfMoreThanOneUnitPushesTheStretcher) {
    putFeetLeftOf(stretcher, 0.5f);
    world->processPlayerMove({1, 0});
    EXPECT_EQ(stretcher->getEntity()->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(played("SE_MoveBed.mp3"), 0);

    world->processPlayerMove({1.01f, 0});
    EXPECT_NEAR(stretcher->getEntity()->getVelocity().x, 5.05f, 1e-4);
    EXPECT_EQ(played("SE_MoveBed.mp3"), 1);
    // The player stops at it; the stretcher rolls off.
    const float before = stretcher->getPositionX();
    frames(30);
    EXPECT_GT(stretcher->getPositionX(), before);
}

TEST_F(FurnitureStep, APushedStretcherRollsToTheWallAndBouncesBack) {
    putFeetLeftOf(stretcher, 0.5f);
    for (int i = 0; i < 40; ++i) step({2, 0});
    const float speed = stretcher->getEntity()->getVelocity().x;
    EXPECT_GT(speed, 30.0f);
    // Its right end reaches the wall column (x 288) and it comes back more slowly.
    bool bounced = false;
    for (int i = 0; i < 240 && !bounced; ++i) {
        frames(1);
        bounced = stretcher->getEntity()->getVelocity().x < 0;
    }
    ASSERT_TRUE(bounced);
    EXPECT_LE(stretcher->getCollisionRect().getMaxX(), 288.0f + 2.0f);
    EXPECT_LT(-stretcher->getEntity()->getVelocity().x, 0.2f * speed);
}

TEST_F(FurnitureStep, AStretcherWithoutDynamicPhysicsIsNotPushed) {
    stretcher->setDymamicPhysics(false);
    putFeetLeftOf(stretcher, 0.5f);
    world->processPlayerMove({2, 0});
    EXPECT_EQ(stretcher->getEntity()->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(played("SE_MoveBed.mp3"), 0);
}

TEST_F(FurnitureStep, ASeenBedRollsAlongItsPathAndThePathFinderSeesItsCells) {
    frames(5);
    EXPECT_EQ(world->getPathFinder()->getMap(), world->getWalkGrid()) << "nothing moved";
    bed->processOnSight();
    frames(300);
    EXPECT_GT(bed->getPositionX(), 120.0f);
    EXPECT_FLOAT_EQ(bed->getPositionY(), 480.0f);
    const Rect box = bed->getBoundingBox();
    EXPECT_TRUE(finderBlocks({box.getMinX() + box.size.width / 4, box.getMidY()}));
    EXPECT_TRUE(finderBlocks({box.getMinX() + 3 * box.size.width / 4, box.getMidY()}));
    // The walk grid itself never changes.
    EXPECT_EQ(world->getWalkGrid()[static_cast<std::size_t>(
                  world->tileCoordinateForPosition({box.getMidX(), box.getMidY()}).y)][4],
              0);
}

TEST_F(FurnitureStep, ThePlayersBodyStopsARollingBed) {
    bed->processOnSight();
    frames(30);
    // The player stands just ahead of the bed's right end.
    const Rect r = bed->getCollisionRect();
    const Rect body = player->getCollisionRect();
    putPlayer(player->getPosition() +
              Vec2{r.getMaxX() - 1 - body.getMinX(), r.getMidY() - body.getMidY()});
    frames(10);
    const Vec2 stopped = bed->getPosition();
    frames(30);
    EXPECT_EQ(bed->getPosition(), stopped);
    // Once he steps aside it rolls on.
    putPlayer(player->getPosition() + Vec2{0, 100});
    frames(10);
    EXPECT_GT(bed->getPositionX(), stopped.x);
}

TEST_F(FurnitureStep, ABedBouncingOnAWallBumpsAtMostOnceEveryOneAndAHalfSeconds) {
    // Steered into the left wall, near the player.
    bed->setPath({{10, 480}});
    putFeetAt({96, 420});
    bed->processOnSight();
    frames(150);  // 2.5 s
    ASSERT_GE(played("SE_MoveBed.mp3"), 1);
    const double first = firstPlayed("SE_MoveBed.mp3");
    std::vector<double> times;
    for (const Played& p : effectsPlayed())
        if (p.file == "SE_MoveBed.mp3")
            times.push_back(p.time);
    ASSERT_GE(times.size(), 2u) << "it keeps bouncing, so it bumps again";
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 1.5 - 1e-6);
    EXPECT_LT(times[1] - first, 1.5 + 3 * kFrame);
}

TEST_F(FurnitureStep, AFarAwayBedBouncesSilently) {
    bed->setPath({{10, 480}});
    putFeetAt({144, 96});
    bed->processOnSight();
    frames(120);
    EXPECT_EQ(played("SE_MoveBed.mp3"), 0);
}

class FurnitureStepOnStage : public FurnitureStep, public ::testing::WithParamInterface<int> {
  protected:
    int stage() const override { return GetParam(); }
};

TEST_P(FurnitureStepOnStage, AStretcherStopsFollowingAtTheEndOfItsPathOnlyOnStageFourteen) {
    const Vec2 start = stretcher->getPosition();
    stretcher->setPath({start, start + Vec2{40, 0}});
    stretcher->processOnSight();
    frames(300);
    ASSERT_TRUE(stretcher->getEntity()->getComp()->getPath()->isFinished());
    EXPECT_EQ(followsPath(stretcher), GetParam() != 14);
}

INSTANTIATE_TEST_SUITE_P(Stages, FurnitureStepOnStage, ::testing::Values(13, 14, 15));

// --- mouths --------------------------------------------------------------------------------

class MouthStep : public FurnitureStep {
  protected:
    void SetUp() override {
        FurnitureStep::SetUp();
        ASSERT_EQ(world->getMouthObjects().size(), 1u);
        mouth = world->getMouthObjects().front();
        const CollisionData* open = mouth->getCollisionData();
        ASSERT_NE(open, nullptr);
        // A foot point over the middle of the opening, found on the open mask.
        CollisionData* mask = CollisionManager::getInstance()->getCollisionData("mouth3");
        const eng::AffineTransform toParent = mouth->getNodeToParentTransform();
        for (int y = 0; y < mask->getHeight() && !opening; ++y)
            for (int x = mask->getWidth() / 2; x < mask->getWidth() && !opening; ++x)
                if (mask->haveCollisionAtCoord(x, y) && mask->haveCollisionAtCoord(x, y + 1))
                    opening = toParent.apply(Vec2(2.0f * x + 1, 2.0f * y + 2));
        ASSERT_TRUE(opening);
        // The stick the world stops, as the game layer holds it.
        stick = eng::JoystickSkinnedBase::create();
        stick->setJoystick(eng::Joystick::create());
        layer->addChild(stick);
    }

    MouthSprite* mouth = nullptr;
    std::optional<Vec2> opening;
    eng::JoystickSkinnedBase* stick = nullptr;
};

TEST_F(MouthStep, AnOpenMouthSwallowsThePlayersFeetAndTheStickStops) {
    putFeetAt(*opening);
    frames(30);  // 0.5 s: still opening
    EXPECT_NE(player->getStatus(), PlayerSprite::StatusFalling);
    EXPECT_TRUE(stick->getJoystick()->isTouchEnabled());

    // It opens at 0.6 s.
    int frame = 30;
    while (player->getStatus() != PlayerSprite::StatusFalling && frame < 60) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame * kFrame, 0.6, 2 * kFrame);
    ASSERT_EQ(player->getStatus(), PlayerSprite::StatusFalling);
    EXPECT_FALSE(stick->getJoystick()->isTouchEnabled());
    EXPECT_EQ(mouth->getStatus(), MouthSprite::StatusClosed);
    const double swallowed = now();
    // The fall lasts the mouth's closing (1.2 s) less 0.1 s.
    advance(1.2f);
    ASSERT_EQ(delegate->names().back(), "fallIntoMouth");
    EXPECT_NEAR(delegate->calls.back().time - swallowed, 1.1, 3 * kFrame);
}

TEST_F(MouthStep, ABodyBesideTheOpeningIsNotSwallowed) {
    const Rect box = mouth->getBoundingBox();
    putFeetAt({box.getMidX(), box.getMaxY() + 20});
    frames(150);
    EXPECT_NE(player->getStatus(), PlayerSprite::StatusFalling);
    EXPECT_TRUE(stick->getJoystick()->isTouchEnabled());
}

}  // namespace
