#pragma once

// The game's own command-line options, taken out of the arguments before the platform reads
// the rest: the autopilot, the world's state hash and the input recorder.

#include <string>
#include <vector>

namespace game_options {

enum class Autopilot { Off, Safe, Real };

struct GameOptions {
    Autopilot autopilot = Autopilot::Off;
    int attempts = 1;          // autopilot attempts at the stage
    float timeLimit = 300.0f;  // game seconds the autopilot spends on one attempt
    int stateHashEvery = 0;    // print the world's hash every N frames; 0: never
    std::string recordFile;    // write the run's input here as an input script
    bool harmless = false;     // nothing can harm the player (what safe mode sets)
    bool wholeGame = false;    // the autopilot plays every stage from the title to the ending
};

struct Split {
    GameOptions options;
    std::vector<std::string> rest;  // the arguments for the platform, in order
    std::string error;              // one line naming the option; empty when all is well
};

// `args` excludes the program name.
Split splitGameOptions(const std::vector<std::string>& args);

// The help text's section for these options.
std::string helpText();

}  // namespace game_options
