#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/DirectorFrameClient.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameOptions.h"
#include "game/app/SceneSwitching.h"
#include "game/play/GameScene.h"
#include "game/replay/GameRunHooks.h"
#include "game/screens/HostOverlays.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/TitleLayer.h"
#include "game/world/GameWorldNode.h"
#include "host/bridge/NativeInterface.h"
#include "host/desktop/DesktopHost.h"

namespace {

// Runs that must repeat exactly step 1/60 s and get their chase paths on the world's clock;
// only a window played by hand keeps real time and the path worker thread.
void applyReplayRules(const game_options::GameOptions& game, eng::sdl::Options& options) {
    const bool autopilot = game.autopilot != game_options::Autopilot::Off || game.wholeGame;
    options.fixedStep = autopilot || !game.recordFile.empty();
    if (options.headless || options.fixedStep || !options.scriptFile.empty())
        GameWorldNode::setPathTiming(GameWorldNode::PathTiming::GameClock);
#ifdef __EMSCRIPTEN__
    // A web page has one thread: the paths are served between frames there too.
    GameWorldNode::setPathTiming(GameWorldNode::PathTiming::GameClock);
#endif
    // A headless autopilot run lasts as long as its attempts, not the default 600 frames.
    if (autopilot && options.headless && options.frames == 0)
        options.frames = (game.wholeGame ? 30 : game.attempts) *
                         static_cast<int>((game.timeLimit + 30.0f) * 60.0f);
}

}  // namespace

int main(int argc, char** argv) {
    using eng::sdl::ParseResult;
    // The game's own options first; the platform reads the rest.
    const game_options::Split game =
        game_options::splitGameOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!game.error.empty()) {
        std::fprintf(stderr, "midnight-ward: %s (try --help)\n", game.error.c_str());
        return eng::sdl::kUsageExitCode;
    }
    const ParseResult parsed = eng::sdl::parseCommandLine(game.rest);
    switch (parsed.action) {
        case ParseResult::Action::ShowHelp:
            std::fputs(eng::sdl::helpText("midnight-ward").c_str(), stdout);
            std::fputs(("\n" + game_options::helpText()).c_str(), stdout);
            return 0;
        case ParseResult::Action::ShowVersion:
            std::printf("midnight-ward %s\n", MW_VERSION);
            return 0;
        case ParseResult::Action::Fail:
            std::fprintf(stderr, "midnight-ward: %s (try --help)\n", parsed.error.c_str());
            return eng::sdl::kUsageExitCode;
        case ParseResult::Action::Run:
            break;
    }
    eng::sdl::Options options = parsed.options;
    options.windowTitle = "Midnight Ward";
    // The atlas every screen draws from: a folder without it holds no game.
    options.requiredContent = "images/main_gameimage_1.plist";
    applyReplayRules(game.options, options);
    GameRunHooks runHooks(game.options, options);
    // A phone build installs its JNI host when the library is loaded, before main runs; the
    // desktop host stands in only where none is. Its leader board is saved beside the settings.
    std::optional<host::DesktopHost> desktop;
    if (!host::getInstalledHost()) {
        desktop.emplace(eng::FileUtils::getWritablePath(eng::KeyValueStore::kOrganisation,
                                                        eng::KeyValueStore::kApplication),
                        host::DesktopHostSettings::fromEnvironment());
        host::installHost(&*desktop);
    }
    // The desktop host has no leader board screen or share sheet: the game shows its own.
    HostOverlays::install();
    AppDelegate app(options.stage);
    // The title draws from its atlas in its first frame.
    if (options.stage <= 0)
        app.setFirstScenePictures({TitleLayer::kAtlasTexture});
    GameScene::registerAsPlaySceneFactory();
    // Stages whose maps are not there yet lead back to the stage select.
    SceneSwitching::setFallbackSceneFactory([] { return SelectStageLayer::scene(); });
    app.setFirstSceneFactory([](int stage) -> eng::Scene* {
        if (stage > 0) {
            if (eng::Scene* play = GameScene::sceneWithGameMode(GameModeNormal, stage, true))
                return play;
            ENG_LOG_ERROR("app", "stage %d cannot be played here; opening the title", stage);
        }
        return TitleLayer::scene();
    });
    std::string hookError;
    if (!runHooks.start(hookError)) {
        std::fprintf(stderr, "midnight-ward: %s\n", hookError.c_str());
        if (desktop)
            host::installHost(nullptr);
        return 1;
    }
    const int code = eng::sdl::run(app, options, runHooks.hooks());
    const int proven = runHooks.finish();
    if (desktop)
        host::installHost(nullptr);
    return code != 0 ? code : proven;
}
