// Thunder (periodic and one-shot flashes of the thunder layer and the mask) and the power item
// widening the light.

#include <gtest/gtest.h>

#include "engine/nodes/TMXTiledMap.h"
#include "game/actors/ItemComponent.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

namespace {

// These tests run the clock in measured steps and compare three traces of a thunder: the opacity
// of the flash layer, the picture on the mask and the recorded time of the sound. Periodic thunder
// needs a map that enables it and a started world, while a one-shot flash can be asked for
// directly. The item tests use the same mask, whose range and scale grow while the light is on.
class ThunderAndItems : public world_play_test::WorldPlayStage {
  protected:
    // Times are on the test's own clock, so callers subtract their start. The record covers the
    // whole test, including worlds already removed.
    std::vector<double> thunderTimes() const {
        std::vector<double> times;
        for (const Played& p : effectsPlayed())
            if (p.file == "SE_Thunder.mp3")
                times.push_back(p.time);
        return times;
    }
};

TEST_F(ThunderAndItems, AnEnabledLayerWithoutSettingsFlashesEveryFifteenSecondsFromTheStart) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    ASSERT_TRUE(world->getThunderEnabled());
    EXPECT_FLOAT_EQ(world->getThunderDelay(), 15.0f);
    EXPECT_FLOAT_EQ(world->getThunderDuration(), 0.7f);
    eng::Node* flash = world->getThunderLayer();
    const double start = now();
    world->startWorld(nullptr);
    world->startThunder();  // a restart keeps one periodic thunder
    advance(14.9f);
    EXPECT_TRUE(thunderTimes().empty());
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FALSE(flash->isVisible()) << "a clear layer is not walked while drawing";
    advance(0.3f);  // 15.2 s: faded in
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_TRUE(flash->isVisible());
    // Light that starts at 15.0 s holds until 15.7 s, so 15.6 s is still full and 15.8 s is partly
    // faded.
    advance(0.4f);  // 15.6 s: the 0.7 s of light count from the flash's start
    EXPECT_EQ(flash->getOpacity(), 255);
    advance(0.2f);  // 15.8 s: fading out
    EXPECT_LT(flash->getOpacity(), 255);
    EXPECT_GT(flash->getOpacity(), 0);
    advance(0.2f);
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_FALSE(flash->isVisible());
    // Reaches 30.65 s in all, enough for the second thunder but not a third.
    advance(14.65f);
    const std::vector<double> times = thunderTimes();
    ASSERT_EQ(times.size(), 2u);
    // The sound trails its flash by 0.25 s: 15 + 0.25 and 30 + 0.25. The second time also shows
    // that the delay runs from flash to flash, without adding the 0.7 s of light.
    EXPECT_NEAR(times[0] - start, 15.25, 0.05);
    EXPECT_NEAR(times[1] - start, 30.25, 0.05);
}

TEST_F(ThunderAndItems, LayerSettingsReplaceTheDefaultsAndAMapWithoutThunderStaysQuiet) {
    ASSERT_NE(load("fixture_thunder.tmx"), nullptr);
    const double start = now();
    world->startWorld(nullptr);
    // With a delay of 3 s the flashes come at 3 and 6 s and the next is due at 9 s, so two sounds
    // are expected.
    advance(6.5f);
    const std::vector<double> times = thunderTimes();
    ASSERT_EQ(times.size(), 2u) << "delay 3";
    EXPECT_NEAR(times[0] - start, 3.25, 0.05);
    EXPECT_NEAR(times[1] - start, 6.25, 0.05);
    // The old world has to leave before the quiet map is timed, or its thunder could add to the
    // same record; the two sounds already there remain in the count below.
    layer->removeChild(world);

    ASSERT_NE(load("fixture_rooms.tmx"), nullptr);
    EXPECT_FALSE(world->getThunderEnabled());
    world->startWorld(nullptr);
    advance(20.0f);
    EXPECT_EQ(thunderTimes().size(), 2u) << "no new thunder";
}

