/*
 * Sends the app to the background and back, and checks the director, the sound and the calls made
 * on the stage. AppLifecycle launches a chosen scene and starts music and a looping effect;
 * FakeStage stands in for a game stage whose started and over flags decide whether it is asked to
 * pause.
 */
#include "engine/director/Director.h"
#include "engine/scene/Create.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/PausableStage.h"
#include "tests/game/app/AppTestSupport.h"

using State = eng::RecordingAudioBackend::State;

namespace {
class FakeStage : public eng::Scene, public PausableStage {
  public:
    static FakeStage* create() { return eng::createAndInit<FakeStage>(); }
    bool getIsGameStart() const override { return started; }
    bool getIsGameOver() const override { return over; }
    // Keeps the flag of every request in order, so tests can check both how often and how the
    // stage was asked. It opens no overlay and pauses nothing itself.
    void pauseGame(bool fromButton) override { pauseCalls.push_back(fromButton); }

    bool started = false;
    bool over = false;
    std::vector<bool> pauseCalls;
};

class AppLifecycle : public app_test::AppFixture {
  protected:
    // Launches with `first` (a plain scene when null), then starts the music and a looping
    // effect as a screen would.
    void launch(eng::Scene* first = nullptr) {
        // The scene is handed over through the factory, so it must exist before launching. A
        // failed assertion below leaves launch alone; the calling test carries on.
        app.setFirstSceneFactory([first](int) { return first ? first : eng::Scene::create(); });
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        harness.advanceFrames(1);
        sound().playBackgroundMusic("BGM_InGame.mp3");
        effect = sound().playSound("SE_Door.mp3", true);
    }
    SoundManager& sound() { return *SoundManager::getInstance(); }
    eng::Director& director() { return harness.director(); }

    AppDelegate app;
    unsigned effect = 0;
};
}  // namespace

TEST_F(AppLifecycle, MenuScreenFreezesAndComesBackWhole) {
    launch();
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director().isPaused());
    EXPECT_FALSE(director().isAnimationRunning());
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    EXPECT_EQ(recorder->getEffectState(effect), State::Paused);

    app.applicationWillEnterForeground();
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isAnimationRunning());
    EXPECT_EQ(recorder->getMusicState(), State::Playing);
    EXPECT_EQ(recorder->getEffectState(effect), State::Playing);
}

TEST_F(AppLifecycle, MusicSwitchedOffStaysSilentWhenComingBack) {
    launch();
    app.applicationDidEnterBackground();
    // The switch changes while the app is in the background, so coming back must look at the
    // setting again; the effect has its own setting and resumes.
    sound().setBackgroundMusicEnable(false);
    app.applicationWillEnterForeground();
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    EXPECT_EQ(recorder->getEffectState(effect), State::Playing);
}

TEST_F(AppLifecycle, StageInPlayIsPausedAndStaysFrozenBehindItsOverlay) {
    FakeStage* stage = FakeStage::create();
    stage->started = true;
    launch(stage);
    app.applicationDidEnterBackground();
    // The braces make a list of one element, so this expects exactly one request, with fromButton
    // false.
    EXPECT_EQ(stage->pauseCalls, std::vector<bool>{false});
    EXPECT_TRUE(director().isPaused());
    EXPECT_FALSE(director().isAnimationRunning());

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director().isPaused());
    // Drawing resumes while the director stays paused, so the screen is shown again but game time
    // stands still.
    EXPECT_TRUE(director().isAnimationRunning());
    EXPECT_EQ(recorder->getMusicState(), State::Paused);
    EXPECT_EQ(recorder->getEffectState(effect), State::Paused);
    EXPECT_EQ(stage->pauseCalls.size(), 1u);
}

TEST_F(AppLifecycle, StageNotInPlayIsTreatedLikeAnyOtherScene) {
    struct Case {
        const char* name;
        bool started, over;
    };
    // Covers both ways of not being in play: never started, and started but already over. Being
    // started is therefore not enough to be asked to pause.
    const Case cases[] = {{"tap to start showing", false, false}, {"attempt over", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStage* stage = FakeStage::create();
        stage->started = c.started;
        stage->over = c.over;
        launch(stage);
        app.applicationDidEnterBackground();
        EXPECT_TRUE(stage->pauseCalls.empty());
        app.applicationWillEnterForeground();
        EXPECT_FALSE(director().isPaused());
        EXPECT_TRUE(director().isAnimationRunning());
        EXPECT_EQ(recorder->getMusicState(), State::Playing);
    }
}

TEST_F(AppLifecycle, EveryTripToTheBackgroundAsksTheStageToPause) {
    // The stage opens its overlay only once however often it is asked.
    FakeStage* stage = FakeStage::create();
    stage->started = true;
    launch(stage);
    app.applicationDidEnterBackground();
    app.applicationDidEnterBackground();
    // The app does not filter repeated requests, so a real stage has to cope with a second one
    // itself.
    EXPECT_EQ(stage->pauseCalls.size(), 2u);
    EXPECT_TRUE(director().isPaused());
}

// Skips launch, so there is no running scene to ask, and the director must still pause and resume.
TEST_F(AppLifecycle, BackgroundWithNoSceneAtAll) {
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director().isPaused());
    app.applicationWillEnterForeground();
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isAnimationRunning());
}
