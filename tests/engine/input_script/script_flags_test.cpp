/*
 * Checks that the command line takes a script file and a shots folder, falls back to no script and
 * "shots", and refuses either flag without a value.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/CommandLine.h"

using namespace eng::sdl;

TEST(ScriptFlags, ScriptAndShotsFolderAreTakenAndNeedValues) {
    const ParseResult defaults = parseCommandLine(std::vector<std::string>{"--headless"});
    EXPECT_EQ(defaults.options.scriptFile, "");
    EXPECT_EQ(defaults.options.shotsDir, "shots");

    const ParseResult both = parseCommandLine(
        std::vector<std::string>{"--script", "demo/a.script", "--shots", "out", "--headless"});
    ASSERT_EQ(both.action, ParseResult::Action::Run) << both.error;
    EXPECT_EQ(both.options.scriptFile, "demo/a.script");
    EXPECT_EQ(both.options.shotsDir, "out");
    EXPECT_TRUE(both.options.headless);

    // The next argument is itself a flag, so it must not be taken as the value: "--script
    // --headless" fails instead of looking for a script called "--headless".
    for (const char* flag : {"--script", "--shots"}) {
        SCOPED_TRACE(flag);
        const ParseResult r = parseCommandLine(std::vector<std::string>{flag, "--headless"});
        EXPECT_EQ(r.action, ParseResult::Action::Fail);
        EXPECT_EQ(r.error, std::string(flag) + " needs a value");
    }
}
