#pragma once

// The temporary first scene until the game's own application object exists: a dark screen
// with a few turning coloured sprites and one that follows the finger and the stick, so that
// a window and a headless run visibly work through the director and the scene graph.

#include "engine/platform/Application.h"

namespace game {

class PlaceholderFirstScene : public eng::Application {
  public:
    explicit PlaceholderFirstScene(int stage) : stage_(stage) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    int stage_;
};

}  // namespace game
