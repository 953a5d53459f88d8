/*
 * Runs the stagecheck program as a separate process on fixture maps and judges it by exit code and
 * printed text. The cases expect 0 for no findings or warnings alone, 1 for errors in a map and 2
 * for a call it cannot carry out. A parameterised suite pairs broken maps with the finding they
 * must cause, and single tests cover JSON output, stage rules and bad usage. All of them go
 * through runStagecheck, which collects standard output in a temporary file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ToolOutput {
    // Stays negative when the program did not end by itself, a value no real exit code can have.
    int exitCode = -1;
    std::string out;
};

ToolOutput runStagecheck(const std::string& args) {
    // The process id keeps test processes that run at the same time from writing to one file.
    const std::string outFile = (std::filesystem::temp_directory_path() /
                                 ("stagecheck_" + std::to_string(::getpid()) + ".txt"))
                                    .string();
    // args come after the default --root, which lets a test add a second --root of its own. The
    // shell splits args at spaces, so one string can carry several options and maps.
    const std::string command = std::string(MW_STAGECHECK) + " --root " + MW_CONTENT_ROOT + " " +
                                args + " >" + outFile + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ToolOutput run;
    // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives as
    // 512. The macros take it apart.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outFile);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(outFile);
    return run;
}

std::string fixture(const std::string& name) {
    return std::string(MW_CONTENT_ROOT) + "/data/" + name;
}

bool contains(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}

struct BrokenMap {
    const char* map;
    const char* stage;  // "--stage N" or ""
    int exitCode;
    const char* code;      // the finding named
    const char* location;  // part of where it is said to be
};

// One test per BrokenMap row, so a failing fixture is reported by itself.
class StagecheckFindsTheFault : public ::testing::TestWithParam<BrokenMap> {};

TEST_P(StagecheckFindsTheFault, NamesItAndExitsAccordingly) {
    const BrokenMap& c = GetParam();
    const ToolOutput run = runStagecheck(std::string(c.stage) + " " + fixture(c.map));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    // The brackets tie the match to the code at the end of a finding line, so the same words
    // inside a message do not count.
    EXPECT_TRUE(contains(run.out, std::string("[") + c.code + "]")) << run.out;
    EXPECT_TRUE(contains(run.out, c.location)) << run.out;
    EXPECT_TRUE(contains(run.out, c.map)) << "findings name the file: " << run.out;
}

// A map may appear in more than one row: check_key_locker.tmx must yield both key-locker and
// keys-missing from a single run. Each row checks only its own finding and allows others beside
// it.
INSTANTIATE_TEST_SUITE_P(
    BrokenFixtures, StagecheckFindsTheFault,
    ::testing::Values(
        BrokenMap{"check_unknown_prop.tmx", "", 1, "unknown-prop",
                  "prop \"main_chiar\", cell (5, 6)"},
        BrokenMap{"check_no_exit.tmx", "", 1, "no-exit", "layer \"terrain\""},
        BrokenMap{"check_no_start.tmx", "", 1, "no-player-start", "group \"player\""},
        BrokenMap{"check_key_locker.tmx", "", 1, "key-locker", "cell (3, 6)"},
        BrokenMap{"check_key_locker.tmx", "", 1, "keys-missing", "layer \"terrain\""},
        BrokenMap{"check_unreachable_key.tmx", "", 1, "unreachable-key", "cell (5, 2)"},
        BrokenMap{"check_unreachable_exit.tmx", "", 1, "unreachable-exit", "the exit door"},
        BrokenMap{"check_start_blocked.tmx", "", 1, "start-blocked", "cell (0, 6)"},
        BrokenMap{"check_path_blocked.tmx", "", 1, "point-blocked",
                  "object \"2\" (id 4), cell (7, 6)"},
        BrokenMap{"check_cut_in_sensor.tmx", "", 1, "sensor-never-fires", "group \"cut_in\""},
        BrokenMap{"check_lock_sensor.tmx", "", 1, "sensor-without-target", "group \"locker\""},
        BrokenMap{"check_bad_value.tmx", "", 1, "bad-value", "property \"num\" is \"two\""},
        BrokenMap{"check_unknown_group.tmx", "", 1, "unknown-group", "group \"mobs\""},
        BrokenMap{"check_unknown_object.tmx", "", 1, "unknown-object", "object \"strat\""},
        BrokenMap{"check_sensor_kind.tmx", "", 1, "unknown-sensor-kind", "\"Room\""},
        BrokenMap{"check_cut_in_mob.tmx", "--stage 1", 1, "cut-in-not-handled", "stage 1"},
        // Warnings alone keep the exit code at 0.
        BrokenMap{"check_no_reaction.tmx", "--stage 2", 0, "no-reaction", "enemy type 9"},
        BrokenMap{"fixture_two_keys.tmx", "", 0, "several-keys", "2 keys"}),
    [](const ::testing::TestParamInfo<BrokenMap>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique. The index separates rows with the same code, and dashes are replaced:
        // unknown-prop in row 0 becomes unknown_prop_0.
        std::string name = std::string(info.param.code) + "_" + std::to_string(info.index);
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(Stagecheck, CleanMapHasNoFindings) {
    const ToolOutput run = runStagecheck(fixture("check_clean.tmx"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "no findings")) << run.out;
}

TEST(Stagecheck, AStageRuleNeedsTheStage) {
    // Judged as no stage, the same "cut_in_mob" sensor breaks no script.
    const ToolOutput run = runStagecheck(fixture("check_cut_in_mob.tmx"));
    // The suite above runs the same map with --stage 1 and expects exit code 1, so the option
    // alone makes the difference.
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST(Stagecheck, JsonListsEveryFindingWithItsPlace) {
    // The second map has no findings, yet the exit code stays 1 because of the first.
    const ToolOutput run = runStagecheck("--json " + fixture("check_key_locker.tmx") + " " +
                                         fixture("check_clean.tmx"));
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.front(), '[');
    EXPECT_TRUE(contains(run.out, "\"code\": \"key-locker\""));
    EXPECT_TRUE(contains(run.out, "\"cell\": [3, 6]"));
    EXPECT_TRUE(contains(run.out, "\"severity\": \"error\""));
    // The sentence printed for a map without findings belongs to the text form and would break the
    // JSON.
    EXPECT_FALSE(contains(run.out, "no findings"));
}

TEST(Stagecheck, BadUsageExitsWithTwo) {
    EXPECT_EQ(runStagecheck("").exitCode, 2);
    // The map is the one that passes elsewhere, so the exit code can only come from the stage
    // number.
    EXPECT_EQ(runStagecheck("--stage 31 " + fixture("check_clean.tmx")).exitCode, 2);
    EXPECT_EQ(runStagecheck("--frobnicate " + fixture("check_clean.tmx")).exitCode, 2);
    // Outside its root a map cannot reach its tileset: said once, not as a map fault.
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path() /
                                            ("mw_stagecheck_root_" + std::to_string(::getpid()));
    // The folder exists but is empty, so the root itself can be opened and only the map's place is
    // wrong.
    std::filesystem::create_directories(elsewhere);
    const ToolOutput outside =
        runStagecheck("--root " + elsewhere.string() + " " + fixture("check_clean.tmx"));
    // Removed before the checks, which need only the collected output.
    std::filesystem::remove_all(elsewhere);
    EXPECT_EQ(outside.exitCode, 2);
    EXPECT_FALSE(contains(outside.out, "[unreadable]")) << outside.out;
}

TEST(Stagecheck, UnreadableMapIsAnError) {
    const ToolOutput run = runStagecheck(fixture("no_such_map.tmx"));
    // A map that cannot be read counts as a finding with exit code 1, unlike the usage errors
    // above with 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.out, "[unreadable]")) << run.out;
}

}  // namespace
