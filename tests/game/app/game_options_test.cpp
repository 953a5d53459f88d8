/*
 * Passes argument lists to splitGameOptions and checks what comes back: the options it understood,
 * an error text, and the arguments it left in their order. An empty error means the whole list was
 * accepted. No state is shared, so each test builds its own list and reads only that result.
 */
#include <gtest/gtest.h>

#include "game/app/GameOptions.h"

using game_options::Autopilot;
using game_options::splitGameOptions;

TEST(GameOptions, TakesItsOwnOptionsAndLeavesTheRestInOrder) {
    // Options that are taken go together with their values, so neither "--record" nor "run.script"
    // may show up in rest. "--stage 4" stays there in full, although the autopilot check also
    // depends on it.
    const auto split =
        splitGameOptions({"--headless", "--autopilot", "real", "--stage", "4", "--state-hash", "30",
                          "--record", "run.script", "--attempts", "3", "--seed", "9"});
    ASSERT_TRUE(split.error.empty()) << split.error;
    EXPECT_EQ(split.options.autopilot, Autopilot::Real);
    EXPECT_EQ(split.options.stateHashEvery, 30);
    EXPECT_EQ(split.options.recordFile, "run.script");
    EXPECT_EQ(split.options.attempts, 3);
    EXPECT_FALSE(split.options.harmless);
    EXPECT_EQ(split.rest, (std::vector<std::string>{"--headless", "--stage", "4", "--seed", "9"}));
}

TEST(GameOptions, SafeModeMakesThePlayerHarmless) {
    const auto split = splitGameOptions({"--autopilot", "safe", "--stage", "1"});
    EXPECT_TRUE(split.error.empty());
    EXPECT_TRUE(split.options.harmless);
    EXPECT_TRUE(splitGameOptions({"--harmless"}).options.harmless);
}

TEST(GameOptions, TheWholeGameRunIsSafeAndNeedsNoStage) {
    const auto split = splitGameOptions({"--headless", "--autopilot-game"});
    EXPECT_TRUE(split.error.empty()) << split.error;
    EXPECT_TRUE(split.options.wholeGame);
    EXPECT_TRUE(split.options.harmless);
    // The whole-game run is marked by wholeGame alone; the single-stage mode stays Off, so a test
    // of autopilot by itself would miss this run.
    EXPECT_EQ(split.options.autopilot, Autopilot::Off);
    EXPECT_EQ(split.rest, std::vector<std::string>{"--headless"});
}

TEST(GameOptions, BadValuesAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // A value is refused when it is absent, out of range or not a number. In the "--record" row
    // the next argument is itself an option, so it is not taken as the file name.
    const Case cases[] = {
        {{"--autopilot", "fast", "--stage", "1"}, "--autopilot"},
        {{"--autopilot", "safe"}, "--stage"},
        {{"--autopilot-game", "--stage", "3"}, "--autopilot-game"},
        {{"--autopilot-game", "--autopilot", "real", "--stage", "3"}, "--autopilot-game"},
        {{"--state-hash", "0"}, "--state-hash"},
        {{"--state-hash"}, "--state-hash needs a value"},
        {{"--record", "--headless"}, "--record needs a value"},
        {{"--attempts", "x"}, "--attempts"},
        {{"--time-limit", "-5"}, "--time-limit"},
    };
    for (const Case& c : cases) {
        const auto split = splitGameOptions(c.args);
        // find also gives npos on an empty error, so a bad list that was accepted fails here too.
        EXPECT_NE(split.error.find(c.mentions), std::string::npos)
            << c.args.front() << ": " << split.error;
    }
}
