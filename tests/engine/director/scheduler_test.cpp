/*
 * Pins the timing and ordering rules of the scheduler, and how it copes with callbacks that change
 * it while it runs. Work enters through a node's timers, updates and actions or through functions
 * posted to the main thread, and it runs only when a frame is advanced. Frames are 1/60 s long
 * unless a test calls mainLoop with its own length. Several tests drop nodes or callbacks that are
 * still in use, and rely on ASan to expose a use after free.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

// Gives each test a running scene with one child. The timers and actions go on that child, which
// has to be in the running scene for them to advance.
class SchedulerTest : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.runScene(scene);
    }
};

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        const char* what;
        float interval;
        // Counts firings after the first one, so 0 means once and 2 means three times.
        unsigned repeat;
        float delay;
        std::vector<int> expectedFrames;  // frames (counted from scheduling) that fire
    };
    const Case cases[] = {
        {"every frame", 0.0f, Node::REPEAT_FOREVER, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"every 0.05 s", 0.05f, Node::REPEAT_FOREVER, 0.0f, {3, 6, 9, 12}},
        {"once after 0.1 s", 0.0f, 0, 0.1f, {6}},
        {"delay then two repeats", 1.0f / 30.0f, 2, 0.05f, {3, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> fired;
        int frame = 0;
        node->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "t");
        // The loop reuses the outer variable because the callback captured it by reference and
        // reads the current frame from it.
        for (frame = 1; frame <= 12; ++frame) harness.advanceFrames(1);
        EXPECT_EQ(fired, c.expectedFrames);
        // Needed before the next case, as the callback refers to fired and frame, which end with
        // this iteration. For the timers with a limit it also shows that unscheduling a finished
        // key does no harm.
        node->unschedule("t");
    }
}

// A timer may fire several times in one frame, and the time left over carries into the next. With
// an interval of 0.03 s and frames of 0.1 s the totals are 3, 6 and 10, where restarting the count
// each frame would give only 9.
TEST_F(SchedulerTest, IntervalTimersKeepTimeWhenFramesAreLongerThanTheirInterval) {
    struct Case {
        const char* what;
        float interval;
        float frame;
        int frames;
        int expectedFirings;
    };
    const Case cases[] = {
        {"0.01 s at 60 frames a second", 0.01f, 1.0f / 60.0f, 60, 100},
        {"1/60 s at 30 frames a second", 1.0f / 60.0f, 1.0f / 30.0f, 30, 60},
        {"0.03 s in a 0.1 s hitch", 0.03f, 0.1f, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, "t");
        // Calls mainLoop directly, since advanceFrames offers no choice of frame length.
        for (int i = 0; i < c.frames; ++i) Director::getInstance().mainLoop(c.frame);
        EXPECT_EQ(fired, c.expectedFirings);
        node->unschedule("t");
    }
    // What the firings report adds up to the time that passed.
    double reported = 0.0;
    int fired = 0;
    node->schedule(
        [&](float dt) {
            reported += dt;
            ++fired;
        },
        0.025f, "sum");
    // 600 frames are 10 s, and 10 / 0.025 = 400 firings. One frame is shorter than the interval,
    // so firings land in uneven frames, yet the reported times must still add up.
    harness.advanceFrames(600);
    EXPECT_EQ(fired, 400);
    EXPECT_NEAR(reported, 10.0, 1e-3);
    node->unschedule("sum");
    // A catching-up timer still stops at its repeat count, and an every-frame one after a
    // delay fires once per frame.
    int limited = 0, everyFrame = 0;
    node->schedule([&](float) { ++limited; }, 0.01f, 2, 0.0f, "limited");
    node->schedule([&](float) { ++everyFrame; }, 0.0f, Node::REPEAT_FOREVER, 0.05f, "late");
    // The frame has room for ten firings of 0.01 s, but two repeats cap it at 3. The other timer
    // has an interval of zero, so catching up on the 0.05 s past its delay would never end; it
    // fires once instead.
    Director::getInstance().mainLoop(0.1f);
    EXPECT_EQ(limited, 3);
    EXPECT_EQ(everyFrame, 1);
    // An interval finer than the rounding allowance still ends the frame.
    int tiny = 0;
    node->schedule([&](float) { ++tiny; }, 1e-7f, "tiny");
    // About 166,000 intervals fit into this frame. The test asks only that the loop ends and that
    // it fired often, not for an exact count.
    harness.advanceFrames(1);
    EXPECT_GT(tiny, 1000);
}

TEST_F(SchedulerTest, OrderIsActionsThenUpdatesByPriorityThenTimers) {
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void update(float) override { order->push_back(name); }
    };
    auto makeUpdater = [&](const char* name, int priority) {
        auto* u = createAndInit<Updater>();
        u->order = &order;
        u->name = name;
        scene->addChild(u);
        u->scheduleUpdateWithPriority(priority);
    };
    // Scheduled first but expected last, and the updaters are added out of priority order, so the
    // result cannot come from the order of insertion.
    node->schedule([&](float) { order.push_back("timer"); }, "timer");
    makeUpdater("late", 5);
    makeUpdater("early", -5);
    makeUpdater("plain", 0);
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    harness.advanceFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "early", "plain", "late", "timer"}));
}

TEST_F(SchedulerTest, TimeScaleSpeedsEverythingUp) {
    Director::getInstance().getScheduler().setTimeScale(2.0f);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "half");
    // 15 frames are 0.25 s of real time, doubled to 0.5 s: the timer is just due and the move is
    // halfway, at 30 of 60.
    harness.advanceFrames(15);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
}

TEST_F(SchedulerTest, UnscheduleInsideTheCallbackStopsItAtOnce) {
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            // Removes the timer whose callback is executing, so the scheduler must neither fire it
            // again nor lose its place.
            node->unschedule("self");
        },
        "self");
    harness.advanceFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(SchedulerTest, NodeRemovingItselfOrItsParentFromItsOwnCallbacksIsSafe) {
    // Under ASan a use after free fails this test; the outcome must be the same every run.
    auto run = [] {
        // Declared before h, so it outlives the harness whose scene holds callbacks that refer to
        // it.
        std::vector<std::string> log;
        TestHarness h;
        Scene* s = Scene::create();
        Node* parent = Node::create();
        Node* timerChild = Node::create();
        Node* actionChild = Node::create();
        Node* grandParentKiller = Node::create();
        parent->addChild(timerChild);
        parent->addChild(actionChild);
        s->addChild(parent);
        s->addChild(grandParentKiller);
        h.runScene(s);

        timerChild->schedule(
            [timerChild, &log](float) {
                timerChild->removeFromParentAndCleanup(true);
                // Reads the captured log after the node and its timer were removed, so the
                // callback itself has to stay alive until it returns.
                log.push_back("timer removed itself");
            },
            0.1f, "die");
        actionChild->runAction(Sequence::create(
            DelayTime::create(0.2f), CallFuncN::create([&log](Node* self) {
                // Takes away the parent and, with it, the node whose sequence is running. Cleanup
                // stops that sequence, so its last step must not run.
                self->getParent()->removeFromParentAndCleanup(true);  // the parent, and us
                log.push_back("action removed its parent");
            }),
            CallFunc::create([&log] { log.push_back("must not run: stopped by cleanup"); })));
        // Despite its name this node removes only itself. RemoveSelf cleans up as well, which is
        // why "after RemoveSelf" is missing from the expected log.
        grandParentKiller->runAction(
            Sequence::create(DelayTime::create(0.2f), RemoveSelf::create(),
                             CallFunc::create([&log] { log.push_back("after RemoveSelf"); })));
        // 20 frames are 0.33 s, enough to pass both the 0.1 s timer and the 0.2 s delays.
        h.advanceFrames(20);
        log.push_back("scene children " + std::to_string(s->getChildrenCount()));
        return log;
    };
    const auto first = run();
    EXPECT_EQ(first, (std::vector<std::string>{"timer removed itself", "action removed its parent",
                                               "scene children 0"}));
    EXPECT_EQ(first, run());
}

TEST_F(SchedulerTest, FunctionsPostedFromAnotherThreadRunOnTheNextTickInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            Director::getInstance().getScheduler().performFunctionInMainThread(
                [&ran, i] { ran.push_back(i); });
    });
    // Joining first means all three functions are queued before the checks, and that the worker is
    // gone before the main thread reads ran.
    worker.join();
    EXPECT_TRUE(ran.empty());
    Director::getInstance().pause();
    harness.advanceFrames(1);
    EXPECT_TRUE(ran.empty()) << "waits while paused";
    Director::getInstance().resume();
    harness.advanceFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(SchedulerTest, ACallbackThatOwnsANodeCanBeDroppedWhileThatNodeHasItsOwnTimersAndActions) {
    // Dropping the first timer releases `owned`, whose destructor unschedules and stops its
    // own work while the scheduler and action manager are tidying up. Meant for ASan.
    RefPtr<Node> owned = Node::create();
    owned->schedule([](float) {}, "own");
    owned->runAction(RepeatForever::create(RotateBy::create(1, 1)));
    // Makes the callback itself an owner of the node, so deleting the timer can run the node's
    // destructor in the middle of the scheduler's work. The CallFunc below does the same for the
    // action manager; its 5 s delay keeps it from running in this test.
    node->schedule([keep = owned](float) {}, "holder");
    node->runAction(Sequence::create(DelayTime::create(5), CallFunc::create([keep = owned] {})));
    owned->stopAllActions();  // the action manager no longer holds it
    owned.reset();
    // Both captures still hold the node here, so its own timer keeps running.
    harness.advanceFrames(2);
    node->stopAllActions();
    node->unschedule("holder");  // the last references go here
    // Run more ticks after the node has gone, so that a leftover entry for its "own" timer would
    // be touched and noticed.
    harness.advanceFrames(2);
    EXPECT_FALSE(node->isScheduled("holder"));
}

// An update that replaces itself keeps running to its end on what it captured (the new one
// runs from the next tick), and functions posted while posted ones run wait for the next tick.
TEST_F(SchedulerTest, AnUpdateReplacingItselfAndAFunctionPostingAnotherFinishSafely) {
    Scheduler& scheduler = Director::getInstance().getScheduler();
    std::vector<std::string> log;
    const std::string first(64, 'a');  // held on the heap by the callback it is captured in
    // The same node can have one update, so the nested call replaces this callback while it is
    // executing. Reading first afterwards would touch freed memory if the replacement destroyed
    // the old callback at once.
    scheduler.scheduleUpdate(node, 0, false, [&, first](float) {
        scheduler.scheduleUpdate(node, 0, false, [&](float) { log.push_back("second"); });
        log.push_back(first.substr(0, 5));
    });
    scheduler.performFunctionInMainThread([&] {
        log.push_back("posted");
        scheduler.performFunctionInMainThread([&] { log.push_back("posted later"); });
    });
    harness.advanceFrames(1);
    // Updates run before posted functions within a tick, and neither nested request is served in
    // the tick that made it.
    EXPECT_EQ(log, (std::vector<std::string>{"aaaaa", "posted"}));
    harness.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"aaaaa", "posted", "second", "posted later"}));
    // The remaining update refers to the local log, so it must be gone before this function
    // returns.
    scheduler.unscheduleUpdate(node);
}
