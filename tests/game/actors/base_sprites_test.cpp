/*
 * Tests the two moving sprite bases, BaseMoveSprite and MoveableSprite, on the headless stage of
 * ActorStage. Both carry a steering agent, reached through getEntity(), and much of the file
 * checks that sprite and agent hold the same position whichever of them was moved. For
 * BaseMoveSprite the tests add the up or down direction that follows from a move and the walk
 * animation that runs under a fixed tag; for MoveableSprite, forces and the decay of velocity. A
 * sprite joins the layer where a test needs actions or frames to run; otherwise direct calls are
 * enough.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/BaseMoveSprite.h"
#include "game/actors/MoveableSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;

// Counts the direction reports a character gets.
class CountingWalker : public BaseMoveSprite {
  public:
    // The inherited create() would build a plain BaseMoveSprite, whose reports are not counted.
    static CountingWalker* create() { return eng::createAndInit<CountingWalker>(); }
    // Counts the call and passes it on, so the direction still changes as it does in the base
    // class.
    bool shouldUpdateAnimateByDirection(MoveDirection d) override {
        ++reports;
        return BaseMoveSprite::shouldUpdateAnimateByDirection(d);
    }
    int reports = 0;
};

// Adds nothing to the stage; it gives these tests a group name of their own.
class BaseMoveSpriteTest : public ActorStage {};

TEST_F(BaseMoveSpriteTest, StartsWithThePlayersFirstFrameAndNoDirection) {
    BaseMoveSprite* walker = BaseMoveSprite::create();
    ASSERT_NE(walker, nullptr);
    // Compares pointers: the sprite must show the very frame object held by the cache.
    EXPECT_EQ(walker->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_player_1.png"));
    EXPECT_EQ(walker->getDirection(), BaseMoveSprite::MoveNone);
    EXPECT_FLOAT_EQ(walker->getSpeedEffect(), 1.0f);
    EXPECT_EQ(walker->getEntity()->getSprite(), walker);
}

// The sign of the vertical part decides, not the larger axis: the last step goes 1 to the right
// and 0.2 down, and counts as down. The first step is about 0.07 long, under the 0.1 limit.
TEST_F(BaseMoveSpriteTest, MovesReportTheirVerticalDirection) {
    struct Step {
        eng::Vec2 by;
        BaseMoveSprite::MoveDirection expected;
        int reportsAfter;
    };
    // Starting at the origin with no direction; each step moves from where the last ended.
    const Step steps[] = {
        {{0.05f, 0.05f}, BaseMoveSprite::MoveNone, 0},  // below 0.1 in length: no report
        {{5, 0}, BaseMoveSprite::MoveNone, 1},          // horizontal: keeps the direction
        {{0, 2}, BaseMoveSprite::MoveUp, 2},
        {{-3, 0}, BaseMoveSprite::MoveUp, 3},  // horizontal again: still up
        {{1, -0.2f}, BaseMoveSprite::MoveDown, 4},
    };
    CountingWalker* walker = CountingWalker::create();
    ASSERT_NE(walker, nullptr);
    // Sums up the steps, since setPosition takes a place and not a distance: (0.05, 0.05), then
    // (5.05, 0.05), then (5.05, 2.05) and so on.
    eng::Vec2 at;
    for (const Step& s : steps) {
        at += s.by;
        walker->setPosition(at);
        EXPECT_EQ(walker->getDirection(), s.expected) << s.by.x << "," << s.by.y;
        EXPECT_EQ(walker->reports, s.reportsAfter) << s.by.x << "," << s.by.y;
        // Holds for the tiny first step too: it gives no report, but the agent still follows.
        EXPECT_EQ(walker->getEntity()->getPosition(), at);
    }
}

// The result says whether the direction differs from the one held before, and the call stores the
// new one. So down is a change from none, down again is not, and up is.
TEST_F(BaseMoveSpriteTest, TheSameDirectionTwiceIsAChangeOnce) {
    BaseMoveSprite* walker = BaseMoveSprite::create();
    EXPECT_TRUE(walker->shouldUpdateAnimateByDirection(BaseMoveSprite::MoveDown));
    EXPECT_FALSE(walker->shouldUpdateAnimateByDirection(BaseMoveSprite::MoveDown));
    EXPECT_TRUE(walker->shouldUpdateAnimateByDirection(BaseMoveSprite::MoveUp));
}

TEST_F(BaseMoveSpriteTest, TheAgentMovesItsCharacter) {
    BaseMoveSprite* walker = BaseMoveSprite::create();
    layer->addChild(walker);
    walker->setPosition(50, 50);
    // Calls the agent's move directly, with no frame stepped: 60 per second for half a second adds
    // 30 to the height of 50. The sprite follows and reports its direction as if it had been
    // placed by hand.
    walker->getEntity()->updateObjectWithVeloc({0, 60}, 0.5f);
    EXPECT_EQ(walker->getPosition(), eng::Vec2(50, 80));
    EXPECT_EQ(walker->getEntity()->getPosition(), eng::Vec2(50, 80));
    EXPECT_EQ(walker->getDirection(), BaseMoveSprite::MoveUp);
}

TEST_F(BaseMoveSpriteTest, ActionsAndAxisSettersMoveTheAgentToo) {
    BaseMoveSprite* walker = BaseMoveSprite::create();
    layer->addChild(walker);
    walker->runAction(eng::MoveTo::create(0.5f, {30, -40}));
    advance(0.5f);
    // Sprite and agent are compared exactly, as one takes its place from the other; the target
    // itself gets a tolerance for the action's float arithmetic.
    EXPECT_EQ(walker->getEntity()->getPosition(), walker->getPosition());
    EXPECT_NEAR(walker->getPositionY(), -40.0f, 1e-4);
    EXPECT_EQ(walker->getDirection(), BaseMoveSprite::MoveDown);
    walker->setPositionX(7);
    EXPECT_EQ(walker->getEntity()->getPosition().x, 7.0f);
    // Through the plain node, as the engine's own code places it.
    static_cast<eng::Node*>(walker)->setPosition({1, 2});
    // The call goes through a base class pointer, so it reaches the agent only because the sprite
    // overrides a virtual setPosition; a function that merely hid the base one would be passed by.
    EXPECT_EQ(walker->getEntity()->getPosition(), eng::Vec2(1, 2));
}

TEST_F(BaseMoveSpriteTest, WalkAnimationRunsUnderItsTagAtTheSpeedEffect) {
    auto& cache = eng::AnimationCache::getInstance();
    auto& frames = eng::SpriteFrameCache::getInstance();
    // runAnimateWithName finds animations by name in this cache, which the stage empties before
    // and after each test.
    cache.addAnimation(eng::Animation::create({frames.getSpriteFrameByName("main_player_1.png"),
                                               frames.getSpriteFrameByName("main_player_2.png")},
                                              0.1f),
                       "two_steps");
    BaseMoveSprite* walker = BaseMoveSprite::create();
    layer->addChild(walker);
    walker->runAnimateWithName("two_steps");
    // The cast also checks the structure: the action under the walk tag must be a Speed wrapper,
    // as that is what lets the rate change while the animation runs.
    auto* walk =
        dynamic_cast<eng::Speed*>(walker->getActionByTag(BaseMoveSprite::kWalkAnimationTag));
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 1.0f);

    // Repeats for ever: frame 2 shows from 0.1 s, frame 1 again from 0.2 s.
    advance(0.15f);
    // The checks fall in the middle of a 0.1 s frame, at 0.15 s and 0.25 s, so a small rounding
    // error in the clock cannot change which frame shows.
    EXPECT_EQ(walker->getSpriteFrame(), frames.getSpriteFrameByName("main_player_2.png"));
    advance(0.1f);
    EXPECT_EQ(walker->getSpriteFrame(), frames.getSpriteFrameByName("main_player_1.png"));

    walker->setSpeedEffect(0.5f);
    // Read through the pointer taken earlier: the running action changes its rate at once and is
    // not replaced.
    EXPECT_FLOAT_EQ(walk->getSpeed(), 0.5f);
    // Setting the same value again must not multiply up; the rate stays 0.5 and does not become
    // 0.25.
    walker->setSpeedEffect(0.5f);
    EXPECT_FLOAT_EQ(walk->getSpeed(), 0.5f);

    // A new animation replaces the old one and takes the current rate.
    walker->runAnimateWithName("two_steps");
    // A count of one shows that the old walk action was stopped and not left running beside the
    // new one.
    EXPECT_EQ(walker->getNumberOfRunningActions(), 1u);
    auto* again =
        dynamic_cast<eng::Speed*>(walker->getActionByTag(BaseMoveSprite::kWalkAnimationTag));
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->getSpeed(), 0.5f);

    // An unknown name only stops the running one.
    walker->runAnimateWithName("no_such_animation");
    EXPECT_EQ(walker->getActionByTag(BaseMoveSprite::kWalkAnimationTag), nullptr);
}

// Turning to and fro runs the walk action kept for each animation, each time from its first
// frame; one still running (under another walk-tagged action, which the stop took) is not
// run twice over, a second one runs beside it.
TEST_F(BaseMoveSpriteTest, KeptWalkActionsRestartFromTheirFirstFrame) {
    auto& cache = eng::AnimationCache::getInstance();
    auto& frames = eng::SpriteFrameCache::getInstance();
    eng::SpriteFrame* first = frames.getSpriteFrameByName("main_player_1.png");
    eng::SpriteFrame* second = frames.getSpriteFrameByName("main_player_2.png");
    eng::SpriteFrame* third = frames.getSpriteFrameByName("main_player_3.png");
    cache.addAnimation(eng::Animation::create({first, second}, 0.1f), "walk_up");
    cache.addAnimation(eng::Animation::create({third, second}, 0.1f), "walk_down");
    BaseMoveSprite* walker = BaseMoveSprite::create();
    layer->addChild(walker);
    // Looks the action up afresh at each use, because the action under the tag changes during the
    // test.
    const auto walk = [&] { return walker->getActionByTag(BaseMoveSprite::kWalkAnimationTag); };

    walker->runAnimateWithName("walk_up");
    eng::Action* up = walk();
    advance(0.15f);
    EXPECT_EQ(walker->getSpriteFrame(), second);
    walker->runAnimateWithName("walk_down");
    eng::Action* down = walk();
    EXPECT_NE(down, up);
    advance(0.05f);
    // The new animation starts at its own first frame, although the one before was already on its
    // second.
    EXPECT_EQ(walker->getSpriteFrame(), third);
    walker->setSpeedEffect(0.5f);
    walker->runAnimateWithName("walk_up");
    // The same object as the first time: the walker has kept it and runs it again with the current
    // rate.
    EXPECT_EQ(walk(), up);
    EXPECT_FLOAT_EQ(static_cast<eng::Speed*>(walk())->getSpeed(), 0.5f);
    advance(0.05f);
    // 0.05 s at half rate is 0.025 s of animation, still the first frame. Had the action gone on
    // from its old 0.15 s, the second frame would show.
    EXPECT_EQ(walker->getSpriteFrame(), first);
    advance(0.2f);
    // By now 0.25 s have passed, which is 0.125 s of animation at half rate and so the second
    // frame. At full rate the cycle would be back on the first.
    EXPECT_EQ(walker->getSpriteFrame(), second);
    EXPECT_EQ(walker->getNumberOfRunningActions(), 1u);

    // Two other actions under the walk tag first: each start stops one of them, so the
    // second start finds the kept walk action still running and runs a new one beside it.
    walker->stopAllActions();
    for (int i = 0; i < 2; ++i) {
        auto* hold = eng::DelayTime::create(5.0f);
        hold->setTag(BaseMoveSprite::kWalkAnimationTag);
        walker->runAction(hold);
    }
    // Stops the first hold and starts the kept action behind the second hold. The next call stops
    // the second hold, finds the kept action still running and adds a new one.
    walker->runAnimateWithName("walk_up");
    walker->runAnimateWithName("walk_up");
    EXPECT_EQ(walker->getNumberOfRunningActions(), 2u);
    // The lookup gives the earlier of the two actions with this tag, which is the kept one.
    EXPECT_EQ(walk(), up);
    walker->stopActionByTag(BaseMoveSprite::kWalkAnimationTag);
    ASSERT_NE(walk(), nullptr);
    // Stopping by tag took the kept action alone, so what is left is the extra one.
    EXPECT_NE(walk(), up);
    // Once it is stopped, the kept one serves again.
    walker->stopAllActions();
    walker->runAnimateWithName("walk_up");
    EXPECT_EQ(walk(), up);
}

TEST_F(BaseMoveSpriteTest, SetPathReplacesTheAgentsWaypoints) {
    BaseMoveSprite* walker = BaseMoveSprite::create();
    steering::Path* path = walker->getEntity()->getComp()->getPath();
    walker->setPath({{1, 2}, {3, 4}});
    // Moves on to the second waypoint. If setPath kept that place in the list, the current
    // waypoint below would be (7, 8) and not (5, 6).
    path->setNextWaypoint();
    walker->setPath({{5, 6}, {7, 8}, {9, 10}});
    // Three and not five: the new points replace the old ones and are not added to them.
    EXPECT_EQ(path->getWaypoints().size(), 3u);
    ASSERT_NE(path->getCurrentWaypoint(), nullptr);
    EXPECT_EQ(*path->getCurrentWaypoint(), eng::Vec2(5, 6));
}

class MoveableSpriteTest : public ActorStage {};

TEST_F(MoveableSpriteTest, ForceIsIgnoredWithoutDynamicPhysics) {
    MoveableSprite* stretcher = MoveableSprite::create(TerrainSprite::TypeStretcher);
    ASSERT_NE(stretcher, nullptr);
    layer->addChild(stretcher);
    // Velocity is set on the agent directly, so there is something that a force or the decay could
    // change. With the decay at work, x would be about 2.71 after five frames.
    stretcher->getEntity()->setVeloc({3, 4}, true);
    stretcher->applyForce({10, 0});
    advanceFrames(5);
    EXPECT_EQ(stretcher->getEntity()->getVelocity(), eng::Vec2(3, 4));
}

TEST_F(MoveableSpriteTest, DynamicVelocityDecaysTwoPercentPerFrame) {
    MoveableSprite* stretcher = MoveableSprite::create(TerrainSprite::TypeStretcher);
    ASSERT_NE(stretcher, nullptr);
    layer->addChild(stretcher);
    stretcher->setDymamicPhysics(true);
    stretcher->applyForce({10, 0});
    // A force is added to the velocity at once and whole, before a frame has passed and without
    // being scaled by time.
    EXPECT_EQ(stretcher->getEntity()->getVelocity(), eng::Vec2(10, 0));
    EXPECT_EQ(stretcher->getEntity()->getHeading(), eng::Vec2(1, 0));
    advanceFrames(1);
    EXPECT_FLOAT_EQ(stretcher->getEntity()->getVelocity().x, 9.8f);
    EXPECT_EQ(stretcher->getEntity()->getVelocity().y, 0.0f);

    // Added to what is left of the first push: the velocity is now (9.8, -5), and two frames of
    // decay bring it to about (9.41, -4.80). Both axes shrink by the same factor.
    stretcher->applyForce({0, -5});
    advanceFrames(2);
    EXPECT_NEAR(stretcher->getEntity()->getVelocity().x, 9.8f * 0.98f * 0.98f, 1e-5);
    EXPECT_NEAR(stretcher->getEntity()->getVelocity().y, -5 * 0.98f * 0.98f, 1e-5);
}

TEST_F(MoveableSpriteTest, PositionMovesTheAgentWithoutADirection) {
    MoveableSprite* bed = MoveableSprite::create(TerrainSprite::TypeBed);
    ASSERT_NE(bed, nullptr);
    bed->setPosition(40, 60);
    EXPECT_EQ(bed->getPosition(), eng::Vec2(40, 60));
    EXPECT_EQ(bed->getEntity()->getPosition(), eng::Vec2(40, 60));
    bed->getEntity()->updateObjectWithVeloc({10, 0}, 1.0f);
    // The agent starts from the place given to the sprite: 40 plus 10 per second for one second is
    // 50.
    EXPECT_EQ(bed->getPosition(), eng::Vec2(50, 60));
    EXPECT_EQ(bed->getEntity()->getPosition(), eng::Vec2(50, 60));
}

TEST_F(MoveableSpriteTest, AnActionMovesTheAgentWithTheProp) {
    MoveableSprite* bed = MoveableSprite::create(TerrainSprite::TypeBed);
    layer->addChild(bed);
    bed->runAction(eng::MoveBy::create(0.25f, {20, 0}));
    advance(0.25f);
    EXPECT_EQ(bed->getEntity()->getPosition(), bed->getPosition());
    // The agent then carries on from where the action left the prop.
    bed->getEntity()->updateObjectWithVeloc({4, 0}, 1.0f);
    // 20 from the action plus 4 from the agent. An agent that had kept its old place at 0 would
    // put the prop at 4.
    EXPECT_NEAR(bed->getPositionX(), 24.0f, 1e-4);
}

TEST_F(MoveableSpriteTest, ResetPathKeepsTheWaypointsAndStartsOver) {
    MoveableSprite* bed = MoveableSprite::create(TerrainSprite::TypeBed);
    steering::Path* path = bed->getEntity()->getComp()->getPath();
    bed->setPath({{0, 0}, {10, 0}});
    // With two waypoints, the first call moves to the second point and the next one goes past the
    // end, which finishes the path.
    path->setNextWaypoint();
    path->setNextWaypoint();
    EXPECT_TRUE(path->isFinished());
    bed->resetPath();
    ASSERT_NE(path->getCurrentWaypoint(), nullptr);
    EXPECT_EQ(*path->getCurrentWaypoint(), eng::Vec2(0, 0));
    // Unlike setPath, resetPath leaves the list alone and only goes back to its first point.
    EXPECT_EQ(path->getWaypoints().size(), 2u);
}

}  // namespace
