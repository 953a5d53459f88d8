/*
 * Keeps one process-wide callable that builds the play scene; create runs it, or logs and returns
 * null while none is registered.
 */
#include "game/screens/PlaySceneFactory.h"

#include <utility>

#include "engine/base/Log.h"

namespace {
PlaySceneFactory::Factory& registered() {
    // Built on first use, so registration works even during another file's static initialisation.
    static PlaySceneFactory::Factory factory;
    return factory;
}
}  // namespace

void PlaySceneFactory::setFactory(Factory factory) {
    registered() = std::move(factory);
}

bool PlaySceneFactory::hasFactory() {
    return static_cast<bool>(registered());
}

eng::Scene* PlaySceneFactory::create(GameMode mode, int stage, bool showHelp) {
    if (!registered()) {
        ENG_LOG_INFO("screens", "no play scene registered for stage %d", stage);
        return nullptr;
    }
    return registered()(mode, stage, showHelp);
}
