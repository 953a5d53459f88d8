/*
 * Runs the whole SDL run loop against recording clients and checks what it asked of them, both
 * headless and in real windows on a private X server. RecordingClient notes launches, backend
 * changes, frame sizes and time steps, and draws a picture whose corners can be checked in a
 * screenshot; the derived clients add key presses, resizes, clicks or a loss of focus at fixed
 * frames. Window tests start Xvfb, point the environment at it and fork. The child runs the loop
 * and reports through its exit code, which the parent turns into test results. Without Xvfb these
 * tests are skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"
#include "engine/platform/sdl/RunLoop.h"
#include "engine/platform/sdl/Screenshots.h"
#include "engine/resources/Image.h"
#include "engine/store/KeyValueStore.h"

using namespace eng;
using namespace eng::sdl;

namespace {

// Draws the whole design area green with a red square in its lower-left quarter, and records
// what the run loop asked of it.
class RecordingClient : public Application, public FrameClient {
  public:
    // Captures the state at the moment of the call: whether video is already up and how many
    // launches came before. The tests can then check the order of start-up steps after the run is
    // over.
    void applicationWillLaunch(bool firstFrameDrawn) override {
        willLaunch.push_back({firstFrameDrawn, SDL_WasInit(SDL_INIT_VIDEO) != 0, launches});
    }
    bool applicationDidFinishLaunching() override {
        ++launches;
        // Takes one number from the shared generator during launch. It can equal the first number
        // of a fresh Random with the same seed only if seeding came earlier and nothing else drew
        // in between.
        firstRandom = Random::shared().next();
        return launchResult;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    void attachRenderBackend(RenderBackend* r) override {
        render = r;
        // A null backend is recorded as false, so an attach followed by a detach reads as true,
        // false.
        attachCalls.push_back(r != nullptr);
    }
    Size setFrameSize(Size areaPixels) override {
        frameSizes.push_back(areaPixels);
        // The width is fixed at 320 points and the height follows the area's shape: 682 x 1023
        // pixels gives 320 * 1023 / 682 = 480. runFrame sizes its square from this value, so it
        // must be set before a frame is drawn.
        design = {320, 320 * areaPixels.height / areaPixels.width};
        return design;
    }
    InputQueue& getInputQueue() override { return queue; }
    // Records the step before drawing, so during a frame steps.size() is already that frame's
    // 1-based number. Derived clients that look at it before calling this method see one less.
    void runFrame(float dt) override {
        steps.push_back(dt);
        render->beginFrame({0, 160, 0, 255});
        const Color4B red{255, 0, 0, 255};
        const std::array<Vertex, 4> v{{{{0, 0}, {}, red},
                                       {{design.width / 2, 0}, {}, red},
                                       {{0, design.height / 2}, {}, red},
                                       {{design.width / 2, design.height / 2}, {}, red}}};
        // Two triangles share the diagonal between corners 1 and 2 and together cover the square.
        const std::array<std::uint16_t, 6> idx{0, 1, 2, 2, 1, 3};
        render->drawTriangles(nullptr, v.data(), 4, idx.data(), 6, BlendMode::Alpha);
        render->endFrame();
    }
    bool isAnimationRunning() const override { return true; }

    struct WillLaunch {
        bool firstFrameDrawn;
        bool videoStarted;
        int launchesBefore;
    };
    std::vector<WillLaunch> willLaunch;
    bool launchResult = true;
    int launches = 0;
    std::uint32_t firstRandom = 0;
    RenderBackend* render = nullptr;
    std::vector<bool> attachCalls;
    std::vector<Size> frameSizes;
    std::vector<float> steps;
    Size design;
    InputQueue queue;
};

// A scratch folder of this process, removed with the test.
struct TempDir {
    // Clears whatever an earlier process with the same id may have left, then starts with an empty
    // folder.
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The overload taking an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path operator/(const std::string& part) const { return path / part; }
    std::string string() const { return path.string(); }
    std::filesystem::path path;
};

// Samples the middle of two opposite quarters, away from the edges where scaling could blend
// colours. In a 320 x 480 picture these are (80, 360) and (240, 120). Image rows count downwards,
// so the lower-left quarter of the design has the large row numbers.
void expectShowsTheRedSquare(const Image& image) {
    ASSERT_GT(image.width, 0);
    const std::uint8_t* lowerLeft = image.pixel(image.width / 4, image.height * 3 / 4);
    const std::uint8_t* upperRight = image.pixel(image.width * 3 / 4, image.height / 4);
    EXPECT_EQ(lowerLeft[0], 255);
    EXPECT_EQ(lowerLeft[1], 0);
    EXPECT_EQ(upperRight[0], 0);
    EXPECT_EQ(upperRight[1], 160);
}

// A private X server for one test, found through -displayfd so that parallel runs never pick
// the same display. Absent when Xvfb is not installed or does not start.
class XvfbServer {
  public:
    // Starts the server in a child process and blocks until it reports its display number through
    // a pipe. Yields nothing if the pipe, the fork or the server itself fails.
    static std::optional<XvfbServer> start() {
        int fds[2];
        if (pipe(fds) != 0)
            return std::nullopt;
        const pid_t pid = fork();
        if (pid < 0)
            return std::nullopt;
        if (pid == 0) {
            // The child only writes to the pipe. It passes the write end to the server by number,
            // which works because the descriptor stays open across exec.
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            // Reached only when exec failed, for example because Xvfb is not installed. Exiting
            // closes the child's write end, which the parent sees as end of file with no number
            // read.
            _exit(127);
        }
        // The parent has to drop its own copy of the write end. While any copy is open, the read
        // loop below would never see end of file and would hang if the server died.
        close(fds[1]);
        std::string number;
        char c = 0;
        // Xvfb writes the display number once it accepts clients; EOF means it died.
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            // Collects the dead child so that it does not remain as a zombie.
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        return XvfbServer(pid, ":" + number);
    }

    // Leaves -1 in the source so that only one object owns the process. Returning from start moves
    // a temporary into the optional, and without this the temporary's destructor would stop the
    // server at once.
    XvfbServer(XvfbServer&& other) noexcept
        : pid_(std::exchange(other.pid_, -1)), display_(std::move(other.display_)) {}
    ~XvfbServer() {
        // The check matters beyond moved-from objects being idle: kill with -1 would signal every
        // process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
    pid_t pid_;
    std::string display_;
};

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; the
    // callers pass string literals. The old value is copied, because the pointer from getenv may
    // not survive the setenv that follows.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, which is restored by
        // unsetting it rather than by setting it to an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// Covers the fixed step, the seed, the frame size and both kinds of screenshot in one run. With
// seven frames and a picture every three, the folder must hold frames 3 and 6 but not 7, while the
// single file shows the last frame.
TEST(RunLoop, HeadlessRunStepsAFixedSixtiethAndWritesScreenshots) {
    const TempDir dir("mw_run_headless");
    Options options;
    options.headless = true;
    options.frames = 7;
    options.scale = 0.5f;
    options.seed = 1234;
    options.screenshotFile = (dir / "last.png").string();
    options.screenshotEvery = 3;
    options.screenshotDir = (dir / "every").string();

    RecordingClient client;
    ASSERT_EQ(run(client, options, client), 0);
    EXPECT_EQ(client.launches, 1);
    EXPECT_EQ(client.firstRandom, Random(1234).next());
    ASSERT_EQ(client.steps.size(), 7u);
    for (float dt : client.steps) EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    ASSERT_FALSE(client.frameSizes.empty());
    // Half scale makes the area 320 x 480 pixels, the size the saved picture must have as well.
    EXPECT_EQ(client.frameSizes.front(), Size(320, 480));
    // Backends are attached for the run and taken away at its end.
    EXPECT_EQ(client.attachCalls, (std::vector<bool>{true, false}));

    EXPECT_TRUE(std::filesystem::exists(screenshotPath(options.screenshotDir, 3)));
    EXPECT_TRUE(std::filesystem::exists(screenshotPath(options.screenshotDir, 6)));
    EXPECT_FALSE(std::filesystem::exists(screenshotPath(options.screenshotDir, 7)));
    const auto last = decodeImageFile(options.screenshotFile);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->width, 320);
    EXPECT_EQ(last->height, 480);
    expectShowsTheRedSquare(*last);
}

// Each row lists the options that could require frame 1 to be drawn, with the expected answer
// last. A picture of the last frame counts only when the run has a single frame: with three frames
// it is frame 3 that is needed, so the first one stays undrawn.
TEST(RunLoop, TheApplicationHearsBeforeTheDisplayStartsWhetherItsFirstFrameIsDrawn) {
    const TempDir dir("mw_run_will_launch");
    const struct {
        const char* name;
        int frames;
        bool reportFirstFrame;
        bool lastShot;
        bool drawn;
    } cases[] = {
        {"undrawn headless run", 3, false, false, false},
        {"first frame reported", 3, true, false, true},
        {"a one-frame run keeping its picture", 1, false, true, true},
        {"the picture of a later frame", 3, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.headless = true;
        options.frames = c.frames;
        options.scale = 0.25f;
        options.reportFirstFrame = c.reportFirstFrame;
        if (c.lastShot)
            options.screenshotFile = (dir / "last.png").string();
        // A fresh client per case, because the check below expects exactly one recorded call.
        RecordingClient client;
        ASSERT_EQ(run(client, options, client), 0);
        ASSERT_EQ(client.willLaunch.size(), 1u);
        EXPECT_EQ(client.willLaunch[0].firstFrameDrawn, c.drawn);
        EXPECT_FALSE(client.willLaunch[0].videoStarted);
        EXPECT_EQ(client.willLaunch[0].launchesBefore, 0);
    }
}

TEST(RunLoop, ApplicationThatFailsToLaunchEndsTheRunWithCodeOne) {
    Options options;
    options.headless = true;
    options.frames = 5;
    RecordingClient client;
    client.launchResult = false;
    EXPECT_EQ(run(client, options, client), 1);
    // No steps means that the run ended before any frame was run.
    EXPECT_TRUE(client.steps.empty());
}

TEST(RunLoop, RealWindowUnderXvfbRendersAndClosesCleanly) {
    // Declared before the environment guards, so it is destroyed after them: the variables are
    // restored first and the server stops last.
    auto server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    const TempDir dir("mw_run_window");
    ScopedEnv display("DISPLAY", server->display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    // The remembered window goes to a scratch folder, not the user's.
    ScopedEnv data("XDG_DATA_HOME", dir.string());

    Options options;
    options.windowMode = WindowMode::Windowed;
    options.scale = 0.5f;
    options.mute = true;
    options.frames = 20;
    options.screenshotFile = (dir / "window.png").string();
    // The window runs in a child process: X11 and GL drivers keep allocations until exit
    // that the leak checker would blame on this test, and _exit skips that check.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Expectations recorded in the child would be lost with its memory, so it reports by exit
    // code: 10 for a failed run, 11 for a wrong number or size of steps, 0 for success.
    if (child == 0) {
        RecordingClient client;
        const int code = run(client, options, client);
        bool stepsOk = client.steps.size() == 20u;
        // Real time varies between machines, so only the range from 0 to a tenth of a second is
        // checked.
        for (float dt : client.steps) stepsOk = stepsOk && dt >= 0.0f && dt <= 0.1f;
        _exit(code != 0 ? 10 : stepsOk ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False when a signal killed the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 10) << "the run loop failed to open or run the window";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "frames were not 20 steps of clamped real time";
    const auto shot = decodeImageFile(options.screenshotFile);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 320);
    EXPECT_EQ(shot->height, 480);
    expectShowsTheRedSquare(*shot);
    EXPECT_TRUE(std::filesystem::exists(dir / eng::KeyValueStore::kOrganisation /
                                        eng::KeyValueStore::kApplication / "window.txt"));
}

namespace {

// Presses the window keys at chosen frames and resizes the window, as a person would.
class WindowKeysClient : public RecordingClient {
  public:
    // The changes are spaced out so that each can take effect before the next. With at least 5 ms
    // per frame, F11 at frame 5 has 275 ms before Alt+Enter at frame 60, and the resize at frame
    // 100 leaves 50 frames for its result to arrive.
    void runFrame(float dt) override {
        const int frame = static_cast<int>(steps.size()) + 1;
        if (frame == 5)
            pushKey(SDL_SCANCODE_F11, KMOD_NONE);
        if (frame == 60)
            pushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
        if (frame == 100)
            SDL_SetWindowSize(SDL_GetWindowFromID(1), 640, 480);
        RecordingClient::runFrame(dt);
        // X applies window changes asynchronously; give it time between frames.
        SDL_Delay(5);
    }

    // Queues a synthetic key press for the first window, as SDL numbers windows from 1. Both the
    // physical key and the key symbol of the current layout are filled in, so the event is usable
    // whichever of them is read.
    static void pushKey(SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = 1;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
};

}  // namespace

// Judges the window changes from the list of area sizes the run loop reported. The child stops at
// the first check that fails and its exit code names it, so a missing fullscreen size hides any
// later problem.
TEST(RunLoop, FullscreenKeysToggleAndRestoreAndResizingLetterboxes) {
    auto server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    const TempDir dir("mw_run_fullscreen");
    ScopedEnv display("DISPLAY", server->display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv data("XDG_DATA_HOME", dir.string());

    Options options;
    options.windowMode = WindowMode::Windowed;
    options.scale = 0.5f;
    options.mute = true;
    options.frames = 150;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WindowKeysClient client;
        if (run(client, options, client) != 0)
            _exit(10);
        const auto& sizes = client.frameSizes;
        const auto seen = [&](Size s) {
            return std::find(sizes.begin(), sizes.end(), s) != sizes.end();
        };
        // The 1280 x 1024 screen holds a 2:3 game area, and the window comes back as it was.
        if (!seen({682, 1023}))
            _exit(11);
        // One such report belongs to the window's opening at half scale, so a second is needed to
        // show that the area returned to that size.
        if (std::count(sizes.begin(), sizes.end(), Size(320, 480)) < 2)
            _exit(12);
        // 640 x 480 is wider than the design frame: bars beside a 320 x 480 area.
        // Every shape showed the same 320 x 480 points: only the scale changed.
        const bool oneFrame = std::all_of(sizes.begin(), sizes.end(), [](Size s) {
            // Exact comparison works here because the products are small whole numbers that a
            // float holds exactly: 320 * 1023 / 682 is precisely 480.
            return 320.0f * s.height / s.width == 480.0f;
        });
        if (sizes.back() != Size(320, 480) || !oneFrame)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_NE(code, 10) << "the window did not open or run";
    EXPECT_NE(code, 11) << "F11 did not make the window fullscreen";
    EXPECT_NE(code, 12) << "Alt+Enter did not bring the window back to its size";
    EXPECT_NE(code, 13) << "a wide window is not pillarboxed, or a shape changed the design";
    EXPECT_EQ(code, 0);
}

namespace {

// Gives the window three shapes and clicks, in each, where the design point (80, 120) must
// lie: the frame centred, scaled by the smaller of the two ratios.
class WindowClicksClient : public RecordingClient {
  public:
    // Width and height of each shape: one with the design's own 2:3 proportions, one much wider
    // and one much taller.
    static constexpr int kShapes[3][2] = {{640, 960}, {1000, 500}, {300, 800}};

    // Resizes at frames 5, 35 and 65 and clicks 20 frames after each, at 25, 55 and 85, so that
    // the window has time to take its new shape. A click is queued during one frame and its
    // touches are collected by a later one, and the 100-frame run leaves 15 frames for the last.
    void runFrame(float dt) override {
        const int frame = static_cast<int>(steps.size()) + 1;
        SDL_Window* window = SDL_GetWindowFromID(1);
        for (int i = 0; i < 3; ++i) {
            if (frame == 5 + 30 * i)
                SDL_SetWindowSize(window, kShapes[i][0], kShapes[i][1]);
            if (frame == 25 + 30 * i)
                click(window);
        }
        for (const TouchInput& input : queue.takeAll())
            for (const RawTouch& t : input.touches) touches.push_back(t.position);
        RecordingClient::runFrame(dt);
        SDL_Delay(5);
    }

    // Works from the window's actual size, not the requested one, because the X server may refuse
    // a shape. The size is recorded so the test can tell a refusal from a misplaced click.
    void click(SDL_Window* window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        shapes.push_back({static_cast<float>(w), static_cast<float>(h)});
        const float s = std::min(w / 320.0f, h / 480.0f);
        const float x = (w - 320.0f * s) / 2 + 80.0f * s;
        // Design y grows upwards and window y downwards, hence 480 - 120 = 360. For 1000 x 500 the
        // scale is 500 / 480, about 1.042, which puts the click at x = 333.3 + 83.3, rounded to
        // 417, and y = 375.
        const float y = (h - 480.0f * s) / 2 + (480.0f - 120.0f) * s;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = 1;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(std::lround(x));
            e.button.y = static_cast<int>(std::lround(y));
            SDL_PushEvent(&e);
        }
    }

    std::vector<Vec2> touches;
    std::vector<Size> shapes;
};

}  // namespace

TEST(RunLoop, AClickLandsOnTheSameDesignPointInEveryWindowShape) {
    auto server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
    const TempDir dir("mw_run_clicks");
    ScopedEnv display("DISPLAY", server->display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv data("XDG_DATA_HOME", dir.string());

    Options options;
    options.windowMode = WindowMode::Windowed;
    options.scale = 1.0f;
    options.mute = true;
    options.frames = 100;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WindowClicksClient client;
        if (run(client, options, client) != 0)
            _exit(10);
        // Down and up for each of the three shapes, all at (80, 120) within a pixel's worth.
        if (client.touches.size() != 6u || client.shapes.size() != 3u)
            _exit(11);
        // Checked before the positions, so that a refused shape leads to a skipped test and not to
        // a failure.
        for (int i = 0; i < 3; ++i)
            if (client.shapes[i] !=
                Size(WindowClicksClient::kShapes[i][0], WindowClicksClient::kShapes[i][1]))
                _exit(12);
        // Rounding to whole window pixels moves a click by up to half a pixel per axis. At the
        // smallest scale, 300 / 320, that is about 0.53 design points, well inside the tolerance.
        for (const Vec2& t : client.touches)
            if (t.distance({80, 120}) > 1.5f)
                _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_NE(code, 10) << "the window did not open or run";
    EXPECT_NE(code, 11) << "the clicks did not arrive as touches";
    if (code == 12)
        GTEST_SKIP() << "the X server did not give the window the asked-for shapes";
    EXPECT_NE(code, 13) << "a click missed its design point in some window shape";
    EXPECT_EQ(code, 0);
}

namespace {

// Stops its frames when it goes to the background, as the game does behind its pause overlay.
class BackgroundClient : public RecordingClient {
  public:
    void applicationDidEnterBackground() override {
        running = false;
        // Remembers how many redraws had happened on entering the background, so the test can tell
        // that the redraw came afterwards. The initial -1 shows that the background was never
        // entered.
        redrawsAtBackground = redraws;
    }
    void runFrame(float dt) override {
        // Two recorded steps mean that the third frame is starting. The focus loss is queued
        // during it, and the frame still completes, which is why the test expects three steps out
        // of ten.
        if (steps.size() == 2u) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
        }
        RecordingClient::runFrame(dt);
    }
    bool isAnimationRunning() const override { return running; }
    void redraw() override { ++redraws; }

    bool running = true;
    int redraws = 0;
    int redrawsAtBackground = -1;
};

}  // namespace

TEST(RunLoop, StoppingFramesInTheBackgroundStillShowsTheSceneOnce) {
    Options options;
    options.headless = true;
    options.frames = 10;
    options.scale = 0.5f;
    BackgroundClient client;
    ASSERT_EQ(run(client, options, client), 0);
    EXPECT_EQ(client.steps.size(), 3u) << "frames stop once in the background";
    EXPECT_EQ(client.redrawsAtBackground, 0);
    // What the application put up on its way (the pause overlay) is drawn, once, not per frame.
    EXPECT_EQ(client.redraws, 1);
}
