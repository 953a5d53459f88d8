/*
 * Runs the whole SDL front end headless on real script files and checks what a small probe
 * application saw. Each test writes a script into its own temporary folder, calls sdl::run, and
 * then reads the probe's records, the written pictures, the captured output or the exit code. The
 * probe counts frames and paints the frame number into its colour, so touches, stick values and
 * screenshots can all be pinned to an exact frame. The engine is reset before and after each test
 * because the Director is shared by the whole process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/platform/sdl/DirectorFrameClient.h"
#include "engine/platform/sdl/InputScript.h"
#include "engine/resources/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// The defaulted comparison lets a test compare the whole list of touches at once, including order
// and frame.
struct SeenTouch {
    int frame;
    char phase;  // b m e
    int id;
    Vec2 at;
    bool operator==(const SeenTouch&) const = default;
};

// GoogleTest uses this to print readable touches when a comparison fails.
std::ostream& operator<<(std::ostream& os, const SeenTouch& t) {
    return os << "frame " << t.frame << " " << t.phase << " #" << t.id << " (" << t.at.x << ", "
              << t.at.y << ")";
}

// A full-screen layer whose red channel is 10 x the frame number, and which records every
// touch, the stick and the one-frame buttons as its frames see them.
class ProbeApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        // Counted before anything else, so a value of 0 proves that a run was refused before the
        // application started.
        ++launches;
        Director& director = Director::getInstance();
        director.setContentScaleFactor(2.0f);
        director.setDesignResolutionSize(320, 480, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        layer_ = LayerColor::create({0, 0, 0, 255});
        scene->addChild(layer_);
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event*) { record('b', t); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event*) { record('m', t); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event*) { record('e', t); };
        director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer_);
        // This callback comes once per frame, after that frame's input has been dispatched. The
        // numbering in record() depends on that order.
        scene->schedule([this](float) { onFrame(); }, "probe");
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    void record(char phase, const std::vector<Touch*>& touches) {
        // While the input of frame N is dispatched, frames still holds N - 1, hence the + 1. A tap
        // scripted for frame 3 arrives when frames is 2 and is recorded as 3.
        for (Touch* t : touches) seen.push_back({frames + 1, phase, t->getId(), t->getLocation()});
    }
    void onFrame() {
        ++frames;
        // Frame 2 gives red 20 and frame 5 gives 50. The value fits a byte up to frame 25 (250),
        // while frame 26 would wrap to 4, so shots that are told apart by colour belong in the
        // early frames.
        layer_->setColor({static_cast<std::uint8_t>(10 * frames), 0, 0});
        const VirtualInput& input = VirtualInput::shared();
        // Added once per frame, so the value of frame N is at index N - 1.
        sticks.push_back(input.stick);
        if (input.pausePressed)
            pauseFrames.push_back(frames);
        if (input.tapPressed)
            tapFrames.push_back(frames);
    }

    int launches = 0;
    int frames = 0;  // finished per-frame updates; input of frame N is dispatched before the Nth
    std::vector<SeenTouch> seen;
    std::vector<Vec2> sticks;  // per frame, from frame 1
    std::vector<int> pauseFrames;
    std::vector<int> tapFrames;

  private:
    LayerColor* layer_ = nullptr;
};

struct ScriptedRun : ::testing::Test {
    void SetUp() override {
        TestHarness::resetEngine();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("mw_input_script_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        options.headless = true;
        options.scriptFile = (dir / "run.script").string();
        options.shotsDir = (dir / "shots").string();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        TestHarness::resetEngine();
    }
    int runScript(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before run() opens the file.
        std::ofstream(options.scriptFile) << text;
        return sdl::run(app, options);
    }

    std::filesystem::path dir;
    sdl::Options options;
    ProbeApp app;
};

}  // namespace

// The "+1 move" follows frame 6 and so lands on 7. Both halves of the tap arrive in frame 3, and
// fingers 1 and 2 keep their script order within frames 5 and 8.
TEST_F(ScriptedRun, TouchesStickAndKeysReachTheSceneAtTheirFramesInOrder) {
    ASSERT_EQ(runScript("3 tap 160 240\n"
                        "4 stick 0.5 -1\n"
                        "5 down 1 10 20\n"
                        "5 down 2 300 400\n"
                        "6 stick 0 0\n"
                        "+1 move 1 15 25\n"
                        "8 up 1 15 25\n"
                        "8 up 2 300 400\n"
                        "9 key pause\n"
                        "10 key tap\n"),
              0);
    const std::vector<SeenTouch> expected = {
        {3, 'b', 0, {160, 240}}, {3, 'e', 0, {160, 240}}, {5, 'b', 1, {10, 20}},
        {5, 'b', 2, {300, 400}}, {7, 'm', 1, {15, 25}},   {8, 'e', 1, {15, 25}},
        {8, 'e', 2, {300, 400}},
    };
    EXPECT_EQ(app.seen, expected);
    // The run ends with the script's last frame, 10. This must hold before the values are read by
    // index.
    ASSERT_EQ(app.sticks.size(), 10u);
    EXPECT_EQ(app.sticks[2], Vec2::ZERO);         // frame 3
    EXPECT_EQ(app.sticks[3], Vec2(0.5f, -1.0f));  // frames 4 and 5 hold it
    EXPECT_EQ(app.sticks[4], Vec2(0.5f, -1.0f));
    EXPECT_EQ(app.sticks[5], Vec2::ZERO);
    // A key is seen as pressed in its own frame only, so each list holds a single number.
    EXPECT_EQ(app.pauseFrames, std::vector<int>{9});
    EXPECT_EQ(app.tapFrames, std::vector<int>{10});
}

// The script has no quit, and its command at frame 12 sets the length of the run.
TEST_F(ScriptedRun, HeadlessRunEndsWithTheScriptAndShotsShowTheirFrame) {
    ASSERT_EQ(runScript("2 shot early\n"
                        "+3 shot later   # frame 5\n"
                        "12 stick 0 0\n"),
              0);
    EXPECT_EQ(app.frames, 12);
    const auto early = decodeImageFile((dir / "shots" / "early.png").string());
    const auto later = decodeImageFile((dir / "shots" / "later.png").string());
    ASSERT_TRUE(early.has_value());
    ASSERT_TRUE(later.has_value());
    // A shot shows its frame after the update: 10 x 2 is 20, and "+3" after frame 2 is frame 5,
    // giving 50.
    EXPECT_EQ(early->pixel(320, 480)[0], 20);
    EXPECT_EQ(later->pixel(320, 480)[0], 50);
}

TEST_F(ScriptedRun, AShotThatCannotBeWrittenIsNeverLoggedAsTakenAndFailsTheRun) {
    // A folder in the way of one shot: it is warned about, never announced as taken, and the
    // run does not end as a success; the other shots are still written.
    std::filesystem::create_directories(dir / "shots" / "blocked.png");
    std::vector<std::string> lines;
    LogSink old = setLogSink([&](LogLevel level, std::string_view tag, std::string_view text) {
        lines.push_back(std::to_string(static_cast<int>(level)) + " " + std::string(tag) + ": " +
                        std::string(text));
    });
    const int code = runScript("2 shot blocked\n3 shot fine\n4 stick 0 0\n");
    // Put back before the checks, because the sink writes into lines, which is local to this test.
    setLogSink(std::move(old));
    EXPECT_EQ(code, 1);
    const std::string info = std::to_string(static_cast<int>(LogLevel::Info));
    const std::string warning = std::to_string(static_cast<int>(LogLevel::Warning));
    // Looks for an exact line made of level number, tag and text, so the same words at another
    // level do not match.
    auto logged = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(logged(info + " script: frame 3: shot fine"));
    EXPECT_FALSE(logged(info + " script: frame 2: shot blocked"));
    EXPECT_TRUE(
        logged(warning + " image: cannot write " + (dir / "shots" / "blocked.png").string()));
    EXPECT_TRUE(decodeImageFile((dir / "shots" / "fine.png").string()).has_value());
}

// The run stops once frame 4 is finished, although the option allows 100.
TEST_F(ScriptedRun, QuitEndsTheRunEvenWhenMoreFramesWereAskedFor) {
    options.frames = 100;
    ASSERT_EQ(runScript("4 quit\n"), 0);
    EXPECT_EQ(app.frames, 4);
}

TEST_F(ScriptedRun, FramesFlagCutsAScriptShort) {
    options.frames = 3;
    ASSERT_EQ(runScript("2 tap 1 1\n9 tap 2 2\n"), 0);
    EXPECT_EQ(app.frames, 3);
    // These are the began and the end of the tap at frame 2. The tap at frame 9 lies beyond the
    // limit and never arrives.
    EXPECT_EQ(app.seen.size(), 2u);
}

TEST_F(ScriptedRun, BadScriptExitsWithCodeTwoBeforeTheGameStarts) {
    EXPECT_EQ(runScript("1 tap 1 1\n2 fly\n"), sdl::kScriptErrorExitCode);
    EXPECT_EQ(app.launches, 0);
    options.scriptFile = (dir / "missing.script").string();
    EXPECT_EQ(sdl::run(app, options), sdl::kScriptErrorExitCode);
}

// A data folder is accepted only if it contains the required file. A missing folder, a plain file
// and an empty folder all end with code 2, with the folder named on the error output.
TEST_F(ScriptedRun, ResourceFoldersThatHoldNoGameExitWithCodeTwoNamingThem) {
    std::ofstream(options.scriptFile) << "1 quit\n";
    std::filesystem::create_directories(dir / "game" / "data");
    std::ofstream(dir / "game" / "data" / "marker.txt") << "x";
    std::filesystem::create_directories(dir / "empty");
    std::ofstream(dir / "plain.txt") << "x";
    options.requiredContent = "data/marker.txt";
    const struct {
        const char* what;
        std::string folder;
        int code;
    } cases[] = {
        {"a missing folder", (dir / "missing").string(), 2},
        {"a file", (dir / "plain.txt").string(), 2},
        {"a folder without the game", (dir / "empty").string(), 2},
        {"the game's folder", (dir / "game").string(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same application object serves all four cases, so the count starts again for each.
        app.launches = 0;
        options.dataDir = c.folder;
        testing::internal::CaptureStderr();
        EXPECT_EQ(sdl::run(app, options), c.code);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.launches, c.code == 0 ? 1 : 0);
        if (c.code != 0) {
            EXPECT_NE(err.find(c.folder), std::string::npos) << err;
        }
    }
}

// The path exists but is no readable script, so it must be refused like a missing one.
TEST_F(ScriptedRun, AScriptThatIsAFolderExitsWithCodeTwo) {
    options.scriptFile = dir.string();
    EXPECT_EQ(sdl::run(app, options), sdl::kScriptErrorExitCode);
    EXPECT_EQ(app.launches, 0);
}

// The exit code tells the two failures apart: 2 when the target is refused before launch, 1 when
// the run took place but the picture could not be written.
TEST_F(ScriptedRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::ofstream(options.scriptFile) << "3 quit\n";
    // No parent folder: refused before the game starts, and nothing is created.
    options.screenshotFile = (dir / "no" / "such" / "last.png").string();
    EXPECT_EQ(sdl::run(app, options), 2);
    EXPECT_EQ(app.launches, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    // A folder in the way of the file: found only when the picture is written.
    std::filesystem::create_directories(dir / "taken.png");
    options.screenshotFile = (dir / "taken.png").string();
    EXPECT_EQ(sdl::run(app, options), 1);
    EXPECT_EQ(app.launches, 1);
    // A writable place still works.
    options.screenshotFile = (dir / "last.png").string();
    EXPECT_EQ(sdl::run(app, options), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "last.png"));
}
