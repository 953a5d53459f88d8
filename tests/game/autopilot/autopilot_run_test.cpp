#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string out;
};

// The game headless from a fresh save of its own.
GameRun runGame(const std::string& args) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("autopilot_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "save");
    const std::string out = (work / "out.txt").string();
    const std::string command = "XDG_DATA_HOME=" + (work / "save").string() + " " + MW_GAME +
                                " --headless --data " + MW_CONTENT_ROOT + " " + args + " >" + out +
                                " 2>/dev/null";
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

}  // namespace
