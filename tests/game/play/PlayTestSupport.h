#pragma once

// A headless engine pointed at the built content with the shared atlases loaded, an
// in-memory store, recording sound and a fake host. A sprite frame that is asked for and
// missing fails the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Geometry.h"
#include "engine/platform/headless/TestHarness.h"
#include "game/play/GameScene.h"
#include "host/fake/FakeHost.h"

namespace play_test {

class PlayFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A play scene for the stage, on screen, its tap-to-start overlay shown.
    GameScene* startScene(int stage, bool showHelp = true);
    // The first lift: the overlay goes and, unless the chance time is offered, play starts.
    // One more frame lets the opening end, so the world runs.
    void tapToStart();
    // startScene and tapToStart.
    GameScene* playStage(int stage);
    // Taps a menu item at its centre on screen.
    void tapItem(eng::Node* item);
    // Effects started from the file since the last clear.
    int effectsPlayed(const std::string& file) const;

    eng::TestHarness harness;
    host::FakeHost fakeHost;
    eng::RecordingAudioBackend* recorder = nullptr;
    // Somewhere on screen clear of the joystick, the item button and every menu.
    static constexpr eng::Vec2 kOpenSpot{160.0f, 300.0f};

  private:
    std::string oldRoot_;
    std::vector<std::string> oldPaths_;
};

}  // namespace play_test