TEST_F(ThunderAndItems, WithoutEnableTheLayersSettingsAreIgnoredAndNoPeriodicThunderRuns) {
    ASSERT_NE(load("fixture_thunder_off.tmx"), nullptr);
    EXPECT_FALSE(world->getThunderEnabled());
    EXPECT_FLOAT_EQ(world->getThunderDelay(), 15.0f);
    EXPECT_FLOAT_EQ(world->getThunderDuration(), 0.7f);
    EXPECT_EQ(world->getThunderLayer()->getChildrenCount(), 3u) << "two floor cells, one window";
    EXPECT_EQ(world->getTileMap()->getLayer("thunder"), nullptr);
    world->startWorld(nullptr);
    // Longer than the default delay of 15 s, so a periodic thunder would have been heard.
    advance(20.0f);
    EXPECT_TRUE(thunderTimes().empty());
}

TEST_F(ThunderAndItems, AOneShotFlashLightsTheMaskAndLayerForItsDuration) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    MaskSprite* mask = world->getMaskSprite();
    eng::SpriteFrame* dark = mask->getMaskPicture()->getSpriteFrame();
    world->processThunder(0.5f);
    EXPECT_NE(mask->getMaskPicture()->getSpriteFrame(), dark) << "thunder look at once";
    // At 0.2 s the flash is at full strength but its sound, 0.25 s behind, is still to come; the
    // next step to 0.3 s passes it.
    advance(0.2f);
    EXPECT_EQ(world->getThunderLayer()->getOpacity(), 255);
    EXPECT_EQ(played("SE_Thunder.mp3"), 0);
    advance(0.1f);
    EXPECT_EQ(played("SE_Thunder.mp3"), 1);
    advance(0.4f);  // 0.7 s: mask back after 0.65 s
    EXPECT_EQ(mask->getMaskPicture()->getSpriteFrame(), dark);
    advance(0.3f);
    EXPECT_EQ(world->getThunderLayer()->getOpacity(), 0);
}

TEST_F(ThunderAndItems, UsingAnItemWidensTheLightForEightSecondsAndBlocksASecondUse) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    ItemComponent* power = player->getItemPower();
    MaskSprite* mask = world->getMaskSprite();
    EXPECT_FALSE(world->canUseItem()) << "no item";
    // Two items, so that one is left after the use and the refusal further down can only come from
    // the light still being on.
    power->setCurrentQuantity(2);
    ASSERT_TRUE(world->canUseItem());
    EXPECT_TRUE(world->useItem());
    EXPECT_EQ(power->getCurrentQuantity(), 1);
    EXPECT_EQ(delegate->names(), std::vector<std::string>{"useItemPower"});
    EXPECT_EQ(played("SE_UseItem.mp3"), 1);
    EXPECT_FALSE(mask->getIsDefaultRange());
    // The range is kept squared, so the factor of 2.5 is applied before squaring; it holds at
    // once, while the scale is read after 0.6 s.
    const float wide = MaskSprite::getDefaultRange() * 2.5f;
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), wide * wide);
    advance(0.6f);
    EXPECT_NEAR(mask->getScale(), 2.5f, 1e-3);
    EXPECT_FALSE(world->canUseItem()) << "an item light is still on";
    // 9.1 s after the use, past the eight seconds of light.
    advance(8.5f);
    EXPECT_TRUE(mask->getIsDefaultRange());
    EXPECT_TRUE(world->canUseItem());
}

TEST_F(ThunderAndItems, UsingWithNoItemStillLightsButTheCountStaysAtZero) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    // useItem does not itself refuse an empty stock, so callers have to ask canUseItem first; the
    // count stops at zero instead of going negative.
    EXPECT_TRUE(world->useItem());
    EXPECT_EQ(player->getItemPower()->getCurrentQuantity(), 0);
    EXPECT_FALSE(world->getMaskSprite()->getIsDefaultRange());
    EXPECT_EQ(played("SE_UseItem.mp3"), 1);
}

}  // namespace
