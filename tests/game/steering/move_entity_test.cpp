// The game's agent: steering step, moving step, waypoint pauses and the stop-and-go timer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "game/steering/Component.h"
#include "game/steering/DelayComponent.h"
#include "game/steering/MoveEntity.h"
#include "tests/game/steering/SteeringAgents.h"

namespace {

using eng::Vec2;
using steering::Component;
using steering_test::agentAt;
using steering_test::Near;

// Moves its agent along, as the actors do.
class FollowingSprite : public steering::SpriteBinding {
  public:
    eng::Vec2 getSpritePosition() const override { return position; }
    void setSpritePosition(const eng::Vec2& p) override {
        position = p;
        ++moves;
        if (agent)
            agent->setPosition(p);
    }
    void setSpriteRotation(float degrees) override { rotation = degrees; }

    MoveEntity* agent = nullptr;
    Vec2 position;
    float rotation = 0;
    int moves = 0;
};

TEST(MoveEntityInit, StartsBoundWithItsTimerOff) {
    FollowingSprite sprite;
    eng::RefPtr<MoveEntity> agent = MoveEntity::create(&sprite);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->getSprite(), &sprite);
    ASSERT_TRUE(agent->getDelayComp());
    EXPECT_FALSE(agent->getDelayComp()->isEnabled());
    EXPECT_EQ(agent->getDelayWhenChangePath(), 0.0f);
    EXPECT_FALSE(agent->getResetVelocWhenChangePath());
    EXPECT_EQ(agent->getComp()->getObject(), agent.get());
    EXPECT_EQ(agent->getMaxSpeed(), 50.0f);
    EXPECT_EQ(agent->getMaxForce(), 20.0f);
    EXPECT_EQ(agent->getToWorldTransformPosition(), eng::Mat4::identity());
    EXPECT_EQ(agent->getToWorldTransformVector(), eng::Mat4::identity());
}

TEST(MoveEntityInit, CollisionRadiusIsHalfThePlaceholdersLargerSideInPoints) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("mw_triangle_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    eng::Image picture;
    picture.width = 40;
    picture.height = 24;
    picture.rgba.assign(40 * 24 * 4, 255);
    ASSERT_TRUE(eng::writePng(picture, (dir / "triangle.png").string()));
    eng::FileUtils::getInstance().setResourceRoot(dir.string());
    FollowingSprite sprite;
    eng::RefPtr<MoveEntity> agent = MoveEntity::create(&sprite);
    // 40 pixels at content scale 2 are 20 points.
    EXPECT_FLOAT_EQ(agent->getCollisionRadius(), 10.0f);
    std::filesystem::remove_all(dir);
}

TEST(MoveEntityVelocity, SettersKeepHeadingAndSideInStep) {
    auto agent = agentAt({0, 0});
    agent->setVeloc({0, 10}, true);
    EXPECT_THAT(agent->getHeading(), Near({0, 1}));
    EXPECT_THAT(agent->getSide(), Near({-1, 0}));
    agent->setVeloc({30, 0}, false);
    EXPECT_THAT(agent->getVelocity(), Near({30, 0}));
    EXPECT_THAT(agent->getHeading(), Near({0, 1}));

    agent->reverseVelocByHitObject(0.5f);
    EXPECT_THAT(agent->getVelocity(), Near({-15, 0}));
    EXPECT_THAT(agent->getHeading(), Near({-1, 0}));
    EXPECT_THAT(agent->getSide(), Near({0, -1}));

    agent->resetVeloc();
    EXPECT_THAT(agent->getVelocity(), Near({0, 0}));
    EXPECT_THAT(agent->getHeading(), Near({0, 0}));
    EXPECT_THAT(agent->getSide(), Near({0, 0}));
}

TEST(MoveEntityCalculate, ForceActsAsAccelerationCappedAtMaxSpeed) {
    auto agent = agentAt({0, 0}, {10, 0});
    agent->setTargetPosition({1000, 0});
    agent->getComp()->turnOn(Component::BehaviorSeek);
    // Seek (40, 0) cut to maxForce 20; over half a second: +10.
    EXPECT_TRUE(agent->updateCalculate(0.5f));
    EXPECT_THAT(agent->getVelocity(), Near({20, 0}));
    EXPECT_THAT(agent->getPosition(), Near({0, 0}));  // steering moves nothing
    agent->updateCalculate(10.0f);
    EXPECT_FLOAT_EQ(agent->getVelocity().length(), 50.0f);

    // Exactly maxSpeed goes through the rescale and stays maxSpeed.
    auto atCap = agentAt({0, 0}, {30, 40});
    EXPECT_TRUE(atCap->updateCalculate(0.1f));
    EXPECT_FLOAT_EQ(atCap->getVelocity().length(), 50.0f);
}

