#pragma once

// A headless engine pointed at the built content, with the stage atlases loaded, for tests
// that build worlds from real maps.

#include <string>
#include <vector>

#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "game/world/GameWorldNode.h"

namespace world_test {

class ContentEnvironment {
  public:
    ContentEnvironment();
    ~ContentEnvironment();
    ContentEnvironment(const ContentEnvironment&) = delete;
    ContentEnvironment& operator=(const ContentEnvironment&) = delete;

    eng::TestHarness& harness() { return harness_; }

  private:
    eng::TestHarness harness_;
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

// Puts the world into a fresh running scene (one frame), so that it is entered.
eng::Scene* runWorldInScene(eng::TestHarness& harness, GameWorldNode* world);

}  // namespace world_test
