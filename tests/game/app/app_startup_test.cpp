/*
 * Launches the app on frames of various sizes and checks what start-up leaves behind: view
 * settings, search paths, preloaded sounds, atlases, the first scene and messages to the host.
 * Most tests go through launchOnFrame, while those about the first scene build their own
 * AppDelegate, because its stage, pictures and factory must be set before launching. Results are
 * read from the director, the shared caches, the recorder, the log lines and the fake host.
 */
#include <filesystem>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/Image.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameSceneCode.h"
#include "game/app/StartupScene.h"
#include "host/bridge/NativeInterface.h"
#include "tests/game/app/AppTestSupport.h"

using Kind = eng::RecordingAudioBackend::Event::Kind;
using Call = host::FakeHost::Call;

namespace {
class AppStartup : public app_test::AppFixture {
  protected:
    void launchOnFrame(float width, float height) {
        eng::Director& director = harness.director();
        // An earlier launch leaves the factor at 2. Resetting it first means that a 2 seen
        // afterwards was set by this launch.
        director.setContentScaleFactor(1.0f);
        director.setFrameSize({width, height});
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        harness.advanceFrames(1);
    }
    AppDelegate app;
};
}  // namespace

TEST_F(AppStartup, ConfiguresTheViewAndTellsTheHostTheWindowSize) {
    launchOnFrame(640, 1136);
    eng::Director& director = harness.director();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
    EXPECT_EQ(director.getWinSize(), eng::Size(320, 568));
    EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"particle", "images", "data", "fonts", "sounds"}));
    // The same size goes out in two forms: the log line has six decimals, the host gets whole
    // numbers.
    EXPECT_EQ(linesStartingWith("app: windowSize"),
              std::vector<std::string>{"app: windowSize 320.000000 x 568.000000"});
    EXPECT_EQ(fakeHost.callsNamed("setWindowSize"),
              (std::vector<Call>{{"setWindowSize", {"320", "568"}}}));
}

TEST_F(AppStartup, OrientationDecidesTheDesignSize) {
    struct Case {
        float width, height;
        eng::Size win;
    };
    // A square frame counts as landscape.
    const Case cases[] = {
        {640, 960, {320, 480}},
        {960, 640, {480, 320}},
        {800, 800, {480, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // The same app is launched once per case; without clearing, the second pass would find two
        // setWindowSize calls instead of one.
        fakeHost.clearCalls();
        launchOnFrame(c.width, c.height);
        EXPECT_FLOAT_EQ(harness.director().getContentScaleFactor(), 2.0f);
        EXPECT_EQ(harness.director().getWinSize(), c.win);
        ASSERT_EQ(fakeHost.callsNamed("setWindowSize").size(), 1u);
    }
}

TEST_F(AppStartup, PreloadsTheTwoTracksAndTheButtonSoundStraightThroughThePlayer) {
    // Even with music and effects switched off: preloading is not playing.
    eng::KeyValueStore::getInstance().setBoolForKey("music_state", true);
    eng::KeyValueStore::getInstance().setBoolForKey("sound_state", true);
    launchOnFrame(640, 960);
    std::vector<std::pair<Kind, std::string>> preloads;
    // Other events are skipped but the order is kept, so the comparison below also fixes the
    // sequence: the in-game track, the title track, then the button sound. The paths are full
    // ones, which shows that the names were resolved against the resource root.
    for (const auto& e : recorder->getEvents()) {
        if (e.kind == Kind::PreloadMusic || e.kind == Kind::PreloadEffect)
            preloads.emplace_back(e.kind, e.path);
    }
    EXPECT_EQ(preloads, (std::vector<std::pair<Kind, std::string>>{
                            {Kind::PreloadMusic, soundPath("BGM_InGame.mp3")},
                            {Kind::PreloadMusic, soundPath("BGM_Title.mp3")},
                            {Kind::PreloadEffect, soundPath("SE_Button.mp3")}}));
    EXPECT_TRUE(recorder->eventsOfKind(Kind::PlayMusic).empty());
}

TEST_F(AppStartup, PutsOffTheSevenSharedAtlasesUntilAFrameIsAskedFor) {
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    // The cache is shared between tests, so frames left by an earlier one are removed before the
    // launch.
    frames.removeAllSpriteFrames();
    launchOnFrame(640, 960);
    // This check has to come before the lookup on the next line, because that lookup is what sets
    // off the reading of the atlases. An empty result here shows that launching alone did not try
    // to read them.
    EXPECT_TRUE(linesStartingWith("sprite: cannot read atlas").empty());
    EXPECT_EQ(frames.getSpriteFrameByName("title_title.png"), nullptr);
    // None exists in this resource root, so each attempt leaves a line naming it.
    EXPECT_EQ(linesStartingWith("sprite: cannot read atlas"),
              (std::vector<std::string>{
                  "sprite: cannot read atlas main_gameimage_1.plist: file not found",
                  "sprite: cannot read atlas main_gameimage_2.plist: file not found",
                  "sprite: cannot read atlas main_gameimage_3.plist: file not found",
                  "sprite: cannot read atlas main_gameimage_4.plist: file not found",
                  "sprite: cannot read atlas main_gameimage_5.plist: file not found",
                  "sprite: cannot read atlas title_gameimage.plist: file not found",
                  "sprite: cannot read atlas help_gameimage.plist: file not found"}));
}

TEST_F(AppStartup, TheFirstScenesPicturesDecodedAheadAreTheOnesItsAtlasDraws) {
    const std::filesystem::path images =
        std::filesystem::path(eng::FileUtils::getInstance().getResourceRoot()) / "images";
    std::filesystem::create_directories(images);
    eng::Image picture;
    picture.width = 48;
    picture.height = 16;
    // Red holds the pixel index modulo 256, so pixel 300 gets 44. Rows are 48 pixels wide, and
    // each of the 16 rows starts with a different red value (0, 48, 96 and so on), so rows swapped
    // or shifted in decoding would show up in the final comparison.
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(i), 7, 99, 255});
    ASSERT_TRUE(eng::writePng(picture, (images / "first.png").string()));
    // A minimal atlas with one 8 x 8 frame, one.png, that names first.png as its texture. The
    // stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(images / "first.plist")
        << "<plist version=\"1.0\"><dict><key>frames</key><dict><key>one.png</key><dict>"
           "<key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}"
           "</string><key>sourceSize</key><string>{8,8}</string></dict></dict><key>metadata"
           "</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>first.png</string></dict></dict></plist>";

    // Starts from an empty texture cache, so a texture found later was put there by the app
    // objects below.
    eng::TextureCache::getInstance().removeAllTextures();
    // Not for a first frame that is not drawn: decoded when first drawn, if ever.
    AppDelegate undrawn;
    undrawn.setFirstScenePictures({"first.png"});
    undrawn.applicationWillLaunch(false);
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureForKey("first.png"), nullptr);

    AppDelegate withPictures;
    withPictures.setFirstScenePictures({"first.png"});
    eng::Texture* ahead = nullptr;
    withPictures.setFirstSceneFactory([&](int) {
        // The texture must be fetched before the atlas is added. Only then does the later pointer
        // comparison show that the atlas took the picture loaded ahead rather than loading its
        // own.
        ahead = eng::TextureCache::getInstance().getTextureForKey("first.png");
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("first.plist");
        return eng::Scene::create();
    });
    // Has to run before applicationDidFinishLaunching, which calls the factory; the texture is
    // expected in the cache as soon as this returns.
    withPictures.applicationWillLaunch(true);
    ASSERT_NE(eng::TextureCache::getInstance().getTextureForKey("first.png"), nullptr);
    ASSERT_TRUE(withPictures.applicationDidFinishLaunching());
    ASSERT_NE(ahead, nullptr);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName("one.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), ahead);
    // Decoded by the time the scene is running, to the picture in the file.
    EXPECT_TRUE(ahead->isDecoded());
    ASSERT_NE(ahead->getImage(), nullptr);
    EXPECT_EQ(ahead->getImage()->rgba, picture.rgba);
    harness.advanceFrames(1);
    // Both caches outlive the test, so the frame and texture made from its temporary files are
    // removed again.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("first.plist");
    eng::TextureCache::getInstance().removeAllTextures();
}

