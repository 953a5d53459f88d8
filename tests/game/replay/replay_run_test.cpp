/*
 * Runs the built game as a separate process and compares the state-hash lines it prints, so
 * whether a run can be repeated is judged from outside. Each run starts from an empty save folder
 * inside a work folder that is removed after the test. Runs given the same seed and input must
 * print the same list, even when more frames are drawn or a recorded script replaces the
 * autopilot. A changed input line or seed must alter the list. The game, its data and the demo
 * script are located through macros.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReplayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. The folder is
        // removed before it is made, in case an earlier process with the same id left one behind.
        work_ = fs::temp_directory_path() / ("replay_run_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // The game headless from a fresh save; returns its "state-hash" lines.
    std::vector<std::string> hashes(const std::string& args, int* exitCode = nullptr) {
        // The counter gives each run within a test its own save folder, so nothing saved by the
        // first run can change the second.
        const fs::path save = work_ / ("save" + std::to_string(runs_++));
        fs::create_directories(save);
        // Shared by all runs of a test and overwritten by each, which works because the lines are
        // read before this method returns.
        const std::string out = (work_ / "out.txt").string();
        const std::string command = "XDG_DATA_HOME=" + save.string() + " " + MW_GAME +
                                    " --headless --data " + MW_CONTENT_ROOT + " --shots " +
                                    (work_ / "shots").string() + " " + args + " >" + out +
                                    " 2>/dev/null";
        const int status = std::system(command.c_str());
        // system returns a wait status and not the exit code itself. WEXITSTATUS has meaning only
        // after a normal exit, so anything else is reported as -1.
        if (exitCode)
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(out);
        std::vector<std::string> lines;
        // Searching backwards from position 0 can match only at the start of a line, so other
        // output that mentions the words is ignored.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("state-hash ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    std::string writeScript(const std::string& name, const std::string& text) {
        const fs::path path = work_ / name;
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before a game is started on it.
        std::ofstream(path) << text;
        return path.string();
    }

    static std::string demo() {
        std::ifstream in(MW_DEMO_SCRIPT);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path work_;
    int runs_ = 0;
};

TEST_F(ReplayRun, TheDemoTwiceGivesTheSameHashes) {
    const std::string args = std::string("--seed 7 --state-hash 30 --script ") + MW_DEMO_SCRIPT;
    const std::vector<std::string> first = hashes(args);
    const std::vector<std::string> second = hashes(args);
    // Two empty lists would be equal too, so a run that failed to start has to be caught here.
    ASSERT_GT(first.size(), 30u);
    EXPECT_EQ(first, second);
}

TEST_F(ReplayRun, DrawingEveryFrameChangesNoState) {
    // Headless runs draw only the frames whose picture is saved; drawing all must not matter.
    // The first 900 frames reach the stage and walk in it.
    const std::string args =
        std::string("--seed 7 --frames 900 --state-hash 30 --script ") + MW_DEMO_SCRIPT;
    const std::vector<std::string> sparse = hashes(args);
    // A hook that may end the run makes every frame a possible last picture: all are drawn.
    const std::vector<std::string> every =
        hashes(args + " --screenshot " + (work_ / "last.png").string());
    // Guards the comparison below against two runs that printed nothing.
    ASSERT_FALSE(sparse.empty());
    EXPECT_EQ(sparse, every);
}

TEST_F(ReplayRun, OneChangedInputLineChangesTheHashes) {
    std::string text = demo();
    // The walk to the power item: one step sideways pushed half as hard.
    const std::string line = "+0 stick 1 0\n";
    // Takes the first place the line occurs. If the demo no longer contains it, the test stops
    // here instead of comparing two identical scripts.
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    std::string changed = text;
    changed.replace(at, line.size(), "+0 stick 0.5 0\n");
    // The unchanged text is also written out and run from a file, so the two runs differ in that
    // one line alone.
    const std::string original = writeScript("original.script", text);
    const std::string edited = writeScript("edited.script", changed);
    const std::vector<std::string> a = hashes("--seed 7 --state-hash 30 --script " + original);
    const std::vector<std::string> b = hashes("--seed 7 --state-hash 30 --script " + edited);
    // The edit changes what happens but not how many hashes are printed, so a difference below
    // lies in the values and not in the length.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // The same up to the title screen and stage select, different once the walk differs.
    EXPECT_EQ(a.front(), b.front());
    EXPECT_NE(a, b);
}

TEST_F(ReplayRun, ARecordedAutopilotRunReplaysToTheSameHashes) {
    const std::string record = (work_ / "autopilot.script").string();
    int code = -1;
    // The autopilot plays stage 2 while its input is recorded. The exit code is checked so that a
    // failed run is not taken as the reference.
    const std::vector<std::string> played =
        hashes("--seed 11 --state-hash 20 --autopilot safe --stage 2 --record " + record, &code);
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(played.empty());
    // The seed, stage and hash setting must match the recorded run; only the source of the input
    // changes, from the autopilot to the script, with --harmless added.
    const std::vector<std::string> replayed =
        hashes("--seed 11 --state-hash 20 --stage 2 --harmless --script " + record);
    EXPECT_EQ(played, replayed);
}

TEST_F(ReplayRun, ADifferentSeedIsADifferentRun) {
    const std::string script = std::string(" --state-hash 60 --script ") + MW_DEMO_SCRIPT;
    // The script is the same on both sides, so the seed alone has to make the lists differ.
    EXPECT_NE(hashes("--seed 7" + script), hashes("--seed 8" + script));
}

}  // namespace
