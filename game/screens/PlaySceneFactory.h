#pragma once

// The stage select starts a stage attempt through this hook, so the front end does not depend
// on the play scene: the play scene registers its factory at start-up; tests and demos
// register a stand-in.

#include <functional>

#include "game/screens/GameMode.h"

namespace eng {
class Scene;
}

class PlaySceneFactory {
  public:
    using Factory = std::function<eng::Scene*(GameMode mode, int stage, bool showHelp)>;

    // An empty factory unregisters.
    static void setFactory(Factory factory);
    static bool hasFactory();
    // The new play scene, or null when no factory is registered or it fails.
    static eng::Scene* create(GameMode mode, int stage, bool showHelp);
};