TEST_F(AppStartup, RunsTheStartupSceneWithoutATransition) {
    launchOnFrame(640, 960);
    eng::Scene* running = harness.director().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->isTransition());
    // Recognises the startup scene by its tagged background. The cast gives null both when the
    // child is missing and when it is of another type, so either case fails.
    EXPECT_NE(dynamic_cast<eng::LayerColor*>(running->getChildByTag(StartupScene::kBackgroundTag)),
              nullptr);
}

TEST_F(AppStartup, FirstSceneFactoryGetsTheStageAskedFor) {
    AppDelegate withStage(7);
    // Starts at -1 so that a factory that was never called cannot be mistaken for one given a
    // stage number.
    int asked = -1;
    eng::Scene* first = nullptr;
    withStage.setFirstSceneFactory([&](int stage) {
        asked = stage;
        first = eng::Scene::create();
        return first;
    });
    ASSERT_TRUE(withStage.applicationDidFinishLaunching());
    harness.advanceFrames(1);
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(harness.director().getRunningScene(), first);
}

TEST_F(AppStartup, HostEventsFlowAfterStartup) {
    launchOnFrame(640, 960);
    bool received = false;
    // The listener is added before the host call, so the event cannot pass unheard.
    harness.director().getEventDispatcher().addCustomEventListener(
        "ChanceTime", [&](eng::EventCustom*) { received = true; });
    tweetCompleted(1);
    // The event need not arrive within tweetCompleted itself; it has a few frames to reach the
    // dispatcher.
    harness.advanceFrames(3);
    EXPECT_TRUE(received);
}

TEST_F(AppStartup, SceneCodesReachTheHostAsTheirNumbers) {
    struct Case {
        GameSceneCode::Code code;
        const char* sent;
    };
    // The numbers are written out rather than derived from the enum, so reordering its values
    // fails here instead of silently changing what the host receives.
    const Case cases[] = {{GameSceneCode::Game, "0"},   {GameSceneCode::Title, "1"},
                          {GameSceneCode::Result, "2"}, {GameSceneCode::Help, "3"},
                          {GameSceneCode::Pause, "4"},  {GameSceneCode::StageSelect, "5"}};
    for (const Case& c : cases) {
        fakeHost.clearCalls();
        onSceneEnter(c.code);
        // Compares the whole call list, so a second or different call to the host fails too.
        EXPECT_EQ(fakeHost.getCalls(), (std::vector<Call>{{"onSceneEnter", {c.sent}}}));
    }
}
