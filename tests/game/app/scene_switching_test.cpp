/*
 * Checks scene changes by stepping a headless harness and looking at the director's running scene.
 * A requested change first shows as a TransitionFade that holds the new scene, and once the fade
 * time has passed the new scene itself is running. The button tests also read the recorded sound
 * events. The fallback factory is state held by SceneSwitching outside any one test, so the test
 * that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "game/app/SceneSwitching.h"
#include "tests/game/app/AppTestSupport.h"

TEST(SceneSwitching, FadesThroughBlackForTheGivenTime) {
    for (float seconds :
         {SceneSwitching::kButtonFadeSeconds, SceneSwitching::kStageEndFadeSeconds}) {
        SCOPED_TRACE(seconds);
        eng::TestHarness harness;
        harness.runScene(eng::Scene::create());
        eng::Scene* next = eng::Scene::create();
        SceneSwitching::replaceScene(next, seconds);
        // The fade is looked up only after a frame has run, as the request alone is not expected
        // to have swapped the running scene yet.
        harness.advanceFrames(1);
        auto* fade = dynamic_cast<eng::TransitionFade*>(harness.director().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), seconds);
        EXPECT_EQ(fade->getInScene(), next);
        // The extra tenth of a second carries the clock clearly past the end of the fade, whatever
        // the rounding of the summed frame times.
        harness.advanceSeconds(seconds + 0.1f);
        EXPECT_EQ(harness.director().getRunningScene(), next);
    }
}

TEST(SceneSwitching, NullSceneChangesNothingWithoutAFallback) {
    eng::TestHarness harness;
    eng::Scene* first = eng::Scene::create();
    harness.runScene(first);
    SceneSwitching::replaceScene(nullptr, SceneSwitching::kButtonFadeSeconds);
    // Two frames give a wrongly queued change time to show.
    harness.advanceFrames(2);
    EXPECT_EQ(harness.director().getRunningScene(), first);
}

TEST(SceneSwitching, NullSceneGoesToTheFallbackSoTheScreenIsNotLeftDead) {
    eng::TestHarness harness;
    harness.runScene(eng::Scene::create());
    eng::Scene* fallback = nullptr;
    // The lambda stores the scene it makes, which proves that the factory was called and gives the
    // pointer to compare with at the end.
    SceneSwitching::setFallbackSceneFactory([&] { return fallback = eng::Scene::create(); });
    SceneSwitching::replaceScene(nullptr, SceneSwitching::kButtonFadeSeconds);
    // Cleared before the first ASSERT, which would leave the test early: the lambda refers to a
    // local variable and must not outlive it. The factory has already run inside replaceScene, so
    // clearing it here does not disturb the change under way.
    SceneSwitching::setFallbackSceneFactory(nullptr);
    ASSERT_NE(fallback, nullptr);
    harness.advanceSeconds(SceneSwitching::kButtonFadeSeconds + 0.1f);
    EXPECT_EQ(harness.director().getRunningScene(), fallback);
}

namespace {
// Sets the search path after the base setup, so that this is the path in force when a test plays a
// sound by its bare file name.
class SceneButton : public app_test::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        eng::FileUtils::getInstance().setSearchPaths({"sounds"});
    }
};
}  // namespace

TEST_F(SceneButton, DisablesItselfPlaysItsSoundAndFadesForEightTenths) {
    harness.runScene(eng::Scene::create());
    int taps = 0;
    // The callback only counts, and the scene change is called directly below, so taps can rise
    // only if activate() gets through on the disabled button.
    auto* button = eng::MenuItem::create([&](eng::Ref*) { ++taps; });
    eng::Scene* next = eng::Scene::create();
    SceneSwitching::replaceSceneFromButton(button, next);
    EXPECT_FALSE(button->isEnabled());
    // A second tap on the disabled button does nothing.
    button->activate();
    EXPECT_EQ(taps, 0);
    const auto plays = recorder->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, soundPath("SE_Button.mp3"));
    harness.advanceFrames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(harness.director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    // A plain number pins the length itself; a comparison with the constant would go along with
    // any change to it.
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
}

TEST_F(SceneButton, AnotherSoundCanBeNamed) {
    auto* button = eng::MenuItem::create();
    SceneSwitching::pressSceneButton(button, "SE_Door.mp3");
    EXPECT_FALSE(button->isEnabled());
    const auto plays = recorder->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, soundPath("SE_Door.mp3"));
}
