// The game layer's item button, heads-up icons, zoom and scare sound.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/play/GameLayer.h"
#include "game/world/GameWorldNode.h"

namespace {

using play_test::PlayFixture;

// The tests change the player's items or call the game layer's event methods directly, then look
// at the button colour, the icon frames, the container scale or the sounds played. The icons
// belong to the scene and the button to the game layer, so both are reached from the scene that
// the fixture starts.
class GameLayerTest : public PlayFixture {
  protected:
    // Compares with the frame the cache holds under that name; a null sprite counts as not showing
    // it.
    static bool showsFrame(eng::Sprite* sprite, const char* name) {
        return sprite && sprite->isFrameDisplayed(
                             eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    }
};

TEST_F(GameLayerTest, TheItemButtonUsesAnItemAndStaysGrayOnceNoneIsLeft) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    // The item is given before the starting tap, so play begins with a usable, white button.
    game->getPlayer()->getItemPower()->setCurrentQuantity(1);
    tapToStart();
    eng::Sprite* button = game->getButtonItem();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getColor(), eng::Color3B::WHITE);

    // Just outside the button's reach nothing is used.
    harness.tap(button->getPosition() + eng::Vec2(61.0f, 0.0f), 1);
    EXPECT_EQ(game->getPlayer()->getItemPower()->getCurrentQuantity(), 1);

    // The item is used when the finger goes down, not when it lifts: colour, quantity and icon are
    // checked while the finger is still on the button.
    harness.touchBegan(1, button->getPosition() + eng::Vec2(10.0f, 10.0f));
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);
    EXPECT_EQ(game->getPlayer()->getItemPower()->getCurrentQuantity(), 0);
    EXPECT_TRUE(showsFrame(scene->getItemCountSprite(), "main_frame_item_0.png"));
    harness.touchEnded(1, button->getPosition() + eng::Vec2(10.0f, 10.0f));
    // Lifting must not turn the button white again, because the quantity is now 0.
    EXPECT_EQ(button->getColor(), eng::Color3B::GRAY);
}

TEST_F(GameLayerTest, TheButtonStartsGrayWithoutItemsAndTheIconsFollowThePlayer) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    EXPECT_EQ(game->getButtonItem()->getColor(), eng::Color3B::GRAY);
    EXPECT_TRUE(showsFrame(scene->getItemCountSprite(), "main_frame_item_0.png"));

    PlayerSprite* player = game->getPlayer();
    player->getItemPower()->setCurrentQuantity(2);
    // Setting the quantity alone is not what the game does on a pickup; this call is the event
    // that refreshes the icon and plays the sound.
    game->playerDidCollectItemPower();
    EXPECT_TRUE(showsFrame(scene->getItemCountSprite(), "main_frame_item_2.png"));
    EXPECT_EQ(effectsPlayed("SE_GetItem.mp3"), 1);

    // The key icon shows whether the door's need is met. With no key in hand, a stage that
    // requires one shows key_1, while a stage that requires none shows key_2 from the start.
    const bool keysNeeded = game->getGameWorld()->getKeyRequire() >= 1;
    EXPECT_TRUE(showsFrame(scene->getKeyCountSprite(),
                           keysNeeded ? "main_frame_key_1.png" : "main_frame_key_2.png"));
    player->getItemKey()->setCurrentQuantity(player->getItemKey()->getMaxQuantity());
    game->playerDidCollectItemKey();
    // Stage 1 needs at most the one key the player can carry.
    ASSERT_LE(game->getGameWorld()->getKeyRequire(), player->getItemKey()->getMaxQuantity());
    EXPECT_TRUE(showsFrame(scene->getKeyCountSprite(), "main_frame_key_2.png"));
}

// Scaling the container alone would shift the player on screen, so the world point is measured
// before and during the zoom. Triple size with the same point within 0.01 means that the shift is
// made up for.
TEST_F(GameLayerTest, TheStrikeZoomKeepsThePlayerWhereHeIsOnScreen) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    GameWorldNode* world = game->getGameWorld();
    PlayerSprite* player = game->getPlayer();
    const eng::Vec2 before = world->convertToWorldSpace(player->getPosition());

    game->playerWillBeginHitEnemyAttack();
    harness.advanceSeconds(0.55f);
    EXPECT_NEAR(game->getGameContainer()->getScale(), 3.0f, 1e-3f);
    const eng::Vec2 zoomed = world->convertToWorldSpace(player->getPosition());
    EXPECT_NEAR(zoomed.x, before.x, 0.01f);
    EXPECT_NEAR(zoomed.y, before.y, 0.01f);
    // By 1.55 s after the strike began, the zoom has to have returned to normal size by itself.
    harness.advanceSeconds(1.0f);
    EXPECT_NEAR(game->getGameContainer()->getScale(), 1.0f, 1e-3f);
}

// Either of two sounds may be picked, so their counts are added. The checks fall at 19.5 s, 20.5 s
// and 40.5 s, on both sides of the first twenty-second mark and after the second, giving 0, 1 and
// 2.
TEST_F(GameLayerTest, AScareSoundPlaysEveryTwentySecondsOfPlay) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    harness.advanceSeconds(19.5f);
    EXPECT_EQ(effectsPlayed("SE_Ghost.mp3") + effectsPlayed("SE_Scream.mp3"), 0);
    harness.advanceSeconds(1.0f);
    EXPECT_EQ(effectsPlayed("SE_Ghost.mp3") + effectsPlayed("SE_Scream.mp3"), 1);
    harness.advanceSeconds(20.0f);
    EXPECT_EQ(effectsPlayed("SE_Ghost.mp3") + effectsPlayed("SE_Scream.mp3"), 2);
}

}  // namespace
