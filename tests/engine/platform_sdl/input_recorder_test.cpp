/*
 * Records touches, stick and pause key over a few frames, then parses the written script and
 * compares it command by command with the input. capture() is called once per frame with the live
 * queue and input state, and finish() closes the recording.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/sdl/InputRecorder.h"
#include "engine/platform/sdl/InputScript.h"

using eng::sdl::InputRecorder;
using eng::sdl::ScriptCommand;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InputRecorder, WritesAScriptThatPlaysBackTheSameInput) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "input_recorder_test.script").string();
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(path, "first line\nsecond line"));
    eng::InputQueue queue;
    eng::VirtualInput input;

    queue.push(eng::TouchPhase::Began, 0, {160.0f, 240.0f});
    queue.push(eng::TouchPhase::Ended, 0, {160.0f, 240.0f});
    recorder.capture(2, queue, input);
    // Empties the queue as a game would between frames, so capture(3) sees the stick alone.
    queue.takeAll();
    // Nine significant digits are what a float needs to survive the trip through text unchanged.
    input.stick = {0.466974467f, -1.0f};
    recorder.capture(3, queue, input);
    recorder.capture(4, queue, input);  // unchanged: nothing written
    input.pausePressed = true;
    queue.push(eng::TouchPhase::Began, 1, {10.25f, 20.5f});
    recorder.capture(9, queue, input);
    queue.takeAll();
    // Letting go of pause adds no command, while the stick's return to zero does. The cancelled
    // touch comes back as a plain Up.
    input.pausePressed = false;
    queue.push(eng::TouchPhase::Moved, 1, {11.0f, 21.0f});
    queue.push(eng::TouchPhase::Cancelled, 1, {11.0f, 21.0f});
    input.stick = {};
    recorder.capture(10, queue, input);
    // Becomes the Quit command at frame 12.
    recorder.finish(12);

    const std::string text = slurp(path);
    // rfind() from position 0 tests for a prefix: each header line is written as a comment.
    EXPECT_EQ(text.rfind("# first line\n# second line\n", 0), 0u) << text;
    const eng::sdl::InputScriptParse parsed = eng::sdl::parseInputScript(text, "recorded");
    ASSERT_TRUE(parsed.script) << parsed.error << "\n" << text;
    using K = ScriptCommand::Kind;
    const std::vector<std::pair<int, K>> expected = {{2, K::Down}, {2, K::Up},       {3, K::Stick},
                                                     {9, K::Down}, {9, K::KeyPause}, {10, K::Move},
                                                     {10, K::Up},  {10, K::Stick},   {12, K::Quit}};
    // Must stop on a mismatch, because the loop indexes commands by the expected count.
    ASSERT_EQ(parsed.script->commands.size(), expected.size()) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parsed.script->commands[i].frame, expected[i].first) << i;
        EXPECT_EQ(parsed.script->commands[i].kind, expected[i].second) << i;
    }
    // Numbers come back exactly.
    EXPECT_EQ(parsed.script->commands[2].value.x, 0.466974467f);
    EXPECT_EQ(parsed.script->commands[3].value.x, 10.25f);
    std::filesystem::remove(path);
}

TEST(InputRecorder, ARecorderThatCannotOpenItsFileSaysSo) {
    InputRecorder recorder;
    EXPECT_FALSE(recorder.open("/nonexistent-folder/x.script", ""));
    EXPECT_FALSE(recorder.isOpen());
}

}  // namespace
