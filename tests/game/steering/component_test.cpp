// The weighted sum of calculate and the path following the game relies on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/steering/Component.h"
#include "game/steering/World.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/steering/SteeringAgents.h"

namespace {

using eng::Vec2;
using steering::Component;
using steering_test::agentAt;
using steering_test::Near;

TEST(ComponentCalculate, NothingSwitchedOnGivesNoForce) {
    auto agent = agentAt({0, 0}, {10, 0});
    // A target by itself has no effect: the switched-on flags decide which behaviours add to the
    // sum.
    agent->setTargetPosition({100, 100});
    EXPECT_THAT(agent->getComp()->calculate(), Near({0, 0}));
    EXPECT_THAT(agent->getComp()->getSteeringForce(), Near({0, 0}));
}

TEST(ComponentCalculate, ALongSumIsCutToExactlyMaxForce) {
    auto agent = agentAt({0, 0});
    agent->setTargetPosition({30, 40});
    agent->getComp()->turnOn(Component::BehaviorSeek);
    const Vec2 force = agent->getComp()->calculate();
    EXPECT_FLOAT_EQ(force.length(), 20.0f);
    // Seek gives (30, 40), 50 long; scaling by 20 / 50 keeps the direction.
    EXPECT_THAT(force, Near({12, 16}));
    EXPECT_THAT(agent->getComp()->getSteeringForce(), Near({12, 16}));
    // With room for the whole force the same call returns it uncut, which shows that the limit did
    // the shortening above.
    agent->setMaxForce(1000);
    EXPECT_THAT(agent->getComp()->calculate(), Near({30, 40}));
}

TEST(ComponentCalculate, WeightsScaleEveryBehaviourButFollowPath) {
    auto agent = agentAt({0, 0});
    agent->setMaxForce(1000);
    auto evader = agentAt({0, 100});
    Component* comp = agent->getComp();
    comp->setTargetAgent1(evader.get());
    comp->getPath()->setPath({{100, 0}});
    comp->turnOn(Component::BehaviorFollowPath | Component::BehaviorPursuit);
    comp->setPursuitWeight(2);
    // Must have no effect: if this weight were applied, x would be 250 instead of 50.
    comp->setFollowPathWeight(5);
    // Pursuit (0, 50) doubled plus follow path (50, 0) as it is.
    EXPECT_THAT(comp->calculate(), Near({50, 100}));
    // 0x400 for follow path and 0x800 for pursuit. Switching one off must clear its own bit and
    // keep the other.
    EXPECT_EQ(comp->getFlags(), 0xC00);
    comp->turnFollowPathOff();
    EXPECT_EQ(comp->getFlags(), 0x800);
    EXPECT_THAT(comp->calculate(), Near({0, 100}));
}

TEST(ComponentCalculate, SeekAndFleeOnOneTargetCancelOut) {
    auto agent = agentAt({0, 0}, {5, 5});
    agent->setMaxForce(1000);
    agent->setTargetPosition({0, 100});
    Component* comp = agent->getComp();
    comp->turnOn(Component::BehaviorSeek | Component::BehaviorFlee);
    // Both subtract the velocity: (0, 50) - v + (0, -50) - v.
    EXPECT_THAT(comp->calculate(), Near({-10, -10}));
    // A weight of 0 removes flee together with the velocity it subtracts, leaving (0, 50) - (5,
    // 5).
    comp->setFleeWeight(0);
    EXPECT_THAT(comp->calculate(), Near({-5, 45}));
}

TEST(ComponentCalculate, AvoidanceNeedsAWorldAndNeighboursNeedAList) {
    auto agent = agentAt({0, 0}, {50, 0});
    agent->setMaxForce(1000);
    Component* comp = agent->getComp();
    comp->turnOn(Component::BehaviorObstacleAvoidance | Component::BehaviorWallAvoidance |
                 Component::BehaviorSeparation);
    // With the flags on but neither a world nor a list set, the three behaviours must be skipped
    // instead of reading through null.
    EXPECT_THAT(comp->calculate(), Near({0, 0}));

    eng::RefPtr<steering::World> world = steering::World::create();
    eng::RefPtr<steering::Obstacle> rock = steering::Obstacle::create();
    rock->setPosition({10, 0});
    rock->setCollisionRadius(15);
    world->addObstacle(rock.get());
    agent->setWorld(world.get());
    // The rock is 10 away, inside its radius of 15, so it pushes with 15 towards the look-ahead
    // point. Wall avoidance is on as well but finds no walls in this world.
    EXPECT_THAT(comp->calculate(), Near({15, 0}));

    auto neighbour = agentAt({0, 2});
    const std::vector<steering::Object*> neighbours{neighbour.get()};
    // The agent is given the address of the list and reads it in the later calculate, so the
    // vector must still exist then.
    agent->setNeighborObjects(&neighbours);
    // The neighbour sits 2 above, so separation adds -1 / 2 in y to the unchanged push of the
    // rock.
    EXPECT_THAT(comp->calculate(), Near({15, -0.5f}));
}

TEST(FollowPath, OneWaypointIsSoughtThenArrivedAt) {
    auto agent = agentAt({0, 0});
    agent->setMaxForce(1000);
    Component* comp = agent->getComp();
    comp->getPath()->setPath({{100, 0}});
    comp->turnOn(Component::BehaviorFollowPath);
    EXPECT_THAT(comp->calculate(), Near({50, 0}));
    EXPECT_FALSE(comp->getPath()->isFinished());

    agent->setPosition({89, 0});  // 11 away: not yet reached
    EXPECT_THAT(comp->calculate(), Near({50, 0}));
    agent->setPosition({95, 0});  // within sqrt(100)
    // Finished: arrive with deceleration 3, desired (2.5, 0).
    EXPECT_THAT(comp->calculate(), Near({7.5f, 0}));
    EXPECT_TRUE(comp->getPath()->isFinished());
    // Once finished, the path stays finished and the agent keeps arriving: 1 away wants a speed of
    // 0.5, times 3.
    agent->setPosition({99, 0});
    EXPECT_THAT(comp->calculate(), Near({1.5f, 0}));
    EXPECT_TRUE(comp->getPath()->isFinished());
}

TEST(FollowPath, ALoopedPathWrapsToItsFirstWaypoint) {
    auto agent = agentAt({0, 0});
    agent->setMaxForce(1000);
    Component* comp = agent->getComp();
    comp->getPath()->setPath({{5, 0}, {200, 0}});
    comp->getPath()->setLooped(true);
    comp->turnOn(Component::BehaviorFollowPath);
    EXPECT_THAT(comp->calculate(), Near({50, 0}));  // (5, 0) reached at once
    // A single call both passed the waypoint, 5 away and within the reach of 10, and steered for
    // the next one.
    EXPECT_EQ(comp->getPath()->getCurrentIndex(), 1u);
    agent->setPosition({199, 0});
    // The full 50 shows that the last waypoint of a loop leads on to a seek; arriving there would
    // have given just 1.5.
    EXPECT_THAT(comp->calculate(), Near({-50, 0}));  // back to (5, 0)
    EXPECT_EQ(comp->getPath()->getCurrentIndex(), 0u);
}

TEST(FollowPath, AnEmptyPathGivesNoForce) {
    auto agent = agentAt({0, 0}, {10, 0});
    Component* comp = agent->getComp();
    // A filled path comes first, so that emptying it must also drop the waypoint that was current.
    comp->getPath()->setPath({{50, 0}});
    comp->getPath()->setPath({});
    comp->turnOn(Component::BehaviorFollowPath);
    EXPECT_EQ(comp->getPath()->getCurrentWaypoint(), nullptr);
    // No force at all, not even braking against the velocity of (10, 0).
    EXPECT_THAT(comp->calculate(), Near({0, 0}));
}

TEST(FollowPath, RestartMakesTheFirstWaypointCurrentAgain) {
    auto agent = agentAt({0, 0});
    Component* comp = agent->getComp();
    // The first waypoint is where the agent stands, so one calculate is enough to move on to the
    // second and give restart something to undo.
    comp->getPath()->setPath({{0, 0}, {0, 100}});
    comp->turnOn(Component::BehaviorFollowPath);
    comp->calculate();
    EXPECT_EQ(comp->getPath()->getCurrentIndex(), 1u);
    comp->getPath()->restart();
    EXPECT_EQ(comp->getPath()->getCurrentIndex(), 0u);
    // Restart moves the index back and keeps the waypoints.
    EXPECT_EQ(comp->getPath()->getWaypoints().size(), 2u);
}

}  // namespace
