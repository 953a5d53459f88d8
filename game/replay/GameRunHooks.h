#pragma once

// What the game adds to the run loop's frames for its own options: the autopilot feeding
// input, the recorder writing it down, the state hash printed every N frames, and the
// harmless player of a replayed safe run.

#include <memory>
#include <string>

#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/InputRecorder.h"
#include "engine/platform/sdl/RunLoop.h"
#include "game/app/GameOptions.h"

namespace autopilot {
class Autopilot;
class GameRun;
}  // namespace autopilot

class GameRunHooks {
  public:
    GameRunHooks(const game_options::GameOptions& options, const eng::sdl::Options& run);
    ~GameRunHooks();

    // Opens the recording; false with `error` set when it cannot be written.
    bool start(std::string& error);
    eng::sdl::FrameHooks hooks();
    // The run has ended: closes the recording. 1 when the autopilot cleared no attempt (the
    // stage is not proven) or the whole-game run fell short of the ending, else 0.
    int finish();

  private:
    void beforeFrame(int frame);
    bool afterFrame(int frame);

    game_options::GameOptions options_;
    eng::sdl::Options run_;
    std::unique_ptr<autopilot::Autopilot> autopilot_;
    std::unique_ptr<autopilot::GameRun> gameRun_;
    eng::sdl::InputRecorder recorder_;
    int lastFrame_ = 0;
};
