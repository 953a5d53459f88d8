/*
 * Runs a small application through sdl::run() without a window and checks the whole path from SDL
 * events to touches and from scene to saved picture. ProbeApp builds the scene and counts frames
 * in a scheduled callback, which also pushes the input. The test then compares what the app
 * recorded with the screenshot's pixels. The engine is a set of singletons, so it is reset before
 * and after.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/platform/sdl/DirectorFrameClient.h"
#include "engine/resources/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// A grey scene with a red 40-point square centred at (60, 100), a listener that records
// touches, and SDL input pushed at chosen frames as the platform would receive it.
class ProbeApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::getInstance();
        director.setContentScaleFactor(2.0f);
        director.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({90, 90, 90, 255}));
        // At a content scale of 2 the 80 x 80 pixel texture covers 40 x 40 points.
        Sprite* square =
            Sprite::createWithTexture(TestHarness::makeTexture(80, 80, {255, 0, 0, 255}));
        square->setPosition(60, 100);
        scene->addChild(square, 1);
        auto* listener = EventListenerTouchOneByOne::create();
        // The listener does no hit test of its own, so it records the press at (160, 240) although
        // the square spans only x 40 to 80 and y 80 to 120.
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            touches.push_back(touch->getLocation());
            return true;
        };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, square);
        // The callback holds a plain pointer to the app, which must therefore outlive the scene's
        // updates.
        scene->schedule([this](float) { onFrame(); }, "probe");
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    void onFrame() {
        ++frames;
        if (frames == 2) {
            // The headless output is 640 x 960 pixels; this is design point (160, 240).
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 320;
            e.button.y = 480;
            SDL_PushEvent(&e);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
            SDL_PushEvent(&key);
        }
        // Read two frames after the key was pushed, which leaves the event loop time to turn it
        // into a stick position.
        if (frames == 4)
            stickSeen = VirtualInput::shared().stick;
    }

    std::vector<Vec2> touches;
    int frames = 0;
    Vec2 stickSeen;
};

}  // namespace

TEST(DirectorRun, HeadlessFramesDrawTheSceneAndDeliverInputInDesignPoints) {
    TestHarness::resetEngine();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("mw_director_run_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sdl::Options options;
    options.headless = true;
    options.frames = 6;
    options.screenshotFile = (dir / "scene.png").string();
    ProbeApp app;
    const int code = sdl::run(app, options);
    // Decoded before the folder is deleted, and both happen before the first assertion, so a
    // failing run leaves no files behind.
    const auto shot = decodeImageFile(options.screenshotFile);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(code, 0);

    EXPECT_EQ(app.frames, 6);
    ASSERT_EQ(app.touches.size(), 1u);
    EXPECT_NEAR(app.touches[0].x, 160.0f, 0.01f);
    EXPECT_NEAR(app.touches[0].y, 240.0f, 0.01f);
    EXPECT_NEAR(app.stickSeen.x, 1.0f, 1e-4f);

    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 960);
    // (60, 100) points is (120, 760) pixels, y down; the square spans 80 pixels.
    const std::uint8_t* inside = shot->pixel(120, 760);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    // The square covers rows 720 to 800, so row 700 is 20 pixels above it and shows the grey
    // layer.
    const std::uint8_t* outside = shot->pixel(120, 700);
    EXPECT_EQ(outside[0], 90);
    EXPECT_EQ(outside[1], 90);
    // By the time run() returns, the director no longer points at a backend.
    EXPECT_EQ(Director::getInstance().getRenderBackend(), nullptr);
    TestHarness::resetEngine();
}
