/*
 * Tests the desktop host: settings read through an environment lookup, a leader board kept in a
 * text file, and the answers given to bridge calls. File tests work in a temporary folder of their
 * own, and several read the board back through a second LocalLeaderBoard on the same path, so they
 * check what reached the disk. A test that installs a DesktopHost must uninstall it before the
 * local object goes away, because the bridge is given only its address.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "host/bridge/NativeInterface.h"
#include "host/desktop/DesktopHost.h"
#include "tests/host/HostTestSupport.h"

using host::DesktopHost;
using host::DesktopHostSettings;
using host::LocalLeaderBoard;
namespace fs = std::filesystem;

namespace {
class SaveFolder : public ::testing::Test {
  protected:
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "mw_host_XXXXXX").string();
        // mkdtemp writes the unique suffix over the six X characters in place, so the pattern must
        // be a modifiable string.
        folder_ = ::mkdtemp(pattern.data());
    }
    ~SaveFolder() override {
        // With an error_code, remove_all does not throw file system errors, which would end the
        // process from a destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Paths are built by appending a file name directly, so the slash has to be there.
    std::string folder() const { return folder_.string() + "/"; }
    std::string boardPath() const { return folder() + DesktopHost::kLeaderBoardFile; }

    fs::path folder_;
};

DesktopHostSettings settingsFrom(std::map<std::string, std::string> env) {
    // The map is captured by value, so the returned c_str() pointers stay valid as long as the
    // lookup does. Null means that a variable is not set, which is different from an empty value.
    return DesktopHostSettings::fromEnvironment([env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
}
}  // namespace

TEST(DesktopHostSettings, ReadFromTheEnvironmentWithSafeDefaults) {
    struct Case {
        std::map<std::string, std::string> env;
        bool connected;
        int frequency;
    };
    // "1" and "true" switch the connection on, while "yes please" does not. The frequency must be
    // a whole number that fits: "3x", "-1", the empty text and the twenty-digit value all fall
    // back to 0.
    const Case cases[] = {
        {{}, false, 0},
        {{{"MW_HOST_CONNECTED", "1"}}, true, 0},
        {{{"MW_HOST_CONNECTED", "true"}}, true, 0},
        {{{"MW_HOST_CONNECTED", "0"}}, false, 0},
        {{{"MW_HOST_CONNECTED", "yes please"}}, false, 0},
        {{{"MW_HOST_CHANCE_TIME_FREQUENCY", "3"}}, false, 3},
        {{{"MW_HOST_CHANCE_TIME_FREQUENCY", "-1"}}, false, 0},
        {{{"MW_HOST_CHANCE_TIME_FREQUENCY", "3x"}}, false, 0},
        {{{"MW_HOST_CHANCE_TIME_FREQUENCY", ""}}, false, 0},
        {{{"MW_HOST_CHANCE_TIME_FREQUENCY", "99999999999999999999"}}, false, 0},
        {{{"MW_HOST_CONNECTED", "1"}, {"MW_HOST_CHANCE_TIME_FREQUENCY", "1"}}, true, 1},
    };
    host_test::CapturedLog quiet;
    for (const Case& c : cases) {
        const DesktopHostSettings s = settingsFrom(c.env);
        EXPECT_EQ(s.connected, c.connected);
        EXPECT_EQ(s.chanceTimeFrequency, c.frequency);
    }
}

TEST_F(SaveFolder, LeaderBoardKeepsTheBestScoresPerBoardAcrossRuns) {
    {
        // The inner block ends this board's life before the file is opened again, standing in for
        // two runs of the game.
        LocalLeaderBoard board(boardPath());
        for (long long score : {3, 12, 7}) EXPECT_TRUE(board.report(1, score));
        EXPECT_TRUE(board.report(2, 5));
    }
    LocalLeaderBoard reopened(boardPath());
    // Reported as 3, 12, 7 and returned highest first.
    EXPECT_EQ(reopened.getScores(1), (std::vector<long long>{12, 7, 3}));
    EXPECT_EQ(reopened.getScores(2), (std::vector<long long>{5}));
    EXPECT_TRUE(reopened.getScores(3).empty());
    // Nothing but the board itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SaveFolder, LeaderBoardKeepsOnlyTheTopTen) {
    LocalLeaderBoard board(boardPath());
    // Scores 1 to 15 overfill the board; 1 to 5 drop out, leaving 15 down to 6.
    for (int score = 1; score <= 15; ++score) board.report(1, score);
    const std::vector<long long> scores = LocalLeaderBoard(boardPath()).getScores(1);
    // Ends the test on a wrong size, so front() and back() never touch an empty vector.
    ASSERT_EQ(scores.size(), LocalLeaderBoard::kKeptPerBoard);
    EXPECT_EQ(scores.front(), 15);
    EXPECT_EQ(scores.back(), 6);
}

TEST_F(SaveFolder, DamagedLeaderBoardLinesAreSkipped) {
    // Only "1 9" and "1 -2" have the form of a board and a score, so negative scores are valid
    // while trailing words are not.
    std::ofstream(boardPath()) << "1 9\ngarbage\n1 4 extra\n\n2 x\n1 -2\n";
    // Capturing starts before the board is built, so that a complaint made while loading is
    // caught.
    host_test::CapturedLog log;
    LocalLeaderBoard board(boardPath());
    EXPECT_EQ(board.getScores(1), (std::vector<long long>{9, -2}));
    // One message stands for all the damaged lines together.
    EXPECT_EQ(log.messagesTagged("NativeInterface").size(), 1u);
}

TEST_F(SaveFolder, UnwritableLeaderBoardKeepsScoresInMemory) {
    host_test::CapturedLog quiet;
    // The parent folders do not exist, so saving fails and report says so, but the score can still
    // be read from this object.
    LocalLeaderBoard board(folder() + "missing/folder/board.txt");
    EXPECT_FALSE(board.report(1, 4));
    EXPECT_EQ(board.getScores(1), std::vector<long long>{4});
}

TEST_F(SaveFolder, DesktopHostLogsCallsAndReportsScoresToTheLocalBoard) {
    DesktopHost desktop(folder(), {});
    host::installHost(&desktop);
    host_test::CapturedLog log;
    onSceneEnter(2);
    // The bridge takes the score first and then the board, while LocalLeaderBoard::report takes
    // the board first.
    rankingReportScore(14, 1);
    rankingShowLeaderBoard(1);
    EXPECT_FALSE(getIsConnected());
    EXPECT_EQ(getChanceTimeFrequency(), 0);
    // From here on the bridge no longer points at desktop, even if a check below fails.
    host::installHost(nullptr);
    EXPECT_EQ(log.messagesTagged("NativeInterface"),
              (std::vector<std::string>{"onSceneEnter 2", "rankingReportScore 14 to board 1",
                                        "rankingShowLeaderBoard 1: 14", "getIsConnected false",
                                        "getChanceTimeFrequency 0"}));
    EXPECT_EQ(LocalLeaderBoard(boardPath()).getScores(1), std::vector<long long>{14});
}

TEST_F(SaveFolder, DesktopHostAnswersFromItsSettings) {
    DesktopHost desktop(folder(), {true, 4, {}});
    host_test::CapturedLog quiet;
    EXPECT_TRUE(desktop.getIsConnected());
    EXPECT_EQ(desktop.getChanceTimeFrequency(), 4);
}

TEST_F(SaveFolder, DesktopShareIsNeverReportedAsDone) {
    eng::TestHarness harness;
    DesktopHost desktop(folder(), {true, 1, {}});
    host::installHost(&desktop);
    int chanceTimes = 0;
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "ChanceTime", [&](eng::EventCustom*) { ++chanceTimes; });
    // ChanceTime is delivered only while a scene runs, so without one the zero at the end would
    // prove nothing.
    harness.runScene(eng::Scene::create());
    host_test::CapturedLog quiet;
    oauthLaunchTwitterWithImage("text", "images/share_image.png");
    launchTwitterWithImage("text", "images/share_image.png");
    // A completed share would show up by the second frame; ten leave ample room for a late event.
    harness.advanceFrames(10);
    host::installHost(nullptr);
    EXPECT_EQ(chanceTimes, 0);
}

TEST_F(SaveFolder, AnUnreadableLeaderBoardIsNeverWrittenOver) {
    // A link to itself cannot be opened, like a file the player cannot read; a folder where the
    // file should be cannot be read.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"unopenable", [](const std::string& path) { fs::create_symlink("board.txt", path); }},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder() + "board.txt";
        // Clears what the previous row left at the same path, so that make can create its own
        // obstacle. remove_all deletes a link itself and does not follow it.
        fs::remove_all(path);
        c.make(path);
        host_test::CapturedLog log;
        LocalLeaderBoard board(path);
        EXPECT_FALSE(board.report(1, 4));
        EXPECT_FALSE(board.report(1, 5));
        EXPECT_EQ(board.getScores(1), (std::vector<long long>{5, 4}));
        // Both reports fail, but the complaint is logged once.
        EXPECT_EQ(log.messagesTagged("NativeInterface").size(), 1u);
        // is_symlink looks at the link itself and must come first: is_directory would follow the
        // link to itself and throw.
        EXPECT_TRUE(fs::is_symlink(path) || fs::is_directory(path));
    }
}
