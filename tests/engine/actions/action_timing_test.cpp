/*
 * Checks when actions step, finish and hand leftover time on, by running them on nodes of a
 * headless scene and advancing it by counted frames. Most timings rest on a 60 frames a second
 * step, so a duration in seconds becomes an exact frame number. Callbacks write to a shared log,
 * or to local counters, which shows both the order and the frame in which parts ran. The later
 * tests turn to the action manager, whose order of targets must survive stops and restarts, and to
 * actions that are kept and run again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/KeptAction.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

// The scene, its one node and the log are made anew for each test, so frame counts and target
// counts aren't affected by actions of an earlier test.
class ActionTiming : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.runScene(scene);
    }
    // Logs the text together with the frame in which the callback runs: note("call") firing in
    // frame 75 adds "call@75". The frame is read at call time, not when the action is built, and
    // what is copied so that it outlives this call.
    CallFunc* note(std::string what) {
        return CallFunc::create(
            [this, what] { log.push_back(what + "@" + std::to_string(harness.getFrameCount())); });
    }
};

TEST_F(ActionTiming, DelayThenCallFiresInTheFrameThatReachesItsTime) {
    // Frames are counted from here, since the harness's count needn't be zero when the test body
    // begins.
    const int start = harness.getFrameCount();
    node->runAction(Sequence::create(DelayTime::create(1.0f), note("call"), nullptr));
    harness.advanceFrames(59);
    EXPECT_TRUE(log.empty()) << "59 frames are less than a second";
    harness.advanceFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"call@" + std::to_string(start + 60)});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, AnActionStartedInAFrameTakesItsFirstStepInTheNext) {
    // A callback during this frame's tick runs an action; it must not step in this frame.
    int stepsSeen = -1;
    // The outer callback runs in the first frame and adds the inner sequence while that frame's
    // actions are being stepped. The inner sequence has no length, so it would log at once if it
    // were stepped in the same pass.
    node->runAction(
        CallFunc::create([this] { node->runAction(Sequence::create(note("inner"), nullptr)); }));
    // Samples the log from a timer in the first frame. The start value of -1 tells a probe that
    // never ran from one that ran and found the log empty, so the 0 checked at the end proves
    // both.
    node->scheduleOnce([&](float) { stepsSeen = static_cast<int>(log.size()); }, 0.0f, "probe");
    harness.advanceFrames(1);
    EXPECT_TRUE(log.empty());
    harness.advanceFrames(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(stepsSeen, 0);
}

TEST_F(ActionTiming, ZeroLengthStepsInOneFrameAllRunInOrderAndOvershootCarries) {
    // 0.5 s in 30 frames; the three calls land in that frame, the move gets the remainder.
    node->runAction(Sequence::create(DelayTime::create(0.5f), note("a"), note("b"),
                                     DelayTime::create(0.0f), note("c"),
                                     MoveBy::create(1.0f, {60, 0}), note("end")));
    // The delay ends on this frame with next to nothing left over. The calls and the zero delay
    // use up no time, so they share the frame, while the move starts here but has not yet covered
    // any distance.
    harness.advanceFrames(30);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].substr(0, 2), "a@");
    EXPECT_EQ(log[1].substr(0, 2), "b@");
    EXPECT_EQ(log[2].substr(0, 2), "c@");
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    // 15 frames are 0.25 s of the one-second move, so x = 60 * 0.25 = 15. A lost frame between the
    // calls and the move would show here as 14.
    harness.advanceFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
    harness.advanceFrames(45);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionTiming, OvershootCarriesIntoTheNextPartWithinOneStep) {
    // One big step crosses the first move's end: the second starts with the leftover 0.25 s.
    Node* solo = Node::create();
    solo->runAction(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(1.0f, {0, 100})));
    scene->addChild(solo);
    // The main loop is driven directly, because the harness's small frames would never cross a
    // boundary by this much. Of the 0.75 s the first move takes 0.5 s, and the rest is a quarter
    // of the second: y = 100 * 0.25 = 25.
    Director::getInstance().mainLoop(0.75f);
    EXPECT_FLOAT_EQ(solo->getPositionX(), 10.0f);
    EXPECT_NEAR(solo->getPositionY(), 25.0f, 1e-3f);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
    node->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, {50, 0}), RotateBy::create(1.0f, 90), nullptr),
        note("done")));
    // Half a second completes the short move and half of the rotation, 45 degrees. The log must
    // still be empty, since the sequence can go on only when the longer part is over.
    harness.advanceFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_NEAR(node->getRotation(), 45.0f, 1e-3f);
    EXPECT_TRUE(log.empty());
    harness.advanceFrames(30);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionTiming, RepeatRunsTheWholeCountAndRepeatForeverWrapsExactly) {
    int calls = 0;
    // A round of 0.25 s is 15 frames, so the first call comes on frame 15 and not on 14. The 60
    // frames that follow are more than the 30 still needed, which shows that the count stops at 3.
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    harness.advanceFrames(14);
    EXPECT_EQ(calls, 0);
    harness.advanceFrames(1);
    EXPECT_EQ(calls, 1);
    harness.advanceFrames(60);
    EXPECT_EQ(calls, 3);

    Node* spinner = Node::create();
    scene->addChild(spinner);
    // Each half second adds 90 degrees from where the last round ended. 75 frames are 1.25 s, so
    // the rotation is 90 * 2.5 = 225; time lost or gained at a wrap would show as a difference.
    spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    harness.advanceFrames(75);  // two and a half rounds
    EXPECT_NEAR(spinner->getRotation(), 225.0f, 1e-2f);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);

    // A round shorter than the rounding allowance still lets the frame end.
    spinner->runAction(RepeatForever::create(DelayTime::create(1e-7f)));
    // The main point is that these calls return at all. The delay is over far within one frame,
    // yet as an endless action it must still count as running beside the spinner.
    harness.advanceFrames(2);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionTiming, LongCompositesEndEveryPartInTheRightFrame) {
    // Over tens of seconds a float duration no longer matches the ends of the parts summed in
    // double: the last loop or part must still run, and each loop in its own frame.
    std::vector<int> loops;
    const int start = harness.getFrameCount();
    // 0.1 s is 6 frames, so loop k, counted from 0, must call back on frame 6 * (k + 1) after the
    // start: 6, 12, and so on up to 12000 for the last one.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                        loops.push_back(harness.getFrameCount() -
                                                                        start);
                                                    })),
                                   2000));
    // These two put a callback at the very end of a 33.1 s sequence, once inside a spawn and once
    // inside an ease. If the wrapper's duration came out slightly below the sum of the parts, it
    // could finish before the callback's turn and the counter would stay 0.
    int spawned = 0, eased = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(
        Spawn::create(Sequence::create(DelayTime::create(33.0f), DelayTime::create(0.1f),
                                       CallFunc::create([&] { ++spawned; })),
                      nullptr));
    node->runAction(EaseSineIn::create(Sequence::create(
        DelayTime::create(33.0f), DelayTime::create(0.1f), CallFunc::create([&] { ++eased; }))));
    // Ten frames more than the 12000 that the loops need, so a loop that slips a little is still
    // recorded and turns up in the count below instead of being cut off.
    harness.advanceFrames(12010);
    ASSERT_EQ(loops.size(), 2000u);
    // Counts the loops that miss their frame in either direction, so a drift gives one failure
    // with a number rather than up to 2000 separate ones.
    int late = 0;
    for (std::size_t k = 0; k < loops.size(); ++k)
        if (loops[k] != 6 * static_cast<int>(k + 1))
            ++late;
    EXPECT_EQ(late, 0);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(eased, 1);
}

TEST_F(ActionTiming, SpeedScalesTimeAndCanChangeWhileRunning) {
    auto* speed = Speed::create(MoveBy::create(2.0f, {120, 0}), 2.0f);
    node->runAction(speed);
    harness.advanceFrames(30);  // 0.5 s at double speed: a second's worth
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    // The new factor must apply only to time still to come. The move is at 60 after one of its two
    // seconds; the next real second adds 0.5 s of it, 30 units, which gives 90 with no jump at the
    // change.
    speed->setSpeed(0.5f);
    harness.advanceFrames(60);  // one second at half speed: half a second's worth
    EXPECT_NEAR(node->getPositionX(), 90.0f, 1e-3f);
}

TEST_F(ActionTiming, EasesKeepTheEndpointsAndShapeTheMiddle) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can't capture anything. They spell out their
        // return type because a lambda returning the derived ease type wouldn't convert to this
        // pointer type.
        ActionInterval* (*make)(ActionInterval*);
        float lo, hi;  // expected range of the progress at the half-way point
    };
    // The bounds fit the usual curves at progress 0.5: sine in gives 1 - cos(45°) = 0.293, sine
    // out gives sin(45°) = 0.707, exponential out gives 1 - 2^-5 = 0.969, and rate 2 gives 0.5
    // squared = 0.25 on the way in and its square root on the way out. The back ease is expected
    // beyond 1 here, so an ease must not clamp its progress.
    const Case cases[] = {
        {"exponential out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }, 0.95f,
         0.99f},
        {"exponential in",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialIn::create(a); }, 0.02f,
         0.04f},
        {"exponential in-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialInOut::create(a); },
         0.49f, 0.51f},
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); },
         0.28f, 0.30f},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); },
         0.70f, 0.71f},
        {"sine in-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, 0.49f,
         0.51f},
        {"in rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2.0f); },
         0.24f, 0.26f},
        {"out rate 2",
         [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2.0f); }, 0.70f,
         0.71f},
        {"back out overshoots",
         [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); }, 1.05f, 1.15f},
        {"elastic out",
         [](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }, 0.97f,
         1.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        // The move runs from 0 to 100, so x is the eased progress in percent and the bounds are
        // scaled by 100 to match.
        n->runAction(c.make(MoveTo::create(1.0f, {100, 0})));
        harness.advanceFrames(30);
        EXPECT_GE(n->getPositionX(), c.lo * 100);
        EXPECT_LE(n->getPositionX(), c.hi * 100);
        harness.advanceFrames(30);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100.0f);
    }
}

TEST_F(ActionTiming, StopByTagLeavesTheOthersRunning) {
    // runAction hands back the action it was given, which lets the tag be set after the start.
    // Tags are what the lookups and the stop below go by.
    Action* fade = node->runAction(FadeOut::create(1.0f));
    fade->setTag(7);
    node->runAction(MoveBy::create(1.0f, {60, 0}))->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), fade);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    harness.advanceFrames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Stopping leaves a half-done fade where it is, neither finishing it nor restoring the old
    // opacity. The value is therefore read after the stop and compared 30 frames later, while the
    // move runs on to its end.
    const std::uint8_t opacity = node->getOpacity();
    harness.advanceFrames(30);
    EXPECT_EQ(node->getOpacity(), opacity);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionTiming, PausingTheNodeOrTheDirectorHaltsItsActions) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    harness.advanceFrames(15);
    node->pause();
    harness.advanceFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
    // The node is resumed before the director is paused, so the next 15 frames test the director's
    // pause alone.
    node->resume();
    Director::getInstance().pause();
    const int drawnBefore = harness.backend().getFramesEnded();
    harness.advanceFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3f);
    EXPECT_EQ(harness.backend().getFramesEnded(), drawnBefore + 15) << "drawing goes on";
    Director::getInstance().resume();
    // 15 of the move's 60 frames were used before the pauses, so exactly 45 remain. Neither pause
    // may be caught up afterwards, nor may it cost any progress.
    harness.advanceFrames(45);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

TEST_F(ActionTiming, ActionsOfANodeNotYetOnStageWaitForIt) {
    Node* later = Node::create();
    // Started while the node has no parent. The 10 frames that pass next must not count towards
    // the 0.5 s: after joining the scene, the move still needs its full 30 frames.
    later->runAction(MoveBy::create(0.5f, {30, 0}));
    harness.advanceFrames(10);
    EXPECT_EQ(later->getPositionX(), 0.0f);
    scene->addChild(later);
    harness.advanceFrames(30);
    EXPECT_FLOAT_EQ(later->getPositionX(), 30.0f);
}

TEST_F(ActionTiming, FadeTintAndVisibilitySteps) {
    node->setColor({0, 0, 0});
    // Hide and Show take no time, so Hide works in the first frame and Show in the same frame as
    // the end of the first tint, frame 60. The last tint then adds to the colour reached: (200,
    // 100, 50) plus (-100, 0, 10) is (100, 100, 60).
    node->runAction(Sequence::create(Hide::create(), FadeTo::create(0.5f, 55),
                                     TintTo::create(0.5f, 200, 100, 50), Show::create(),
                                     TintBy::create(0.5f, -100, 0, 10)));
    harness.advanceFrames(1);
    EXPECT_FALSE(node->isVisible());
    harness.advanceFrames(29);
    EXPECT_EQ(node->getOpacity(), 55);
    harness.advanceFrames(30);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
    EXPECT_TRUE(node->isVisible());
    harness.advanceFrames(30);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 60));
}

TEST_F(ActionTiming, RotateToTurnsTheShortWay) {
    node->setRotation(350);
    node->runAction(RotateTo::create(0.5f, 10));
    harness.advanceFrames(30);
    // Taken modulo a full turn, so that 10 and 370 both pass; this test is about the direction,
    // not about how the angle is stored.
    EXPECT_NEAR(std::fmod(node->getRotation() + 360.0f, 360.0f), 10.0f, 1e-3f);
    // Both scale actions start from scale 1 and write absolute values, so unlike by-moves they
    // don't combine: x ends at 1 * 3 = 3, not at 2 * 3 = 6.
    node->runAction(ScaleTo::create(0.5f, 2.0f, -1.0f));
    node->runAction(ScaleBy::create(0.5f, 3.0f));
    harness.advanceFrames(30);
    // Both ran together; the later one wrote last, from the scale it started with.
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
}

TEST_F(ActionTiming, ReversedSequencesUndoTheirPartsLastFirst) {
    node->setOpacity(0);
    // The opacity is set to 0 beforehand so that the fade-in has a visible effect to undo. Each of
    // the four parts takes 15 frames, which lets the way back be checked part by part.
    auto* forth = Sequence::create(MoveBy::create(0.25f, {40, 0}), RotateBy::create(0.25f, 90),
                                   FadeIn::create(0.25f), ScaleBy::create(0.25f, 2.0f));
    FiniteTimeAction* back = forth->reverse();
    ASSERT_NE(back, nullptr);
    // The reverse is an action of its own and joins the original in one sequence. Its by-parts
    // start from the state the forward half has left, so it only makes sense after it.
    node->runAction(Sequence::create(forth, back));
    harness.advanceFrames(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    // Opacity still at 255 proves the order: the fade is undone only after the scale. The
    // remaining 45 frames undo fade, rotation and move.
    harness.advanceFrames(15);  // the scale comes back first
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    harness.advanceFrames(45);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(Sequence::create(MoveTo::create(1, {1, 1}))->reverse(), nullptr)
        << "a To action has no reverse";
}

TEST_F(ActionTiming, AnActionStoppedAndRunAgainStartsOver) {
    // The RefPtr keeps the action alive between stopAction and the second runAction, when the node
    // no longer holds it.
    RefPtr<Action> move = MoveBy::create(1.0f, {60, 0});
    node->runAction(move.get());
    harness.advanceFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    node->stopAction(move.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Stopping leaves the node at 30, so it is put back to make the second run end at 60 again.
    node->setPosition(0, 0);
    node->runAction(move.get());
    // An action that went on from its old 0.5 s would be done after 30 frames. Still being short
    // of 60 on frame 59 shows that the elapsed time began at zero again.
    harness.advanceFrames(59);
    EXPECT_LT(node->getPositionX(), 60.0f);
    harness.advanceFrames(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(Director::getInstance().getActionManager().getNumberOfTargets(), 0u);
}

// Targets step in the order they got their first action, whatever their addresses; one whose
// actions all ended and that gets a new one steps last.
TEST_F(ActionTiming, TargetsStepInTheOrderTheyCameAndComeBackLast) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    const auto tick = [this](int i) {
        return CallFunc::create([this, i] { log.push_back(std::to_string(i)); });
    };
    // Started in an order that matches neither the creation of the nodes nor their place in the
    // scene, so neither of these can produce the expected log by accident.
    for (int i : {4, 1, 5, 0, 3, 2}) nodes[i]->runAction(tick(i));
    // A second, long action keeps node 0 registered as a target when its callback is over. The
    // other five have nothing left after the first frame and drop out.
    nodes[0]->runAction(DelayTime::create(10.0f));
    harness.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"4", "1", "5", "0", "3", "2"}));
    log.clear();
    // Node 2 is started before node 0 on purpose: the log must still begin with 0, which never
    // left the list.
    for (int i : {2, 0, 4}) nodes[i]->runAction(tick(i));
    harness.advanceFrames(1);
    // Node 0 kept its place through its long delay; 2 and 4 came back after it.
    EXPECT_EQ(log, (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_EQ(Director::getInstance().getActionManager().getNumberOfTargets(), 1u);
}

// Stopping a target's actions outside a frame takes that target out alone: the others keep
// their order and their actions, and the stopped one, started again, steps last.
TEST_F(ActionTiming, StoppingOneTargetLeavesTheOthersInOrder) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    // Sets the stepping order 3, 1, 0, 2. The shared tag lets the stops below show that they act
    // on one node's actions only.
    for (int i : {3, 1, 0, 2}) {
        auto* wait = DelayTime::create(10.0f);
        wait->setTag(7);
        nodes[i]->runAction(wait);
    }
    nodes[2]->runAction(DelayTime::create(10.0f));
    nodes[1]->stopActionByTag(7);  // its only action: the target goes
    nodes[2]->stopActionByTag(7);  // its untagged delay stays
    nodes[0]->stopAllActions();
    ActionManager& actions = Director::getInstance().getActionManager();
    // Nodes 3 and 2 are left, one with its tagged delay and the other with its untagged one. Nodes
    // 1 and 0 have no actions and no longer count.
    EXPECT_EQ(actions.getNumberOfTargets(), 2u);
    EXPECT_EQ(nodes[2]->getNumberOfRunningActions(), 1u);
    EXPECT_NE(nodes[3]->getActionByTag(7), nullptr);
    // New callbacks are added in index order. Nodes 3 and 2 still hold their old places and come
    // first; 0 and 1 join the end in the order they are restarted here, giving 3, 2, 0, 1.
    for (int i = 0; i < 4; ++i)
        nodes[i]->runAction(CallFunc::create([this, i] { log.push_back(std::to_string(i)); }));
    harness.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"3", "2", "0", "1"}));
    EXPECT_EQ(actions.getNumberOfTargets(), 2u);
}

// A kept action is handed out again once it has finished or been stopped, and starts over;
// while it runs, or for another key, a new one is built.
TEST_F(ActionTiming, AKeptActionServesAgainOnceFreeAndIsRebuiltForAnotherKey) {
    KeptAction<MoveBy> kept;
    int built = 0;
    // Returns a builder for the given duration that counts its calls, so the tests below can tell
    // a reused action from a new one. The duration passed as the key has to match the one given
    // here, as the key is what decides about reuse.
    const auto make = [&](float seconds) {
        return [&built, seconds] {
            ++built;
            return MoveBy::create(seconds, {30, 0});
        };
    };
    MoveBy* first = kept.get(0.5f, make(0.5f));
    node->runAction(first);
    EXPECT_TRUE(kept.isBusy());
    EXPECT_NE(kept.get(0.5f, make(0.5f)), first);  // still running: another one
    EXPECT_EQ(built, 2);
    // One frame more than the 30 the move needs, so that it is certainly over before an action is
    // asked for again.
    harness.advanceFrames(31);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    MoveBy* again = kept.get(0.5f, make(0.5f));
    EXPECT_EQ(built, 2);
    // The reused move starts from where the node is now: 30 plus half of another 30 is 45. It is
    // then stopped half-way, to show that a stopped action can be handed out again just like a
    // finished one.
    node->runAction(again);
    harness.advanceFrames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 45.0f);
    node->stopAllActions();
    EXPECT_EQ(kept.get(0.5f, make(0.5f)), again);
    EXPECT_NE(kept.get(1.0f, make(1.0f)), again);
    EXPECT_EQ(built, 3);
}
