#pragma once

// The autopilot mode of the game: plays attempts at one stage by itself, through the same
// inputs a player has (taps and the stick), and prints one JSON line per attempt. It starts
// each attempt with the tap that a player gives the tap-to-start screen, closes the
// chance-time offer, hands the play to a StageDriver and watches for the clear, a death, a
// give-up or the time limit.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "game/autopilot/AttemptReport.h"

namespace eng {
class InputQueue;
struct VirtualInput;
}  // namespace eng
class GameScene;

namespace autopilot {

class StageDriver;

struct AutopilotOptions {
    int stage = 1;
    bool safe = true;  // nothing can harm the player
    int attempts = 1;
    float timeLimit = 300.0f;  // game seconds of play per attempt
};

class Autopilot {
  public:
    Autopilot(AutopilotOptions options, eng::InputQueue& queue, eng::VirtualInput& input);
    ~Autopilot();

    // Before frame `frame` runs: looks at the game and feeds this frame's input.
    void beforeFrame(int frame);
    // True once every attempt has ended.
    bool isDone() const { return done_; }
    // How many of the attempts cleared the stage.
    int getClears() const { return clears_; }

  private:
    void tap(eng::Vec2 point);
    void play(GameScene& scene);
    void endAttempt(GameScene* scene, const std::string& gaveUp);
    void startNextAttempt();

    AutopilotOptions options_;
    eng::InputQueue& queue_;
    eng::VirtualInput& input_;
    std::unique_ptr<StageDriver> driver_;
    GameScene* scene_ = nullptr;  // the attempt's scene, compared only, never read once gone
    AttemptReport report_;
    int attempt_ = 0;
    int waitFrames_ = 0;
    int tapCooldown_ = 0;
    int clears_ = 0;
    bool done_ = false;
};

}  // namespace autopilot
