#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

// Repeating actions catch up on a long frame, but a round of next to no length must not keep
// one frame going for ever (a map can ask for a delay of 1e-30 s).
class RunawayRounds : public ::testing::Test {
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
    CallFunc* count(int& calls) {
        return CallFunc::create([&calls] { ++calls; });
    }
};

TEST_F(RunawayRounds, RepeatForeverCatchesUpButEndsTheFrameWhateverTheRoundLength) {
    const struct {
        const char* what;
        float round;
        int atLeast;
        int atMost;
    } cases[] = {
        {"a round of 1 ms catches up on a 1 s frame", 0.001f, 999, 1001},
        {"a round of 1e-30 s", 1e-30f, 1, 2 * kMaxRoundsPerStep},
        {"a round of the smallest float", 1e-45f, 1, 2 * kMaxRoundsPerStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        Node* target = Node::create();
        scene->addChild(target);
        harness.advanceFrames(1);
        target->runAction(
            RepeatForever::create(Sequence::create(DelayTime::create(c.round), count(calls))));
        // Two steps: the action's first comes in the frame after the one that started it.
        Director::getInstance().mainLoop(0.0f);
        Director::getInstance().mainLoop(1.0f);
        EXPECT_GE(calls, c.atLeast);
        EXPECT_LE(calls, c.atMost);
        EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
        target->removeFromParent();
    }
}

TEST_F(RunawayRounds, RepeatOfManyTinyRoundsSpreadsThemOverFramesAndStillRunsThemAll) {
    int calls = 0;
    const unsigned times = 3 * kMaxRoundsPerStep + 7;
    node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(1e-30f), count(calls)), times));
    harness.advanceFrames(1);
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, kMaxRoundsPerStep);
    harness.advanceFrames(6);
    EXPECT_EQ(calls, static_cast<int>(times));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RunawayRounds, ATimerOfNextToNoIntervalFiresABoundedNumberOfTimesPerFrame) {
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1e-30f, "tiny");
    Director::getInstance().mainLoop(1.0f / 60.0f);
    Director::getInstance().mainLoop(1.0f);
    EXPECT_GE(fired, 1);
    EXPECT_LE(fired, 2 * kMaxRoundsPerStep);
    // A short interval still catches up on a long frame.
    node->unschedule("tiny");
    int quick = 0;
    node->schedule([&](float) { ++quick; }, 0.002f, "quick");
    Director::getInstance().mainLoop(1.0f / 60.0f);
    Director::getInstance().mainLoop(1.0f);
    EXPECT_NEAR(quick, 8 + 500, 1);
}
