#pragma once

// The game binary's command line. Parsing is pure (no SDL) so every flag is unit-tested.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

enum class WindowMode { Remembered, Windowed, Fullscreen };

struct Options {
    std::string windowTitle = "Midnight Ward";  // set by the game, not by a flag
    int stage = 0;                              // 0: start on the title screen
    WindowMode windowMode = WindowMode::Remembered;
    float scale = 0.0f;  // window size relative to 640 x 960; 0 fits the screen
    bool integerScale = false;
    bool vsync = true;
    bool mute = false;
    std::string dataDir;  // resource root; empty keeps the default
    // A file (relative to the resource root) every real resource folder holds; set by the
    // game, not by a flag. Empty: any existing folder will do.
    std::string requiredContent;

    bool headless = false;
    int frames = 0;  // stop after this many frames; 0 runs until quit (headless: 600)
    std::string screenshotFile;
    int screenshotEvery = 0;  // with screenshotDir: a picture every K frames
    std::string screenshotDir;
    std::optional<std::uint32_t> seed;
    std::string scriptFile;          // scripted input (InputScript.h); headless runs end with it
    std::string shotsDir = "shots";  // where the script's `shot` pictures go
    // Draw the first frame even headless and say on stdout when it has been presented: start-up
    // timing tools wait for that line.
    bool reportFirstFrame = false;
    // Set by the program, not by a flag: a window steps 1/60 s like a headless run (replays
    // and recordings need every frame to be the same length).
    bool fixedStep = false;
};

inline constexpr int kDefaultHeadlessFrames = 600;
inline constexpr int kLastStage = 30;

struct ParseResult {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    Options options;
    std::string error;  // for Fail: one line naming the flag and what was wrong
};

// `args` excludes the program name.
ParseResult parseCommandLine(const std::vector<std::string>& args);
ParseResult parseCommandLine(int argc, const char* const* argv);

std::string helpText(const std::string& programName);

// Exit code for a bad command line.
inline constexpr int kUsageExitCode = 2;

}  // namespace eng::sdl
