// Enter/Space and Esc/P reach the play scene through the platform's virtual input.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "engine/scene/Sprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/play/GameScene.h"
#include "game/screens/PauseLayer.h"
#include "game/world/GameWorldNode.h"
#include "tests/game/play/PlayTestSupport.h"

namespace {

using play_test::PlayFixture;

// Drives the play scene by setting flags in the shared virtual input, with no touch for the keys
// themselves, and judges pausing by the overlays it finds in the scene.
class KeyboardTest : public PlayFixture {
  protected:
    // The platform sets a key for exactly one frame; the director clears it after the frame.
    void pressForOneFrame(bool eng::VirtualInput::*key) {
        // The key is passed as a pointer to a member of VirtualInput, so one helper serves the
        // tap, pause and light keys.
        eng::VirtualInput::shared().*key = true;
        harness.advanceFrames(1);
    }
    // Counts the overlays instead of looking for one, so a second overlay stacked on the first
    // would show up as 2.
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
    // The scene is still at the tap-to-start overlay here, where the pause key has to be ignored.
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
    // The key that starts an attempt is pressed again after the start: it must neither pause the
    // game nor end it.
    pressForOneFrame(&eng::VirtualInput::tapPressed);
    EXPECT_EQ(pauseOverlays(scene), 0);
    EXPECT_FALSE(scene->getIsGameOver());
}

TEST_F(KeyboardTest, TheLightButtonLightsUpAtAPickupAndTheLightKeyUsesIt) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    harness.advanceFrames(2);
    GameLayer* layer = scene->getGameLayer();
    eng::Sprite* button = layer->getButtonItem();
    GameWorldNode* world = layer->getGameWorld();
    ASSERT_TRUE(button && world);
    // The precondition for the grey button: with nothing to use, the light is not on offer.
    ASSERT_FALSE(world->canUseItem());
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);

    // A battery picked up while walking by keys: no finger is lifted anywhere.
    world->getPlayerSprite()->getItemPower()->setCurrentQuantity(1);
    // The button takes its colour from the item's state during a frame, so the new quantity needs
    // one frame to show.
    harness.advanceFrames(1);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);

    // One press spends the single charge, taking the quantity from 1 to 0, and moves the mask off
    // its default range.
    pressForOneFrame(&eng::VirtualInput::lightPressed);
    EXPECT_FALSE(world->getMaskSprite()->getIsDefaultRange()) << "the light is on";
    EXPECT_EQ(world->getPlayerSprite()->getItemPower()->getCurrentQuantity(), 0);
    // One more frame lets the button see the empty quantity and turn grey again.
    harness.advanceFrames(1);
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);
}

}  // namespace
