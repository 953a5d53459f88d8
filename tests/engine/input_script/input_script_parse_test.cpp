/*
 * Checks the text format of input scripts and the player that turns a parsed script into input.
 * Good text must yield commands with resolved frame numbers and source lines, while bad text must
 * yield no script and one exact message. The player is then asked frame by frame: touches go into
 * an InputQueue, stick and keys into a VirtualInput, and screenshots and quitting are answered by
 * frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdl/InputScript.h"

using namespace eng;
using namespace eng::sdl;
using Kind = ScriptCommand::Kind;

namespace {

// A parse failure is reported with its message but does not stop the test. The empty script
// returned in that case keeps the caller from reading an empty optional.
InputScript parseOk(const std::string& text) {
    InputScriptParse parsed = parseInputScript(text, "t.script");
    EXPECT_TRUE(parsed.script.has_value()) << parsed.error;
    return parsed.script.value_or(InputScript{});
}

}  // namespace

TEST(InputScriptParse, EveryCommandWithItsFrameLineAndValues) {
    const InputScript s = parseOk(
        "# the whole set\n"
        "\n"
        "120 tap 160 240\n"
        "130 down 1 10.5 -3   # trailing comment\n"
        "+0 move 1 12 4\n"
        "+5 up 1 12 4\n"
        "200\tstick 0.0 1.0\r\n"
        "300 key pause\n"
        "300 key tap\n"
        "500 shot title_01\n"
        "  +100 quit\n");
    // Must stop the test on a mismatch, because the loop below indexes expected by the number of
    // parsed commands and would run past its nine rows.
    ASSERT_EQ(s.commands.size(), 9u);
    const struct {
        Kind kind;
        int frame;
        int line;
        int finger;
        Vec2 value;
    } expected[] = {
        {Kind::Tap, 120, 3, 0, {160, 240}}, {Kind::Down, 130, 4, 1, {10.5f, -3}},
        {Kind::Move, 130, 5, 1, {12, 4}},   {Kind::Up, 135, 6, 1, {12, 4}},
        {Kind::Stick, 200, 7, 0, {0, 1}},   {Kind::KeyPause, 300, 8, 0, {}},
        {Kind::KeyTap, 300, 9, 0, {}},      {Kind::Shot, 500, 10, 0, {}},
        {Kind::Quit, 600, 11, 0, {}},
    };
    for (std::size_t i = 0; i < s.commands.size(); ++i) {
        SCOPED_TRACE(i);
        const ScriptCommand& c = s.commands[i];
        EXPECT_EQ(c.kind, expected[i].kind);
        EXPECT_EQ(c.frame, expected[i].frame);
        EXPECT_EQ(c.line, expected[i].line);
        EXPECT_EQ(c.finger, expected[i].finger);
        EXPECT_FLOAT_EQ(c.value.x, expected[i].value.x);
        EXPECT_FLOAT_EQ(c.value.y, expected[i].value.y);
    }
    EXPECT_EQ(s.commands[7].name, "title_01");
    EXPECT_EQ(s.lastFrame(), 600);
}

// Frames count from 1, so 0 can stand for a script without commands.
TEST(InputScriptParse, EmptyAndCommentOnlyScriptsHaveNoFrames) {
    EXPECT_EQ(parseOk("").lastFrame(), 0);
    EXPECT_EQ(parseOk("# nothing\n\n   \n").lastFrame(), 0);
}

TEST(InputScriptParse, BadLinesNameTheLineAndTheFault) {
    // Rows with several lines check faults that depend on earlier commands: frames running
    // backwards, a finger already down or not down, and a shot name used twice. A tap uses finger
    // 0, so it collides with a "down 0" that has not been lifted.
    const struct {
        const char* text;
        const char* error;  // the whole message, source and line included
    } cases[] = {
        {"tap 1 2", "t.script:1: 'tap' is not a frame number (N or +N)"},
        {"0 tap 1 2", "t.script:1: frames count from 1"},
        {"-4 tap 1 2", "t.script:1: '-4' is not a frame number (N or +N)"},
        {"+x tap 1 2", "t.script:1: '+x' is not a frame number (N or +N)"},
        {"12", "t.script:1: a frame needs a command after it"},
        {"# c\n10 tap 1 2\n5 tap 1 2",
         "t.script:3: frame 5 comes before frame 10 of an earlier line"},
        {"999999999 quit", "t.script:1: frame 999999999 is too far"},
        {"1 jump",
         "t.script:1: unknown command 'jump' (tap, down, move, up, stick, key, shot, quit)"},
        {"1 tap 1", "t.script:1: 'tap' takes X Y"},
        {"1 tap 1 2 3", "t.script:1: 'tap' takes X Y"},
        {"1 tap a 2", "t.script:1: 'a 2' is not a point in design points"},
        {"1 tap 1 nan", "t.script:1: '1 nan' is not a point in design points"},
        {"1 down 0 1 2\n2 tap 3 4",
         "t.script:2: 'tap' uses finger 0, which is down since an earlier line"},
        {"1 down 1 1 2\n2 down 1 1 2", "t.script:2: finger 1 is already down"},
        {"1 move 2 1 2", "t.script:1: finger 2 is not down"},
        {"1 down 2 1 2\n2 up 2 1 2\n3 up 2 1 2", "t.script:3: finger 2 is not down"},
        {"1 down 10 1 2", "t.script:1: '10' is not a finger from 0 to 9"},
        {"1 down 1 2", "t.script:1: 'down' takes FINGER X Y"},
        {"1 stick 1.5 0", "t.script:1: stick '1.5 0': each axis is a number from -1 to 1"},
        {"1 stick 0", "t.script:1: 'stick' takes X Y (each -1 to 1)"},
        {"1 key enter",
         "t.script:1: unknown key 'enter' (pause, tap, back, light, left, right, up, down)"},
        {"1 key", "t.script:1: 'key' takes a key name"},
        {"1 shot", "t.script:1: 'shot' takes a NAME"},
        {"1 shot ../up",
         "t.script:1: shot name '../up': letters, digits, '_', '-' and '.' only, not starting "
         "with '.'"},
        {"1 shot a\n2 shot a", "t.script:2: shot 'a' is taken twice"},
        {"1 quit now", "t.script:1: 'quit' takes nothing"},
        {"5 tap 1 2\n+2147483647 quit", "t.script:2: frame 2147483652 is too far"},
        {"+2147483647 quit", "t.script:1: frame 2147483647 is too far"},
        {"1 jump\x1b[2J",
         "t.script:1: unknown command 'jump\\x1B[2J' (tap, down, move, up, "
         "stick, key, shot, quit)"},
        {"\xEF\xBB\xBF"
         "1 tap 1 2",
         "t.script:1: '\\uFEFF1' is not a frame number (N or +N)"},
        {"1 key p\x7f",
         "t.script:1: unknown key 'p\\x7F' (pause, tap, back, light, left, right, up, down)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScriptParse parsed = parseInputScript(c.text, "t.script");
        // One bad line rejects the whole script, even when the lines before it were good.
        EXPECT_FALSE(parsed.script.has_value());
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(InputScriptParse, MissingFileIsAnErrorNamingIt) {
    const InputScriptParse parsed = loadInputScript("/nonexistent/demo.script");
    EXPECT_FALSE(parsed.script.has_value());
    // The message has no line number, since no line was read.
    EXPECT_EQ(parsed.error, "/nonexistent/demo.script: cannot open the input script");
}

TEST(InputScriptPlayer, FeedsEachFrameItsCommandsInOrder) {
    InputQueue queue;
    VirtualInput input;
    // Frame 1 has no commands and frames 2 to 6 have at least one each, so every feed below has a
    // known result.
    InputScriptPlayer player(parseOk("2 tap 5 6\n"
                                     "2 stick 1 0\n"
                                     "3 down 1 7 8\n"
                                     "4 move 1 9 8\n"
                                     "4 key pause\n"
                                     "5 up 1 9 8\n"
                                     "5 shot a\n"
                                     "5 shot b\n"
                                     "6 quit\n"),
                             queue, input);
    player.feedBefore(1);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(input.stick, Vec2::ZERO);

    player.feedBefore(2);
    auto events = queue.takeAll();
    // One tap becomes two queue entries, Began and Ended, both fed before the same frame.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[1].phase, TouchPhase::Ended);
    EXPECT_EQ(events[1].touches.at(0).position, Vec2(5, 6));
    EXPECT_EQ(input.stick, Vec2(1, 0));

    // Frame 3 was skipped (stopped frames): its commands still arrive, before frame 4's.
    player.feedBefore(4);
    events = queue.takeAll();
    // One entry from frame 3 and one from frame 4, in script order. takeAll() emptied the queue
    // after frame 2, so the tap does not show up again.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].touches.at(0).id, 1);
    EXPECT_EQ(events[1].phase, TouchPhase::Moved);
    EXPECT_EQ(events[1].touches.at(0).position, Vec2(9, 8));
    EXPECT_TRUE(input.pausePressed);
    EXPECT_FALSE(input.tapPressed);
    EXPECT_EQ(input.stick, Vec2(1, 0));  // held until changed

    // Shots are matched to the exact frame and keep their script order. Nothing has been fed for
    // frame 5 or 6 here, so the answers depend on the number passed in and not on how far feeding
    // has come.
    EXPECT_EQ(player.shotsAfter(4), std::vector<std::string>{});
    EXPECT_EQ(player.shotsAfter(5), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(player.quitsAfter(5));
    EXPECT_TRUE(player.quitsAfter(6));
    EXPECT_EQ(player.lastFrame(), 6);
}

TEST(InputScriptPlayer, ShotPathIsNameDotPngInTheFolder) {
    EXPECT_EQ(scriptShotPath("demo", "title"), "demo/title.png");
}
