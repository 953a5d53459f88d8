/*
 * Exercises the run loop through its headless mode, checking when the frame hooks are called,
 * which SDL subsystems are started and which frames are drawn. Each test fills in an Options,
 * passes one CountingClient to run as both application and frame client, and then inspects the
 * numbers that client collected. Drawn and undrawn frames advance the same counter, so the
 * recorded numbers are positions in the whole run. The last two tests also write pictures to a
 * scratch folder that they remove at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/sdl/FrameClient.h"
#include "engine/platform/sdl/RunLoop.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// Counts the frames the run loop runs, drawn and undrawn.
class CountingClient : public Application, public FrameClient {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void attachRenderBackend(RenderBackend* r) override { render = r; }
    // Keeps the design 320 wide and derives the height from the area's shape, so an 80 x 120 area
    // gives 320 x 480. The width must not be zero.
    Size setFrameSize(Size areaPixels) override {
        return {320, 320 * areaPixels.height / areaPixels.width};
    }
    InputQueue& getInputQueue() override { return queue; }
    // Stores the frame's 1-based number and submits an empty black frame. render is used
    // unchecked, so a backend has to be attached before the first drawn frame.
    void runFrame(float) override {
        drawn.push_back(++frames);
        render->beginFrame({0, 0, 0, 255});
        render->endFrame();
    }
    void runFrameUndrawn(float) override { ++frames; }
    bool isAnimationRunning() const override { return true; }

    RenderBackend* render = nullptr;
    InputQueue queue;
    int frames = 0;
    std::vector<int> drawn;
};

TEST(RunLoopHooks, HooksSeeEveryFrameInOrderAndCanEndTheRun) {
    Options options;
    options.headless = true;
    options.frames = 100;
    CountingClient client;
    std::vector<int> before;
    std::vector<int> after;
    FrameHooks hooks;
    hooks.beforeFrame = [&](int frame) {
        before.push_back(frame);
        // Input fed here reaches the frame about to run.
        if (frame == 3)
            client.queue.push(TouchPhase::Began, 0, {1, 2});
    };
    // Returning true asks for the run to end, here 95 frames before the limit set above.
    hooks.afterFrame = [&](int frame) {
        after.push_back(frame);
        return frame == 5;
    };
    ASSERT_EQ(run(client, options, client, hooks), 0);
    EXPECT_EQ(before, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(after, before);
    EXPECT_EQ(client.frames, 5);
}

TEST(RunLoopHooks, AHeadlessRunStartsTheEventQueueButNoVideoDriver) {
    Options options;
    options.headless = true;
    options.frames = 2;
    CountingClient client;
    Uint32 started = 0;
    FrameHooks hooks;
    hooks.afterFrame = [&](int) {
        // Sampled inside the hook because the question is what is running during the run, not
        // after it. The initial 0 makes the events check fail if the hook is never called.
        started = SDL_WasInit(SDL_INIT_EVERYTHING);
        return false;
    };
    ASSERT_EQ(run(client, options, client, hooks), 0);
    EXPECT_NE(started & SDL_INIT_EVENTS, 0u);
    EXPECT_EQ(started & SDL_INIT_VIDEO, 0u);
    EXPECT_EQ(client.frames, 2);
}

TEST(RunLoopHooks, HeadlessRunsDrawOnlyTheFramesWhosePictureIsSaved) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("run_loop_hooks_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Options options;
    options.headless = true;
    options.frames = 10;
    options.scale = 0.25f;
    options.screenshotEvery = 4;
    options.screenshotDir = (dir / "every").string();
    options.screenshotFile = (dir / "last.png").string();
    CountingClient client;
    // No hooks are passed, so frame 10 is known in advance to be the last one.
    ASSERT_EQ(run(client, options, client), 0);
    EXPECT_EQ(client.frames, 10);
    // Every fourth for the folder, the last for the file.
    EXPECT_EQ(client.drawn, (std::vector<int>{4, 8, 10}));
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
    std::filesystem::remove_all(dir);
}

TEST(RunLoopHooks, AHookThatMayEndTheRunMakesEveryFrameAPossibleLastPicture) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("run_loop_hooks_end_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Options options;
    options.headless = true;
    options.frames = 50;
    options.scale = 0.25f;
    options.screenshotFile = (dir / "last.png").string();
    CountingClient client;
    FrameHooks hooks;
    // The answer comes only after a frame has run, too late to draw it. All six frames are
    // therefore expected to be drawn, although only the sixth ends up as the saved picture.
    hooks.afterFrame = [](int frame) { return frame == 6; };
    ASSERT_EQ(run(client, options, client, hooks), 0);
    EXPECT_EQ(client.drawn, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
