/*
 * Checks how a host's answers come back into the game as engine events. A share result waits for
 * the game loop and arrives as ChanceTime with a Bool value, while a fulfilled hint arrives as
 * ShareDeHint without data. The fixture's listeners record what they receive, and the tests step
 * the harness frame by frame to pin down when it happens. ChanceTime needs a running scene and a
 * director that is not paused.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "host/bridge/NativeInterface.h"
#include "host/fake/FakeHost.h"
#include "tests/host/HostTestSupport.h"

using host::FakeHost;

namespace {
class HostEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
        dispatcher.addCustomEventListener("ChanceTime", [this](eng::EventCustom* event) {
            auto* value = static_cast<eng::Value*>(event->getUserData());
            // An ASSERT here leaves only the lambda: the test is marked as failed but carries on.
            ASSERT_NE(value, nullptr);
            ASSERT_EQ(value->getType(), eng::Value::Type::Bool);
            chanceTimes.push_back(value->asBool());
            listenerThreads.push_back(std::this_thread::get_id());
        });
        dispatcher.addCustomEventListener("ShareDeHint", [this](eng::EventCustom* event) {
            EXPECT_EQ(event->getUserData(), nullptr);
            ++hints;
        });
    }
    // Not part of SetUp, so that a test can also run without a scene.
    void runAScene() { harness.runScene(eng::Scene::create()); }

    // Declared first, so it is built before the fake host and destroyed after it.
    eng::TestHarness harness;
    FakeHost fake;
    std::vector<bool> chanceTimes;
    std::vector<std::thread::id> listenerThreads;
    int hints = 0;
};
}  // namespace

TEST_F(HostEvents, ChanceTimeArrivesOneSixtiethOfASecondLaterOnTheGameLoop) {
    runAScene();
    fake.sendTweetCompleted(1);
    EXPECT_TRUE(chanceTimes.empty());
    // The first frame takes the answer up; the event comes 1/60 s later, in the next one.
    harness.advanceFrames(1);
    EXPECT_TRUE(chanceTimes.empty());
    harness.advanceFrames(1);
    ASSERT_EQ(chanceTimes, std::vector<bool>{true});
    // Further frames show that the event is sent once and not repeated.
    harness.advanceFrames(10);
    EXPECT_EQ(chanceTimes.size(), 1u);
}

TEST_F(HostEvents, OnlyResultOneCountsAsAShareDone) {
    runAScene();
    for (int result : {0, 2, -1, 1}) {
        fake.sendTweetCompleted(result);
        harness.advanceFrames(3);
    }
    // Results other than 1 still produce an event, carrying false; they are not dropped.
    EXPECT_EQ(chanceTimes, (std::vector<bool>{false, false, false, true}));
}

TEST_F(HostEvents, TwoAnswersInOneFrameAreBothDelivered) {
    runAScene();
    fake.sendTweetCompleted(0);
    // Sent before any frame has run, so it must queue behind the first answer and not replace it.
    fake.sendTweetCompleted(1);
    harness.advanceFrames(3);
    EXPECT_EQ(chanceTimes, (std::vector<bool>{false, true}));
}

TEST_F(HostEvents, ChanceTimeNeedsARunningScene) {
    fake.sendTweetCompleted(1);
    harness.advanceFrames(5);
    EXPECT_TRUE(chanceTimes.empty());
}

TEST_F(HostEvents, FakeHostCanAnswerSharesByItself) {
    runAScene();
    // With an answer set, the fake completes the share itself as soon as the share call reaches
    // it.
    fake.setTweetAnswer(1);
    oauthLaunchTwitterWithImage("text", "images/share_image.png");
    harness.advanceFrames(3);
    EXPECT_EQ(chanceTimes, std::vector<bool>{true});
}

TEST_F(HostEvents, AnswerFromAnotherThreadIsDeliveredOnTheGameLoop) {
    runAScene();
    std::thread hostThread([] { tweetCompleted(1); });
    // Joining first makes sure the answer is waiting before the frames run, so the result does not
    // depend on timing.
    hostThread.join();
    harness.advanceFrames(3);
    ASSERT_EQ(chanceTimes, std::vector<bool>{true});
    EXPECT_EQ(listenerThreads[0], std::this_thread::get_id());
}

TEST_F(HostEvents, PausedDirectorHoldsTheEventsBack) {
    runAScene();
    eng::Director::getInstance().pause();
    fake.sendTweetCompleted(1);
    harness.advanceFrames(5);
    EXPECT_TRUE(chanceTimes.empty());
    // The answer given during the pause was kept and is delivered once the director runs again.
    eng::Director::getInstance().resume();
    harness.advanceFrames(3);
    EXPECT_EQ(chanceTimes, std::vector<bool>{true});
}

TEST_F(HostEvents, HintNormPostsShareDeHintOnlyWhenDone) {
    host_test::CapturedLog log;
    fake.sendHintNormCompleted(0);
    harness.advanceFrames(2);
    EXPECT_EQ(hints, 0);
    // Here 3 counts as done, whereas for a share only 1 does. The event still waits for the next
    // frame.
    fake.sendHintNormCompleted(3);
    EXPECT_EQ(hints, 0);
    harness.advanceFrames(1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(log.messagesTagged("NativeInterface"),
              (std::vector<std::string>{"ヒントを得るためのノルマをこなしていない",
                                        "ヒントを得るためのノルマ達成"}));
}

TEST_F(HostEvents, WindowSizeIsTheOneToldToTheHost) {
    setWindowSize(320.0f, 568.0f);
    // Capturing starts after setWindowSize, so only the queries' lines are compared: the name
    // alone, then the name with its value to six decimals.
    host_test::CapturedLog log;
    EXPECT_FLOAT_EQ(windowSizeX(), 320.0f);
    EXPECT_FLOAT_EQ(windowSizeY(), 568.0f);
    EXPECT_EQ(log.messagesTagged("NativeInterface"),
              (std::vector<std::string>{"windowSizeX", "windowSizeX 320.000000", "windowSizeY",
                                        "windowSizeY 568.000000"}));
}
