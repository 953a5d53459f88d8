#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;
};

// The game headless from a fresh save of its own, on the built resources or `root`.
// With `log`, the game's log lines are kept in `out` too.
GameRun runGame(const std::string& args, const std::string& root = MW_CONTENT_ROOT,
                bool log = false) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("autopilot_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "save");
    const std::string out = (work / "out.txt").string();
    const std::string command = "XDG_DATA_HOME=" + (work / "save").string() + " " + MW_GAME +
                                " --headless --data " + root + " " + args + " >" + out +
                                (log ? " 2>&1" : " 2>/dev/null");
    const int status = std::system(command.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(work);
    return run;
}

bool contains(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}

struct StageMode {
    int stage;
    const char* mode;
};

class AutopilotClears : public ::testing::TestWithParam<StageMode> {};

TEST_P(AutopilotClears, TheStageAndSaysSoInOneJsonLine) {
    const StageMode c = GetParam();
    const GameRun run = runGame("--seed 3 --autopilot " + std::string(c.mode) + " --stage " +
                                std::to_string(c.stage));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const std::string head = "{\"stage\": " + std::to_string(c.stage) + ", \"mode\": \"" + c.mode +
                             "\", \"attempt\": 1, \"cleared\": true";
    EXPECT_TRUE(contains(run.out, head)) << run.out;
    EXPECT_TRUE(contains(run.out, "\"deaths\": 0, \"died_at\": null, \"gave_up\": null"))
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(StagesOneAndTwo, AutopilotClears,
                         ::testing::Values(StageMode{1, "safe"}, StageMode{1, "real"},
                                           StageMode{2, "safe"}, StageMode{2, "real"}));

TEST(Autopilot, EveryAttemptGetsItsOwnLine) {
    const GameRun run = runGame("--autopilot safe --stage 1 --attempts 2");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(contains(run.out, "\"attempt\": 1, \"cleared\": true")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"attempt\": 2, \"cleared\": true")) << run.out;
}

TEST(Autopilot, GivesUpAtTheTimeLimitAndFails) {
    // One second is too short to fetch the key of stage 1.
    const GameRun run = runGame("--autopilot safe --stage 1 --time-limit 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.out, "\"cleared\": false")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"gave_up\": \"time limit\"")) << run.out;
}

TEST(Autopilot, NeedsAStage) {
    EXPECT_EQ(runGame("--autopilot safe").exitCode, 2);
    EXPECT_EQ(runGame("--autopilot fast --stage 1").exitCode, 2);
}

// A resource root whose stage 1 is check_chaser.tmx: the side-room key and the exit of
// check_clean.tmx with a chaser loose in the hall from the first frame.
class ChaserStage : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("chaser_root_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        const fs::path built = MW_CONTENT_ROOT;
        // Copies: the game refuses resources reached through links out of its folder.
        for (const char* dir : {"images", "sounds", "fonts", "particle"})
            fs::copy(built / dir, root_ / dir, fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(built / "data"))
            fs::copy_file(entry.path(), root_ / "data" / entry.path().filename());
        fs::copy_file(built / "data" / "check_chaser.tmx", root_ / "data" / "stage_01.tmx",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string root() const { return root_.string(); }
    std::string script(const std::string& name, const std::string& text) const {
        const std::string path = (root_ / name).string();
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path root_;
};

TEST_F(ChaserStage, SafeModeClearsWithTheChaserAboutAndRealModeEndsTheAttemptEitherWay) {
    const GameRun safe = runGame("--seed 5 --autopilot safe --stage 1", root());
    EXPECT_EQ(safe.exitCode, 0) << safe.out;
    EXPECT_TRUE(contains(safe.out, "\"cleared\": true")) << safe.out;
    const GameRun real = runGame("--seed 5 --autopilot real --stage 1", root());
    // Cleared, or caught: a death says where it happened.
    EXPECT_TRUE(contains(real.out, "\"cleared\": true") ||
                (contains(real.out, "\"deaths\": 1") && contains(real.out, "\"died_at\": {")))
        << real.out;
}

TEST_F(ChaserStage, OnlyAHarmlessPlayerOutlivesTheChaser) {
    // Tap to start, then stand still for ten seconds.
    const std::string still = script("still.script", "30 tap 160 240\n630 quit\n");
    const std::string base = "--seed 5 --stage 1 --state-hash 630 --script " + still;
    const GameRun caught = runGame(base, root(), true);
    const GameRun harmless = runGame(base + " --harmless", root(), true);
    // Caught, the attempt ends on the result screen (scene code 2); harmless, play goes on.
    const std::string resultScreen = "onSceneEnter 2";
    EXPECT_TRUE(contains(caught.out, resultScreen)) << caught.out;
    EXPECT_FALSE(contains(harmless.out, resultScreen)) << harmless.out;
}

TEST_F(ChaserStage, ARealRunWithAChaserReplaysToTheSameHashes) {
    // Chase paths arrive at fixed points of game time, so the enemy walks the same way again.
    const std::string record = (root_ / "real.script").string();
    const GameRun played =
        runGame("--seed 9 --state-hash 15 --autopilot real --stage 1 --record " + record, root());
    const GameRun replayed =
        runGame("--seed 9 --state-hash 15 --stage 1 --script " + record, root());
    auto hashes = [](const std::string& out) {
        std::string only;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("state-hash ", 0) == 0)
                only += line + "\n";
        return only;
    };
    ASSERT_FALSE(hashes(played.out).empty());
    EXPECT_EQ(hashes(played.out), hashes(replayed.out));
}

}  // namespace
