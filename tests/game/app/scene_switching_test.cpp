#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "game/app/SceneSwitching.h"

TEST(SceneSwitching, FadesThroughBlackForTheGivenTime) {
    for (float seconds :
         {SceneSwitching::kButtonFadeSeconds, SceneSwitching::kStageEndFadeSeconds}) {
        SCOPED_TRACE(seconds);
        eng::TestHarness harness;
        harness.runScene(eng::Scene::create());
        eng::Scene* next = eng::Scene::create();
        SceneSwitching::replaceScene(next, seconds);
        harness.advanceFrames(1);
        auto* fade = dynamic_cast<eng::TransitionFade*>(harness.director().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), seconds);
        EXPECT_EQ(fade->getInScene(), next);
        harness.advanceSeconds(seconds + 0.1f);
        EXPECT_EQ(harness.director().getRunningScene(), next);
    }
}

TEST(SceneSwitching, NullSceneChangesNothing) {
    eng::TestHarness harness;
    eng::Scene* first = eng::Scene::create();
    harness.runScene(first);
    SceneSwitching::replaceScene(nullptr, SceneSwitching::kButtonFadeSeconds);
    harness.advanceFrames(2);
    EXPECT_EQ(harness.director().getRunningScene(), first);
}
