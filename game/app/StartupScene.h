#pragma once

// The first screen until the title screen exists: the game's name on a dark background.

namespace eng {
class Scene;
}

class StartupScene {
  public:
    static eng::Scene* scene();

    static constexpr const char* kGameName = "Midnight Ward";
    // The name's sprite, a child of the background layer.
    static constexpr int kNameTag = 1;
    static constexpr int kBackgroundTag = 1;
};
