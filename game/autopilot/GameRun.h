#pragma once

// The autopilot playing the whole game from a fresh save: it taps start on the title, picks
// each stage on the stage select (flipping pages as a player does), starts it from the loading
// overlay, hands the play to an Autopilot, goes back to the stage select from the result
// screen, and after the last stage taps through the all-clear ending to its result screen. A
// stage button that is still locked when its turn comes ends the run as a failure. Prints one
// JSON line per stage (the Autopilot's) and one for the whole run.

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class InputQueue;
class Node;
class Scene;
struct VirtualInput;
}  // namespace eng
class SelectStageLayer;

namespace autopilot {

class Autopilot;

struct GameRunOptions {
    int firstStage = 1;
    int lastStage = 30;
    float timeLimit = 300.0f;  // game seconds of play per stage
};

class GameRun {
  public:
    GameRun(GameRunOptions options, eng::InputQueue& queue, eng::VirtualInput& input);
    ~GameRun();

    // Before frame `frame` runs: looks at the screen on view and feeds this frame's input.
    void beforeFrame(int frame);
    bool isDone() const { return done_; }
    // True once the ending's result screen came after every stage was cleared.
    bool reachedEnding() const { return reachedEnding_; }

  private:
    void onSelect(SelectStageLayer& select);
    void tapNode(const eng::Node& node);
    void finish(const std::string& failure);

    GameRunOptions options_;
    eng::InputQueue& queue_;
    eng::VirtualInput& input_;
    std::unique_ptr<Autopilot> stageRun_;
    int stage_;
    int cleared_ = 0;
    int frames_ = 0;
    int idleFrames_ = 0;
    int tapCooldown_ = 0;
    bool sawEnding_ = false;
    bool reachedEnding_ = false;
    bool done_ = false;
};

}  // namespace autopilot
