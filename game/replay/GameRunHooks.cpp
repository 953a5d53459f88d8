/*
 * Connects a run's options to the frame loop. start opens the recording and creates the chosen
 * drivers, hooks then installs only the callbacks these need, and finish closes the recording and
 * gives the exit status. The order is fixed, because hooks looks at what start has set up. The
 * drivers and the recorder share the director's input queue and the shared virtual input.
 */
#include "game/replay/GameRunHooks.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "game/actors/PlayerSprite.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/GameRun.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/replay/StateHash.h"
#include "game/world/GameWorldNode.h"

namespace {

// Called before every frame, since a new scene brings a new player. Any link of the chain may be
// missing, for instance while another kind of scene runs, and the frame is then skipped.
void makeRunningPlayerHarmless() {
    auto* scene = dynamic_cast<GameScene*>(eng::Director::getInstance().getRunningScene());
    GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    GameWorldNode* world = layer ? layer->getGameWorld() : nullptr;
    if (world && world->getPlayerSprite())
        world->getPlayerSprite()->setIsHarmless(true);
}

// Lists only the options that were set: stage 7, seed 42 and harmless give "--script FILE --stage
// 7 --seed 42 --harmless". The seed is tested for presence, so a seed of 0 is written, while a
// stage of 0 is not.
std::string recordingHeader(const game_options::GameOptions& o, const eng::sdl::Options& run) {
    std::string replay = "--script FILE";
    if (run.stage > 0)
        replay += " --stage " + std::to_string(run.stage);
    if (run.seed)
        replay += " --seed " + std::to_string(*run.seed);
    if (o.harmless)
        replay += " --harmless";
    return "Input recorded by midnight-ward, one frame = 1/60 s.\nReplay: midnight-ward " + replay;
}

}  // namespace

GameRunHooks::GameRunHooks(const game_options::GameOptions& options, const eng::sdl::Options& run)
    : options_(options), run_(run) {}

GameRunHooks::~GameRunHooks() = default;

bool GameRunHooks::start(std::string& error) {
    // The recording comes first, so a file that cannot be opened ends the start before any driver
    // exists.
    if (!options_.recordFile.empty() &&
        !recorder_.open(options_.recordFile, recordingHeader(options_, run_))) {
        error = "--record: cannot write " + options_.recordFile;
        return false;
    }
    if (options_.autopilot != game_options::Autopilot::Off) {
        autopilot::AutopilotOptions a;
        a.stage = run_.stage;
        a.safe = options_.autopilot == game_options::Autopilot::Safe;
        a.attempts = options_.attempts;
        a.timeLimit = options_.timeLimit;
        autopilot_ = std::make_unique<autopilot::Autopilot>(
            a, eng::Director::getInstance().getInputQueue(), eng::VirtualInput::shared());
    }
    if (options_.wholeGame) {
        autopilot::GameRunOptions g;
        g.timeLimit = options_.timeLimit;
        gameRun_ = std::make_unique<autopilot::GameRun>(
            g, eng::Director::getInstance().getInputQueue(), eng::VirtualInput::shared());
    }
    return true;
}

// Call after start; before it no driver or open recorder would be seen. The callbacks capture
// this, so the object must outlive them.
eng::sdl::FrameHooks GameRunHooks::hooks() {
    eng::sdl::FrameHooks hooks;
    // A run without these options keeps the run loop's own ends and pictures.
    if (options_.harmless || autopilot_ || gameRun_ || recorder_.isOpen())
        hooks.beforeFrame = [this](int frame) { beforeFrame(frame); };
    // Harmless mode alone needs no work after a frame, and state hashes alone need none before it.
    if (autopilot_ || gameRun_ || recorder_.isOpen() || options_.stateHashEvery > 0)
        hooks.afterFrame = [this](int frame) { return afterFrame(frame); };
    return hooks;
}

void GameRunHooks::beforeFrame(int frame) {
    if (options_.harmless)
        makeRunningPlayerHarmless();
    if (autopilot_)
        autopilot_->beforeFrame(frame);
    if (gameRun_)
        gameRun_->beforeFrame(frame);
    // Captured after both drivers have acted, so the input they produce for this frame is in the
    // recording.
    if (recorder_.isOpen())
        recorder_.capture(frame, eng::Director::getInstance().getInputQueue(),
                          eng::VirtualInput::shared());
}

bool GameRunHooks::afterFrame(int frame) {
    lastFrame_ = frame;
    // The test for more than zero guards the remainder. A value of 60 prints at frames 60, 120 and
    // so on.
    if (options_.stateHashEvery > 0 && frame % options_.stateHashEvery == 0) {
        std::printf("%s\n", state_hash::formatLine(frame, state_hash::hashRunningGame()).c_str());
        std::fflush(stdout);
    }
    // True as soon as either driver is done; without a driver the answer is always false.
    return (autopilot_ && autopilot_->isDone()) || (gameRun_ && gameRun_->isDone());
}

// Returns 1 when the autopilot cleared nothing or the whole-game run missed the ending, otherwise
// 0. The recorder is finished first, so a failed run's recording is completed too.
int GameRunHooks::finish() {
    recorder_.finish(lastFrame_);
    if (autopilot_ && autopilot_->getClears() == 0)
        return 1;
    if (gameRun_ && !gameRun_->reachedEnding())
        return 1;
    return 0;
}
