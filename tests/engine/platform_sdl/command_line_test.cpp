/*
 * Checks how parseCommandLine() turns a list of arguments into an action and a set of options. The
 * first tests cover the defaults, a line with nearly every flag, and the flags that end in help or
 * version text. A parameterised suite then feeds in bad lines, each paired with a piece of the
 * error message it must produce. Callers are expected to look at the action first, as the tests do
 * before reading any option.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/CommandLine.h"

using namespace eng::sdl;
using Action = ParseResult::Action;

TEST(CommandLine, NoArgumentsRunsWithDefaults) {
    const ParseResult r = parseCommandLine(std::vector<std::string>{});
    ASSERT_EQ(r.action, Action::Run);
    // 0 lies outside the 1 to 30 that --stage accepts, so it cannot be mistaken for a chosen
    // stage.
    EXPECT_EQ(r.options.stage, 0);
    EXPECT_EQ(r.options.windowMode, WindowMode::Remembered);
    EXPECT_FALSE(r.options.headless);
    // The seed is optional rather than 0 by default, so a run without a seed differs from one with
    // seed 0.
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.vsync);
}

TEST(CommandLine, EveryFlagReachesItsOption) {
    // Several values sit on a limit or test the splitting: 30 is the last stage, 4294967295 the
    // largest 32-bit seed, "res dir" stays one argument despite its space, and --screenshot-every
    // takes two values, a count and then a folder.
    const ParseResult r = parseCommandLine(std::vector<std::string>{"--stage",
                                                                    "30",
                                                                    "--windowed",
                                                                    "--scale",
                                                                    "0.5",
                                                                    "--mute",
                                                                    "--data",
                                                                    "res dir",
                                                                    "--headless",
                                                                    "--frames",
                                                                    "120",
                                                                    "--screenshot",
                                                                    "out/last.png",
                                                                    "--screenshot-every",
                                                                    "60",
                                                                    "shots",
                                                                    "--seed",
                                                                    "4294967295",
                                                                    "--integer-scale",
                                                                    "--no-vsync",
                                                                    "--report-first-frame"});
    // Stops here on a failed parse and prints the parser's message, since the options below would
    // mean nothing.
    ASSERT_EQ(r.action, Action::Run) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.stage, 30);
    EXPECT_EQ(o.windowMode, WindowMode::Windowed);
    EXPECT_FLOAT_EQ(o.scale, 0.5f);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.dataDir, "res dir");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshotFile, "out/last.png");
    EXPECT_EQ(o.screenshotEvery, 60);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_TRUE(o.reportFirstFrame);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_TRUE(o.integerScale);
    EXPECT_FALSE(o.vsync);
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    // --bogus alone is an error, but here --help has already settled the result.
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--help", "--bogus"}).action,
              Action::ShowHelp);
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"-h"}).action, Action::ShowHelp);
    // A valid option in front does not keep --version from deciding the action.
    EXPECT_EQ(parseCommandLine(std::vector<std::string>{"--stage", "2", "--version"}).action,
              Action::ShowVersion);
    EXPECT_NE(helpText("midnight-ward").find("--screenshot-every K DIR"), std::string::npos);
}

TEST(CommandLine, FullscreenFlag) {
    const ParseResult r = parseCommandLine(std::vector<std::string>{"--fullscreen"});
    ASSERT_EQ(r.action, Action::Run);
    EXPECT_EQ(r.options.windowMode, WindowMode::Fullscreen);
}

// One rejected line and a part of its message. Matching a part leaves the rest of the wording free
// to change.
struct BadCase {
    std::vector<std::string> args;
    const char* messagePart;
};

class CommandLineErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineErrors, FailWithAMessageNamingTheProblem) {
    const ParseResult r = parseCommandLine(GetParam().args);
    EXPECT_EQ(r.action, Action::Fail);
    EXPECT_NE(r.error.find(GetParam().messagePart), std::string::npos) << r.error;
}

// The numbers lie just past the limits: 0 and 31 around 1 to 30, and 4294967296 one above the
// largest 32-bit seed. "nan" needs its own row because it compares false with both limits, so a
// plain check for too small or too large would let it through. "--stage --mute" shows that a flag
// is not swallowed as a value, and windowed with fullscreen fails in either order.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option '--bogus'"},
        BadCase{{"stage"}, "unknown option 'stage'"}, BadCase{{"--stage"}, "--stage needs a value"},
        BadCase{{"--stage", "0"}, "from 1 to 30"}, BadCase{{"--stage", "31"}, "from 1 to 30"},
        BadCase{{"--stage", "3x"}, "'3x' is not a whole number"},
        BadCase{{"--stage", "--mute"}, "--stage needs a value"},
        BadCase{{"--scale", "0"}, "from 0.1 to 8"}, BadCase{{"--scale", "nan"}, "--scale"},
        BadCase{{"--scale", "2pt"}, "--scale"}, BadCase{{"--frames", "-5"}, "--frames"},
        BadCase{{"--frames", ""}, "--frames"}, BadCase{{"--seed", "4294967296"}, "--seed"},
        BadCase{{"--screenshot-every", "10"}, "a frame count and a folder"},
        BadCase{{"--screenshot-every", "0", "dir"}, "--screenshot-every"},
        BadCase{{"--screenshot"}, "--screenshot needs a value"},
        BadCase{{"--data"}, "--data needs a value"},
        BadCase{{"--windowed", "--fullscreen"}, "exclude each other"},
        BadCase{{"--fullscreen", "--windowed"}, "exclude each other"},
        BadCase{{"--headless", "--fullscreen"}, "exclude each other"},
        // What the player typed is quoted with its control bytes and byte-order mark visible.
        BadCase{{"--bo\x1b[2Jgus"}, "unknown option '--bo\\x1B[2Jgus'"},
        BadCase{{"\xEF\xBB\xBF--stage"}, "unknown option '\\uFEFF--stage'"},
        BadCase{{"--stage", "3\n"}, "'3\\x0A' is not a whole number"},
        BadCase{{"--scale", "2\r"}, "'2\\x0D' is not a number"}));
