/*
 * Drives the Director through whole frames on the headless backend and checks what a frame does
 * and in what order: input, actions, timers, drawing, then the pool drain. Scene changes are
 * followed through HookScene, which writes each lifecycle hook into a log shared with the test. A
 * change is only requested by replaceScene and happens in a later frame, so the tests call
 * advanceFrames before they look at the result. Frames last 1/60 s, which is how the fade
 * durations turn into frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

using namespace eng;

namespace {

// Records its lifecycle hooks as "name.hook" strings. Each override writes its entry before
// calling the base class, so the entry comes ahead of whatever the base call sets off.
class HookScene : public Scene {
  public:
    static HookScene* create(std::string name, std::vector<std::string>* log) {
        // The log pointer is still null while createAndInit runs, so none of the hooks may fire
        // before the two assignments below.
        auto* s = createAndInit<HookScene>();
        s->name_ = std::move(name);
        s->log_ = log;
        return s;
    }
    void onEnter() override {
        note("onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }

  private:
    void note(const char* hook) { log_->push_back(name_ + "." + hook); }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

class DirectorTest : public ::testing::Test {
  protected:
    // Declared before harness so that it is destroyed after it: a HookScene hook that runs during
    // the harness's teardown still has a log to write to.
    std::vector<std::string> log;
    TestHarness harness;
    Director& director() { return Director::getInstance(); }
};

TEST_F(DirectorTest, FixedWidthPolicyKeepsTheWidthAndFollowsTheAspect) {
    EXPECT_EQ(director().getWinSize(), Size(320, 480));
    EXPECT_EQ(director().getContentScaleFactor(), 2.0f);
    EXPECT_EQ(harness.backend().getView().designSize, Size(320, 480));
    // The width stays 320 design units, so the scale is 640 / 320 = 2 and the height becomes 1136
    // / 2 = 568.
    director().setFrameSize({640, 1136});
    EXPECT_EQ(director().getWinSize(), Size(320, 568));
    EXPECT_EQ(director().getVisibleSize(), Size(320, 568));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(harness.backend().getView().outputHeight, 1136);
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    HookScene* first = HookScene::create("first", &log);
    harness.runScene(first);
    EXPECT_EQ(director().getRunningScene(), first);
    // Drop the entries from first's own entry, leaving only what the replacement causes.
    log.clear();

    HookScene* second = HookScene::create("second", &log);
    director().replaceScene(second);
    // Nothing may change yet: code that calls replaceScene from inside a scene's callback goes on
    // running in that scene.
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_TRUE(log.empty());
    harness.advanceFrames(1);
    EXPECT_EQ(director().getRunningScene(), second);
    // The old scene is exited and cleaned up before the new one enters, so the two are never
    // active together. Without a transition, both halves of each pair of hooks run in the same
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first.onExitTransitionDidStart", "first.onExit",
                                             "first.cleanup", "second.onEnter",
                                             "second.onEnterTransitionDidFinish"}));
}

TEST_F(DirectorTest, OneFrameDispatchesInputThenTicksThenDrawsThenDrains) {
    Scene* scene = Scene::create();
    harness.runScene(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        // Returning false leaves the touch unclaimed; the log entry is all this test needs.
        return false;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    scene->schedule([&](float) { log.push_back("tick"); }, "tick");
    // Taken before the frame, so the action can check that drawing has not happened yet when it
    // runs.
    const int framesDrawn = harness.backend().getFramesEnded();
    RefPtr<Node> survivor;
    scene->runAction(CallFunc::create([&] {
        log.push_back("action");
        Node::create();  // autoreleased: gone by the end of the frame
        survivor = Node::create();
        EXPECT_EQ(harness.backend().getFramesEnded(), framesDrawn) << "not drawn yet";
    }));
    VirtualInput::shared().tapPressed = true;
    // Queued rather than dispatched here, so the touch is delivered by the frame itself and its
    // place in the order can be seen.
    director().getInputQueue().push(TouchPhase::Began, 0, {1, 1});
    harness.advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "action", "tick"}));
    EXPECT_EQ(harness.backend().getFramesEnded(), framesDrawn + 1);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    // The pool has given up its reference, leaving the one held by survivor.
    EXPECT_EQ(survivor->getReferenceCount(), 1);
    EXPECT_FALSE(VirtualInput::shared().tapPressed) << "one-frame flags cleared";
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndPauseStillDraws) {
    Scene* scene = Scene::create();
    harness.runScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    // Stopping and pausing differ: a stopped director neither ticks nor draws, while a paused one
    // keeps drawing and only holds back the timers.
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimationRunning());
    const int drawn = harness.backend().getFramesEnded();
    harness.advanceFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(harness.backend().getFramesEnded(), drawn);
    director().startAnimation();
    director().pause();
    harness.advanceFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(harness.backend().getFramesEnded(), drawn + 5);
    director().resume();
    harness.advanceFrames(5);
    // Exactly 5: the frames spent stopped or paused are not made up after resume.
    EXPECT_EQ(ticks, 5);
}

TEST_F(DirectorTest, BackgroundHooksCallTheApplication) {
    struct App : Application {
        std::vector<std::string>* log;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { log->push_back("background"); }
        void applicationWillEnterForeground() override { log->push_back("foreground"); }
    } app;
    app.log = &log;
    director().applicationDidEnterBackground();  // no application: nothing
    director().setApplication(&app);
    director().applicationDidEnterBackground();
    director().applicationWillEnterForeground();
    // Two entries for three calls shows that the call made before setApplication reached nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DirectorTest, FadeTransitionRunsTheHooksInOrderWithTouchesOff) {
    HookScene* outgoing = HookScene::create("out", &log);
    harness.runScene(outgoing);
    log.clear();
    HookScene* incoming = HookScene::create("in", &log);
    director().replaceScene(TransitionFade::create(0.8f, incoming));
    harness.advanceFrames(1);
    // The incoming scene has not entered yet; it does so at the midpoint, when the curtain hides
    // the swap. Until then the outgoing scene has only been told that its exit has begun.
    EXPECT_EQ(log, std::vector<std::string>{"out.onExitTransitionDidStart"});
    EXPECT_FALSE(director().getEventDispatcher().isTouchDispatchEnabled());

    // With the frame above this makes 24 frames, and 24 / 60 = 0.4 s, half of the 0.8 s fade.
    harness.advanceFrames(23);  // 0.4 s: the midpoint
    // Unlike a plain replacement, the incoming scene enters before the outgoing one exits.
    EXPECT_EQ(log, (std::vector<std::string>{"out.onExitTransitionDidStart", "in.onEnter",
                                             "out.onExit", "out.cleanup"}));
    // At the midpoint the curtain is opaque black over the incoming scene.
    const auto& draws = harness.backend().getDraws();
    ASSERT_FALSE(draws.empty());
    // The last draw lies on top, so it is the one that must be the curtain.
    EXPECT_EQ(draws.back().vertices[0].color, Color4B(0, 0, 0, 255));

    harness.advanceFrames(24);  // 0.8 s
    EXPECT_EQ(log.back(), "in.onEnterTransitionDidFinish");
    EXPECT_EQ(director().getRunningScene(), incoming);
    EXPECT_TRUE(director().getEventDispatcher().isTouchDispatchEnabled());
    // Five entries in total: the fade's second half adds only the finish hook and repeats none of
    // the others.
    EXPECT_EQ(log.size(), 5u);
    harness.advanceFrames(1);
    // The incoming scene has nothing to draw, so any draw left here would belong to the
    // transition.
    EXPECT_TRUE(harness.backend().getDraws().empty()) << "the curtain is gone";
}

TEST_F(DirectorTest, AFadeCancelsTheFingersHeldInTheOutgoingScene) {
    Scene* outgoing = Scene::create();
    Node* button = Node::create();
    outgoing->addChild(button);
    harness.runScene(outgoing);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the finger, so this listener is owed either an ended or a cancelled
    // callback.
    listener->onTouchBegan = [&](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    listener->onTouchCancelled = [&](Touch*, Event*) { log.push_back("cancelled"); };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    harness.touchBegan(0, {10, 10});

    director().replaceScene(TransitionFade::create(0.8f, Scene::create()));
    harness.advanceFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(director().getEventDispatcher().getActiveTouchCount(), 0u);
    harness.touchEnded(0, {10, 10});
    // 60 frames are 1 s, longer than the 0.8 s fade, so an ended callback held back until touches
    // return would show up too.
    harness.advanceFrames(60);
    EXPECT_EQ(log, std::vector<std::string>{"cancelled"}) << "a cancelled finger never ends";
}

TEST_F(DirectorTest, ASceneChangeAskedForDuringATransitionWaitsForItsEnd) {
    harness.runScene(HookScene::create("a", &log));
    HookScene* b = HookScene::create("b", &log);
    director().replaceScene(TransitionFade::create(0.2f, b));
    harness.advanceFrames(2);
    HookScene* c = HookScene::create("c", &log);
    director().replaceScene(c);
    // Frame 7 of a fade that takes 12 (0.2 s at 60 frames a second), so c must still be waiting.
    harness.advanceFrames(5);
    EXPECT_NE(director().getRunningScene(), c);
    harness.advanceFrames(10);
    EXPECT_EQ(director().getRunningScene(), c);
    // Counting guards against both failures: a request lost during the fade, and a scene exited or
    // entered twice when the two changes follow each other.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.onExit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.onEnter"), 1);
}

TEST_F(DirectorTest, ResettingDuringATransitionStillRunsTheExitHooksOfBothScenes) {
    harness.runScene(HookScene::create("out", &log));
    director().replaceScene(TransitionFade::create(1.0f, HookScene::create("in", &log)));
    // The midpoint of a 1 s fade is frame 30. By frame 40 the outgoing scene has already had its
    // exit hooks, and the clear below removes them from the log.
    harness.advanceFrames(40);  // past the midpoint: the incoming scene is running
    log.clear();
    TestHarness::resetEngine();
    // The incoming scene gets its full exit sequence even though onEnterTransitionDidFinish never
    // ran for it, so an exit hook cannot assume that the transition was completed.
    EXPECT_EQ(log,
              (std::vector<std::string>{"in.onExitTransitionDidStart", "in.onExit", "in.cleanup"}));
    // The fade had switched touches off; the reset must undo that, or the next user of the shared
    // director would get no input.
    EXPECT_TRUE(director().getEventDispatcher().isTouchDispatchEnabled());
}
