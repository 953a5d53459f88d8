// Behaviour formulas on hand-worked cases. Agents default to maxSpeed 50, maxForce 20,
// slowRadius 100.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Random.h"
#include "game/steering/Calculator.h"
#include "game/steering/LineIntersection2D.h"
#include "game/steering/Obstacle.h"
#include "game/steering/Wall.h"
#include "game/steering/World.h"
#include "tests/game/steering/SteeringAgents.h"

namespace {

using eng::Vec2;
using steering::Calculator;
using steering::DecelerationSlow;
using steering_test::agentAt;
using steering_test::agentFacing;
using steering_test::Near;

TEST(SeekFleeArrive, HandWorkedForces) {
    auto agent = agentAt({0, 0}, {10, 0});
    // The force is the wanted velocity, 50 towards the target, minus the current one: (0, 50) -
    // (10, 0). Flee turns the wanted velocity round and still subtracts the same (10, 0).
    EXPECT_THAT(Calculator::seek(*agent, {0, 100}), Near({-10, 50}));
    EXPECT_THAT(Calculator::flee(*agent, {0, 100}), Near({-10, -50}));
    // Flee has no panic distance.
    EXPECT_THAT(Calculator::flee(*agent, {0, 1e6f}), Near({-10, -50}));
    // Inside slowRadius: desired (0, 25), braking times 3.
    EXPECT_THAT(Calculator::arrive(*agent, {0, 50}, DecelerationSlow), Near({-30, 75}));
    // Beyond slowRadius: full speed towards the target whatever the velocity.
    EXPECT_THAT(Calculator::arrive(*agent, {0, 200}, DecelerationSlow), Near({0, 50}));
    auto fast = agentAt({0, 0}, {-30, 40});
    EXPECT_THAT(Calculator::arrive(*fast, {0, 200}, DecelerationSlow), Near({0, 50}));
    // On the target the wanted velocity is zero and just the braking remains: (0 - 10) * 3 = -30.
    // The zero distance must not be divided by.
    EXPECT_THAT(Calculator::arrive(*agent, {0, 0}, DecelerationSlow), Near({-30, 0}));
}

TEST(Pursuit, HeadOnEvaderIsSoughtWhereItIs) {
    auto hunter = agentAt({0, 0}, {10, 0});
    // Ahead of the hunter and heading straight at it, so no look-ahead applies. With one, the aim
    // would have moved to about (55, 10).
    auto evader = agentAt({100, 10}, {-40, 0});
    // (100, 10) normalised times 50, minus the hunter's velocity.
    EXPECT_THAT(Calculator::pursuit(*hunter, *evader), Near({39.75186f, 4.975186f}));
}

TEST(Pursuit, CrossingEvaderIsSoughtWhereItWillBe) {
    auto hunter = agentAt({0, 0});
    // The evader's real speed of 150 enters the sum, although its maxSpeed is 50. The aim (120,
    // 90) is 150 away, so its direction (0.8, 0.6) times 50 gives the force.
    auto evader = agentAt({120, 0}, {0, 150});
    // Look-ahead 120 / (50 + 150) = 0.6: aim at (120, 90).
    EXPECT_THAT(Calculator::pursuit(*hunter, *evader), Near({40, 30}));
}

TEST(Pursuit, OpposedHeadingsBehindTheHunterStillPredict) {
    auto hunter = agentAt({0, 0}, {10, 0});
    // The headings are opposed as in the head-on case, but this evader is behind. Both conditions
    // are needed to skip the prediction, so it is still made here.
    auto behind = agentAt({-100, 10}, {-40, 0});
    // About 100.5 / 90 = 1.117 s, which puts the aim near x = -144.7.
    const float lookAhead = Vec2(-100, 10).length() / (50 + 40);
    const Vec2 aim(-100 - 40 * lookAhead, 10);
    EXPECT_THAT(Calculator::pursuit(*hunter, *behind),
                Near(aim.getNormalized() * 50 - Vec2(10, 0)));
}

TEST(Evade, IgnoresPursuersBeyondTheirThreatRange) {
    auto agent = agentAt({0, 0});
    auto pursuer = agentAt({30, 40});
    // The range belongs to the pursuer, not to the agent that flees. The distance is exactly 50,
    // so 49 gives no force while 50 does: the limit itself counts as a threat.
    pursuer->setThreatRange(49);
    EXPECT_THAT(Calculator::evade(*agent, *pursuer), Near({0, 0}));
    pursuer->setThreatRange(50);
    EXPECT_THAT(Calculator::evade(*agent, *pursuer), Near({-30, -40}));
}

TEST(OffsetPursuit, OffsetIsTakenInTheLeadersFrame) {
    auto agent = agentAt({0, 0});
    auto leader = agentFacing({100, 0}, {1, 0});
    // Builds the leader's transform from its position and heading, so it has to follow both. The
    // offset is turned into world coordinates with it.
    leader->updateMatrix();
    // Offset (-10, 5) lands on (90, 5); arrive: desired (45, 2.5) times 3.
    EXPECT_THAT(Calculator::offsetPursuit(*agent, *leader, {-10, 5}), Near({135, 7.5f}));
    // Same offset, leader turned by 90 degrees: -10 now runs along y and 5 along negative x.
    // Arrive then gives (47.5, -5) * 3.
    auto turned = agentFacing({100, 0}, {0, 1});
    turned->updateMatrix();
    // Heading (0, 1), side (-1, 0): the offset lands on (95, -10).
    EXPECT_THAT(Calculator::offsetPursuit(*agent, *turned, {-10, 5}), Near({142.5f, -15}));
}

TEST(Wander, MovesItsAngleByAScaledRandomStep) {
    auto agent = agentAt({0, 0}, {0, 10});
    auto* comp = agent->getComp();
    // With no change allowed the angle stays 0 whatever is drawn, so this part needs no seed.
    comp->setWanderAngleChange(0);
    // The circle's centre lies 2 ahead along the heading and the point on it is (0, -1.2) from
    // there, leaving 0.8.
    EXPECT_THAT(Calculator::wander(*agent), Near({0, 2 - 1.2f}));

    comp->setWanderAngleChange(0.5f);
    // The shared generator and the copy start from one seed, so the copy predicts the single
    // number that wander draws. Any other draw in between would break the match.
    eng::Random::shared().seed(99);
    eng::Random copy(99);
    // The shift leaves 31 bits and the divisor is 2^31, so r lies in [0, 1) and the step below in
    // [-0.5, 0.5).
    const double r = static_cast<double>(copy.next() >> 1) / 2147483648.0;
    const float angle = static_cast<float>((2 * r - 1) * 0.5);
    const Vec2 force = Calculator::wander(*agent);
    EXPECT_FLOAT_EQ(comp->getWanderAngle(), angle);
    // The force uses the angle as already moved by this same call, not the one from before it.
    EXPECT_THAT(force, Near(Vec2(0, 2) + Vec2(0, -1.2f).rotateByAngle(angle)));
}

TEST(Neighbours, SelfAndTargetAgentAreLeftOut) {
    auto agent = agentAt({0, 0}, {3, 0});
    auto target = agentAt({1, 0}, {100, 100});
    auto right = agentAt({2, 0}, {10, 0});
    auto below = agentAt({0, -4}, {0, 10});
    agent->getComp()->setTargetAgent1(target.get());
    const std::vector<steering::Object*> all{agent.get(), target.get(), right.get(), below.get()};
    // Each neighbour pushes with 1 / distance: the right one at 2 gives -0.5 in x, the lower one
    // at 4 gives 0.25 in y. The target agent at distance 1 would have added -1.
    EXPECT_THAT(Calculator::separation(*agent, all), Near({-0.5f, 0.25f}));
    // The mean velocity of the two is (5, 5), and the agent's unit heading (1, 0) is subtracted
    // from it, not its velocity (3, 0).
    EXPECT_THAT(Calculator::alignment(*agent, all), Near({4, 5}));
    // Centre (1, -2): seek from (0, 0) with velocity (3, 0), then normalised.
    const Vec2 seek = Vec2(1, -2).getNormalized() * 50 - Vec2(3, 0);
    EXPECT_THAT(Calculator::cohesion(*agent, all), Near(seek.getNormalized()));

    // Nobody is left to average here, so each result must be zero rather than a division by a
    // count of 0.
    const std::vector<steering::Object*> alone{agent.get(), target.get()};
    EXPECT_THAT(Calculator::alignment(*agent, alone), Near({0, 0}));
    EXPECT_THAT(Calculator::cohesion(*agent, alone), Near({0, 0}));
    EXPECT_THAT(Calculator::separation(*agent, alone), Near({0, 0}));
}

TEST(Neighbours, ANeighbourOnTheSameSpotPushesNowhere) {
    auto agent = agentAt({5, 5});
    auto twin = agentAt({5, 5});
    const std::vector<steering::Object*> list{twin.get()};
    const Vec2 force = Calculator::separation(*agent, list);
    // The direction between equal positions has no length, and dividing by that would give NaN,
    // which would then spread through every sum it joins.
    EXPECT_FALSE(std::isnan(force.x));
    EXPECT_THAT(force, Near({0, 0}));
}

class AvoidanceTest : public ::testing::Test {
  protected:
    // Returns an owning reference, so obstacles created inside a call's list live until that call
    // is over.
    eng::RefPtr<steering::Obstacle> obstacle(Vec2 at, float radius) {
        eng::RefPtr<steering::Obstacle> o = steering::Obstacle::create();
        o->setPosition(at);
        o->setCollisionRadius(radius);
        return o;
    }
};

TEST_F(AvoidanceTest, ObstacleAvoidanceChoosesTheNearestThreat) {
    auto agent = agentAt({0, 0}, {50, 0});  // full speed: looks 100 ahead, to (100, 0)
    // Added to each obstacle's radius of 10, this makes the combined R = 15 used below.
    agent->setCollisionRadius(5);
    // Inside the combined radius: pushed from the centre towards the look-ahead point.
    EXPECT_THAT(Calculator::obstacleAvoidance(*agent, {obstacle({10, 0}, 10)}), Near({15, 0}));
    // Outside it the push is scaled by (R - d) / R + 1 = -8; the far one is no threat.
    EXPECT_THAT(
        Calculator::obstacleAvoidance(*agent, {obstacle({300, 0}, 10), obstacle({150, 0}, 10)}),
        Near({120, 0}));
    // Equally near: the earlier one stays chosen.
    const Vec2 expected = Vec2(100, -50).getNormalized() * 15 * (1 + (15 - 50) / 15.0f);
    // The first obstacle pushes along (100, -50) with a factor of -20, about (-17.9, 8.9).
    // Swapping the list would flip the sign of y.
    EXPECT_THAT(
        Calculator::obstacleAvoidance(*agent, {obstacle({0, 50}, 10), obstacle({0, -50}, 10)}),
        Near(expected));
    EXPECT_THAT(Calculator::obstacleAvoidance(*agent, {}), Near({0, 0}));
}

TEST_F(AvoidanceTest, WallAvoidanceKeepsTheClosestCrossingAcrossFeelers) {
    auto agent = agentAt({0, 0}, {10, 0});
    steering::Calculator::Walls walls{steering::Wall::create({50, -100}, {50, 100})};
    // A wall drawn upwards has its normal to the left, here towards the agent. The order of the
    // end points therefore decides which way the wall pushes.
    EXPECT_THAT(walls[0]->getN(), Near({-1, 0}));
    // Feeler 0 crosses at (50, 0), overshooting by 50: -100 * 1.5. Feelers 1 and 2 cross
    // nothing but are pushed back from that same point, 70.7 away: -100 * 1.707 each.
    const float side = 100 * (std::sqrt(2.0f * 50 * 50) / 100 + 1);
    EXPECT_THAT(Calculator::wallAvoidance(*agent, walls), Near({-150 - 2 * side, 0}));
    // The call leaves its feelers on the component, so they are read after it: 100 long ahead and
    // 50 to either side, whatever the speed.
    const auto& feelers = agent->getComp()->getFeelers();
    EXPECT_THAT(feelers[0], Near({100, 0}));
    EXPECT_THAT(feelers[1], Near({0, -50}));
    EXPECT_THAT(feelers[2], Near({0, 50}));

    // Heading away, no feeler reaches x = 50. Without a crossing there is no closest point, so the
    // side feelers add nothing either.
    auto clear = agentAt({0, 0}, {-10, 0});
    EXPECT_THAT(Calculator::wallAvoidance(*clear, walls), Near({0, 0}));
}

TEST_F(AvoidanceTest, HideBehindTheNearestObstacleOrElseEvade) {
    auto agent = agentAt({150, 0});
    auto hunter = agentAt({0, 0});
    // The spot lies on the line from the hunter through the centre, 30 past the obstacle's edge:
    // 100 + 10 + 30 = 140.
    EXPECT_THAT(Calculator::getHidingPosition({100, 0}, 10, {0, 0}), Near({140, 0}));
    // Spots (140, 0) and (0, -340): arrive at the nearer, 10 away.
    EXPECT_THAT(
        Calculator::hide(*agent, *hunter, {obstacle({0, -300}, 10), obstacle({100, 0}, 10)}),
        Near({-15, 0}));
    // With nowhere to hide the agent runs from the hunter on its left at full speed.
    EXPECT_THAT(Calculator::hide(*agent, *hunter, {}), Near({50, 0}));
}

TEST(Interpose, ArrivesBetweenTheTwoAgents) {
    auto agent = agentAt({50, 30});
    auto a = agentAt({0, 0});
    auto b = agentAt({100, 0});
    // The midpoint is (50, 0), 30 below the agent: arrive wants a speed of 15 and multiplies it by
    // 3.
    EXPECT_THAT(Calculator::interpose(*agent, *a, *b), Near({0, -45}));
}

TEST(AccumulateForce, AddsOnlyWhatMaxForceLeaves) {
    auto agent = agentAt({0, 0});
    Vec2 total(12, 0);
    EXPECT_TRUE(Calculator::accumulateForce(*agent, total, {0, 6}));
    EXPECT_THAT(total, Near({12, 6}));
    total = {12, 0};
    // The total is 12 long, which leaves 8 of 20, so the 10 is cut to 8. Lengths are counted, not
    // the resulting vector: (12, 8) itself is just 14.4 long.
    EXPECT_TRUE(Calculator::accumulateForce(*agent, total, {0, 10}));
    EXPECT_THAT(total, Near({12, 8}));
    total = {20, 0};
    // Nothing is left, so the call returns false and the total stays as it was.
    EXPECT_FALSE(Calculator::accumulateForce(*agent, total, {0, 10}));
    EXPECT_THAT(total, Near({20, 0}));
}

struct SegmentCase {
    const char* name;
    Vec2 a, b, c, d;
    bool crosses;
    double distance;
    Vec2 point;
};

class Segments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segments, CrossOnlyStrictlyInside) {
    const auto& s = GetParam();
    // No real distance is negative, so a -7 that survives shows the output was not written. Lines
    // that are not parallel but fail to cross write a distance of 0 and leave the point alone.
    double distance = -7;
    Vec2 point(-7, -7);
    EXPECT_EQ(steering::LineIntersection2D(s.a, s.b, s.c, s.d, distance, point), s.crosses);
    EXPECT_NEAR(distance, s.distance, 1e-5);
    EXPECT_THAT(point, Near(s.point));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    ::testing::Values(
        SegmentCase{"Crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, std::sqrt(2.0), {1, 1}},
        // Parallel: no answer at all, outputs untouched.
        SegmentCase{"Parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, -7, {-7, -7}},
        SegmentCase{"Collinear", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, -7, {-7, -7}},
        SegmentCase{"TouchAtEndOfFirst", {0, 0}, {1, 0}, {1, -1}, {1, 1}, false, 0, {-7, -7}},
        SegmentCase{"TouchAtStartOfSecond", {0, 0}, {2, 0}, {1, 0}, {1, 1}, false, 0, {-7, -7}},
        SegmentCase{"LinesCrossOutside", {0, 0}, {1, 0}, {3, -1}, {3, 1}, false, 0, {-7, -7}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
