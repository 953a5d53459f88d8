/*
 * Lets Java call the host's native methods and checks what the engine makes of the answers. An
 * answer given on a Java thread must surface as a custom event on the thread that runs the game
 * loop, and only once frames are advanced. The fixture therefore listens for both events and
 * records the payload and the thread of each delivery. Window size queries take the other way:
 * Java reads back values the game gave earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "host/bridge/NativeInterface.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host_jni/JniTestFixture.h"

namespace {

// The host's answers called from Java, with the game loop of a headless engine listening.
class JniNativeMethods : public jni_test::JniTest {
  protected:
    // The base set-up runs first, then the host is installed, and the listeners come last, so they
    // are in place before a test sends an answer.
    void SetUp() override {
        JniTest::SetUp();
        installJniHost();
        auto& dispatcher = eng::Director::getInstance().getEventDispatcher();
        dispatcher.addCustomEventListener("ChanceTime", [this](eng::EventCustom* event) {
            auto* value = static_cast<eng::Value*>(event->getUserData());
            // A failed ASSERT returns only from this lambda. That is enough to keep the lines
            // below from reading a null or wrongly typed value, and the test still counts as
            // failed.
            ASSERT_NE(value, nullptr);
            ASSERT_EQ(value->getType(), eng::Value::Type::Bool);
            chanceTimes.push_back(value->asBool());
            listenerThreads.push_back(std::this_thread::get_id());
        });
        dispatcher.addCustomEventListener("ShareDeHint", [this](eng::EventCustom* event) {
            EXPECT_EQ(event->getUserData(), nullptr);
            ++hints;
            listenerThreads.push_back(std::this_thread::get_id());
        });
    }
    // Returns the description of the exception Java threw, or an empty string, so callers compare
    // with "" before they look at any event.
    std::string answer(const char* className, int value) {
        const jvalue args[] = {{.i = value}};
        return jvm.callStatic(className, "answerFromHostThread", "(I)V", args);
    }

    eng::TestHarness harness;
    std::vector<bool> chanceTimes;
    int hints = 0;
    std::vector<std::thread::id> listenerThreads;
};

}  // namespace

TEST_F(JniNativeMethods, JavaReadsTheWindowSizeGivenAtStartUp) {
    setWindowSize(320.0f, 568.0f);
    ASSERT_EQ(jvm.takeRecordedCalls().size(), 1u);
    // Captured only after setWindowSize, so the list compared at the end holds just the lines from
    // Java's reading.
    host_test::CapturedLog log;
    jvalue result{};
    ASSERT_EQ(
        jvm.callStatic(jni_test::kRecordingActivity, "askWindowSize", "()[F", nullptr, &result),
        "");
    auto sizes = static_cast<jfloatArray>(result.l);
    ASSERT_EQ(env->GetArrayLength(sizes), 2);
    jfloat size[2] = {};
    env->GetFloatArrayRegion(sizes, 0, 2, size);
    env->DeleteLocalRef(sizes);
    EXPECT_EQ(size[0], 320.0f);
    EXPECT_EQ(size[1], 568.0f);
    EXPECT_EQ(log.messagesTagged("NativeInterface"),
              (std::vector<std::string>{"windowSizeX", "windowSizeX 320.000000", "windowSizeY",
                                        "windowSizeY 568.000000"}));
}

TEST_F(JniNativeMethods, ShareAnswerFromAHostThreadReachesTheGameLoop) {
    // A share answer needs a running scene; the next test shows that without one it is dropped.
    harness.runScene(eng::Scene::create());
    ASSERT_EQ(answer(jni_test::kTweetReward, 1), "");
    ASSERT_EQ(answer(jni_test::kTweetReward, 0), "");
    // Taken up by the next frame, posted 1/60 s after that.
    EXPECT_TRUE(chanceTimes.empty());
    harness.advanceFrames(1);
    EXPECT_TRUE(chanceTimes.empty());
    harness.advanceFrames(1);
    // Both answers arrive in the same frame and in the order they were given.
    EXPECT_EQ(chanceTimes, (std::vector<bool>{true, false}));
    EXPECT_EQ(listenerThreads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
}

TEST_F(JniNativeMethods, ShareAnswerWithoutARunningSceneIsDropped) {
    ASSERT_EQ(answer(jni_test::kTweetReward, 1), "");
    // Five frames are more than the two a delivered answer took in the test above, so an empty
    // list means dropped and not late.
    harness.advanceFrames(5);
    EXPECT_TRUE(chanceTimes.empty());
}

TEST_F(JniNativeMethods, HintAnswerPostsShareDeHintOnlyWhenDone) {
    host_test::CapturedLog log;
    ASSERT_EQ(answer(jni_test::kHintReward, 0), "");
    harness.advanceFrames(2);
    EXPECT_EQ(hints, 0);
    ASSERT_EQ(answer(jni_test::kHintReward, 1), "");
    EXPECT_EQ(hints, 0);
    // The hint event needs one frame, not two, and comes without a running scene.
    harness.advanceFrames(1);
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(listenerThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(log.messagesTagged("NativeInterface"),
              (std::vector<std::string>{"ヒントを得るためのノルマをこなしていない",
                                        "ヒントを得るためのノルマ達成"}));
}
