// Enter/Space and Esc/P reach the play scene through the platform's virtual input.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "game/play/GameScene.h"
#include "game/screens/PauseLayer.h"
#include "tests/game/play/PlayTestSupport.h"

namespace {

using play_test::PlayFixture;

class KeyboardTest : public PlayFixture {
  protected:
    // The platform sets a key for exactly one frame; the director clears it after the frame.
    void pressForOneFrame(bool eng::VirtualInput::*key) {
        eng::VirtualInput::shared().*key = true;
        harness.advanceFrames(1);
    }
    int pauseOverlays(GameScene* scene) const {
        int overlays = 0;
        for (eng::Node* child : scene->getChildren())
            overlays += dynamic_cast<PauseLayer*>(child) ? 1 : 0;
        return overlays;
    }
};

TEST_F(KeyboardTest, TapKeyStartsTheAttemptAndPauseKeyTogglesThePause) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    pressForOneFrame(&eng::VirtualInput::pausePressed);
    EXPECT_EQ(pauseOverlays(scene), 0) << "no pause before the attempt starts";

    pressForOneFrame(&eng::VirtualInput::tapPressed);
    harness.advanceFrames(2);
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_FALSE(eng::VirtualInput::shared().tapPressed) << "the flag lasts one frame";

    pressForOneFrame(&eng::VirtualInput::pausePressed);
    EXPECT_EQ(pauseOverlays(scene), 1);
    EXPECT_TRUE(eng::Director::getInstance().isPaused());
    // The same key resumes, and once more pauses again with a single overlay.
    pressForOneFrame(&eng::VirtualInput::pausePressed);
    EXPECT_EQ(pauseOverlays(scene), 0);
    EXPECT_FALSE(eng::Director::getInstance().isPaused());
    pressForOneFrame(&eng::VirtualInput::pausePressed);
    EXPECT_EQ(pauseOverlays(scene), 1);
    EXPECT_TRUE(eng::Director::getInstance().isPaused());
}

TEST_F(KeyboardTest, TapKeyDuringPlayDoesNothing) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    harness.advanceFrames(2);
    ASSERT_TRUE(scene->getIsGameStart());
    pressForOneFrame(&eng::VirtualInput::tapPressed);
    EXPECT_EQ(pauseOverlays(scene), 0);
    EXPECT_FALSE(scene->getIsGameOver());
}

}  // namespace
