#include <cstdio>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/sdl/CommandLine.h"
#include "engine/platform/sdl/DirectorFrameClient.h"
#include "engine/resources/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/SceneSwitching.h"
#include "game/play/GameScene.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/TitleLayer.h"
#include "host/bridge/NativeInterface.h"
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    using eng::sdl::ParseResult;
    const ParseResult parsed = eng::sdl::parseCommandLine(argc, argv);
    switch (parsed.action) {
        case ParseResult::Action::ShowHelp:
            std::fputs(eng::sdl::helpText("midnight-ward").c_str(), stdout);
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
    options.windowTitle = "Tavoro Game";
    // A phone build installs its JNI host when the library is loaded, before main runs; the
    // desktop host stands in only where none is. Its leader board is saved beside the settings.
    std::optional<host::DesktopHost> desktop;
    if (!host::getInstalledHost()) {
        desktop.emplace(eng::FileUtils::getWritablePath(eng::KeyValueStore::kOrganisation,
                                                        eng::KeyValueStore::kApplication),
                        host::DesktopHostSettings::fromEnvironment());
        host::installHost(&*desktop);
    }
    AppDelegate app(options.stage);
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
    const int code = eng::sdl::run(app, options);
    if (desktop)
        host::installHost(nullptr);
    return code;
}