TEST(MoveEntityCalculate, MovingMeansFasterThanHalfAUnitPerSecond) {
    EXPECT_FALSE(agentAt({0, 0}, {0.5f, 0})->updateCalculate(0.1f));
    EXPECT_FALSE(agentAt({0, 0}, {0.3f, 0.4f})->updateCalculate(0.1f));
    EXPECT_TRUE(agentAt({0, 0}, {0.51f, 0})->updateCalculate(0.1f));
}

struct PauseCase {
    const char* name;
    bool resetVelocity;
    Vec2 velocityAfterReaching;
};

class WaypointPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(WaypointPause, StopsSteeringForTheDelayAfterReachingAWaypoint) {
    auto agent = agentAt({0, 0}, {40, 0});
    agent->setDelayWhenChangePath(1.5f);
    agent->setResetVelocWhenChangePath(GetParam().resetVelocity);
    Component* comp = agent->getComp();
    comp->getPath()->setPath({{5, 0}, {100, 0}});
    comp->turnOn(Component::BehaviorFollowPath);

    // (5, 0) is reached at once: the pause starts, and this step still accelerates by the
    // seek of (100, 0), (10, 0), times 0.25.
    EXPECT_TRUE(agent->updateCalculate(0.25f));
    EXPECT_THAT(agent->getVelocity(), Near(GetParam().velocityAfterReaching));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(agent->updateCalculate(0.25f)) << "step " << i;
        EXPECT_THAT(agent->getVelocity(), Near(GetParam().velocityAfterReaching));
    }
    // 1.5 s after the pause began, steering resumes; the same waypoint starts no pause.
    EXPECT_TRUE(agent->updateCalculate(0.25f));
    EXPECT_TRUE(agent->updateCalculate(0.25f));
}

INSTANTIATE_TEST_SUITE_P(Reset, WaypointPause,
                         ::testing::Values(PauseCase{"KeepsSpeed", false, {42.5f, 0}},
                                           PauseCase{"LosesSpeed", true, {2.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveEntityCalculate, NoPauseWithoutDelayOrWithoutFollowPath) {
    auto agent = agentAt({0, 0}, {40, 0});
    Component* comp = agent->getComp();
    comp->getPath()->setPath({{5, 0}, {100, 0}});
    comp->turnOn(Component::BehaviorFollowPath);
    EXPECT_TRUE(agent->updateCalculate(0.25f));
    EXPECT_TRUE(agent->updateCalculate(0.25f));

    // The last waypoint reached ends the path: that change pauses too.
    auto last = agentAt({0, 0}, {40, 0});
    last->setDelayWhenChangePath(1.0f);
    last->getComp()->getPath()->setPath({{5, 0}});
    last->getComp()->turnOn(Component::BehaviorFollowPath);
    EXPECT_TRUE(last->updateCalculate(0.5f));
    EXPECT_FALSE(last->updateCalculate(0.5f));
    EXPECT_TRUE(last->updateCalculate(0.5f));
}

TEST(MoveEntityMove, MovesTheSpriteWhichMovesTheAgent) {
    FollowingSprite sprite;
    eng::RefPtr<MoveEntity> agent = MoveEntity::create(&sprite);
    sprite.agent = agent.get();
    agent->setPosition({10, 10});
    agent->updateObjectWithVeloc({0, 20}, 0.5f);
    EXPECT_THAT(sprite.position, Near({10, 20}));
    EXPECT_THAT(agent->getPosition(), Near({10, 20}));
    EXPECT_THAT(agent->getVelocity(), Near({0, 20}));
    EXPECT_THAT(agent->getHeading(), Near({0, 1}));
    // The side is the perpendicular of the velocity itself, not of the unit heading.
    EXPECT_THAT(agent->getSide(), Near({-20, 0}));
    // The transform was built before the move, at (10, 10).
    EXPECT_THAT(agent->getToWorldTransformPosition().transformPoint({1, 0}), Near({10, 11}));
    EXPECT_THAT(agent->getToWorldTransformVector().transformVector({1, 0}), Near({0, 1}));
}

TEST(MoveEntityMove, WithoutASpriteTheAgentMovesItself) {
    auto agent = agentAt({1, 2});
    agent->updateObjectWithVeloc({4, 0}, 0.5f);
    EXPECT_THAT(agent->getPosition(), Near({3, 2}));
}

// Which of `steps` steps of `dt` let the agent move.
std::string movePattern(MoveEntity& agent, FollowingSprite& sprite, int steps, float dt) {
    std::string pattern;
    for (int i = 0; i < steps; ++i) {
        const int before = sprite.moves;
        agent.updateObjectWithVeloc({1, 0}, dt);
        pattern += sprite.moves > before ? 'm' : '.';
    }
    return pattern;
}

TEST(DelayComponentTimer, StopsTheAgentForItsDisabledTimeAfterEachActivePhase) {
    FollowingSprite sprite;
    eng::RefPtr<MoveEntity> agent = MoveEntity::create(&sprite);
    DelayComponent* delay = agent->getDelayComp();
    delay->setActiveTime(2);
    delay->setDisabledTime(1);
    // Disabled, it never stops the agent.
    EXPECT_EQ(movePattern(*agent, sprite, 16, 0.25f), std::string(16, 'm'));
    EXPECT_EQ(delay->getStatus(), DelayComponent::StatusActive);

    delay->init();
    delay->setActiveTime(2);
    delay->setDisabledTime(1);
    delay->setEnabled(true);
    // A phase ends on the step that exceeds its time, and that step starts the next phase's
    // clock at 0: 8 moving steps reach exactly 2 s, the 9th stops; 4 more stopped steps reach
    // exactly 1 s, the next one moves again and is followed by 8 more before the next stop.
    EXPECT_EQ(movePattern(*agent, sprite, 32, 0.25f), "mmmmmmmm.....mmmmmmmmm.....mmmmm");
}

TEST(ObjectUpdate, TheLibraryIntegratorMovesAgentAndSprite) {
    eng::RefPtr<steering::Object> agent = steering::Object::create();
    agent->setTargetPosition({0, 100});
    agent->getComp()->turnOn(Component::BehaviorSeek);
    agent->update(1.0f);
    // Seek (0, 50) cut to 20; moved by the new velocity, rotated -90 degrees (clockwise).
    EXPECT_THAT(agent->getVelocity(), Near({0, 20}));
    EXPECT_THAT(agent->getHeading(), Near({0, 1}));
    EXPECT_THAT(agent->getSide(), Near({-1, 0}));
    EXPECT_THAT(agent->getPosition(), Near({0, 20}));
    EXPECT_FLOAT_EQ(agent->getRotation(), -90.0f);
    ASSERT_NE(agent->getSprite(), nullptr);
    EXPECT_THAT(agent->getSprite()->getSpritePosition(), Near({0, 20}));

    // At a speed of 1 or less it turns but does not move.
    eng::RefPtr<steering::Object> slow = steering::Object::create();
    slow->setTargetPosition({100, 0});
    slow->getComp()->turnOn(Component::BehaviorSeek);
    slow->update(0.05f);
    EXPECT_THAT(slow->getVelocity(), Near({1, 0}));
    EXPECT_THAT(slow->getPosition(), Near({0, 0}));
}

TEST(ObjectNeighbours, ObstaclesAreRetainedWhileListed) {
    auto agent = agentAt({0, 0});
    eng::RefPtr<steering::Obstacle> rock = steering::Obstacle::create();
    eng::AutoreleasePool::current().drain();
    const int alone = rock->getReferenceCount();
    agent->setNeighborObstacles({rock});
    EXPECT_EQ(rock->getReferenceCount(), alone + 1);
    agent->setNeighborObstacles(agent->getNeighborObstacles());
    EXPECT_EQ(rock->getReferenceCount(), alone + 1);
    agent->setNeighborObstacles({});
    EXPECT_EQ(rock->getReferenceCount(), alone);
}

}  // namespace
