/*
 * Checks the mask that leaves a lit range around the player, and the sensor record. The mask has
 * two effects that run side by side: an item light, which changes the range at once and the scale
 * over time, and a thunder flash, which changes the picture and the bands around it. Starting an
 * effect again replaces the earlier run, whose ending must then no longer take hold. Ranges are
 * kept squared throughout. The sensor tests need no stage.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/Sensor.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;

class MaskSpriteTest : public ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        mask = MaskSprite::create();
        ASSERT_NE(mask, nullptr);
        layer->addChild(mask, 9, 9);
    }

    // Does more than answer: it also fails the test if the mask is caught half changed. Each band
    // must have one of the two looks, all four must have the same one, and the picture must agree
    // with them.
    bool looksLikeThunder() const {
        auto& frames = eng::SpriteFrameCache::getInstance();
        const bool thunderPicture = mask->getMaskPicture()->getSpriteFrame() ==
                                    frames.getSpriteFrameByName("main_mask_thunder.png");
        int thunderBands = 0;
        for (eng::LayerColor* band : mask->getBorderLayers()) {
            const bool lit =
                band->getColor() == eng::Color3B{0, 14, 20} && band->getOpacity() == 204;
            const bool dark =
                band->getColor() == eng::Color3B{0, 0, 0} && band->getOpacity() == 255;
            EXPECT_TRUE(lit || dark);
            thunderBands += lit ? 1 : 0;
        }
        EXPECT_TRUE(thunderBands == 0 || thunderBands == 4) << thunderBands;
        EXPECT_EQ(thunderPicture, thunderBands == 4);
        return thunderPicture;
    }

    MaskSprite* mask = nullptr;
};

TEST_F(MaskSpriteTest, APictureWithFourDarkBandsAroundIt) {
    EXPECT_TRUE(mask->getIsDefaultRange());
    // The square of 160, the default range that the item light's scale is measured against.
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), 25600);
    EXPECT_FLOAT_EQ(MaskSprite::getDefaultRangeSQ(), 25600);
    eng::Sprite* picture = mask->getMaskPicture();
    EXPECT_EQ(mask->getChildByTag(MaskSprite::kPictureTag), picture);
    EXPECT_EQ(picture->getLocalZOrder(), 1);
    const eng::Size size = picture->getContentSize();
    EXPECT_EQ(size, eng::Size(480, 640));
    EXPECT_EQ(mask->getContentSize(), size);
    EXPECT_EQ(picture->getBoundingBox(), eng::Rect(0, 0, size.width, size.height));

    // 100 to the sides and 400 above and below, each reaching 2 under the picture's edge.
    const float w = size.width, h = size.height;
    // Each side band is 100 + 2 = 102 wide and each upper or lower one 400 + 2 = 402 high. For the
    // 480 x 640 picture the right band runs from 478 to 580 and the top one from 638 to 1040. The
    // side bands are 640 + 800 = 1440 high and so fill the corners too.
    const eng::Rect expected[4] = {{-100, -400, 102, h + 800},
                                   {w - 2, -400, 102, h + 800},
                                   {0, -400, w, 402},
                                   {0, h - 2, w, 402}};
    for (int i = 0; i < 4; ++i) {
        eng::LayerColor* band = mask->getBorderLayers()[i];
        EXPECT_EQ(band->getParent(), mask);
        EXPECT_LT(band->getLocalZOrder(), picture->getLocalZOrder());
        EXPECT_EQ(band->getBoundingBox(), expected[i]) << i;
    }
    EXPECT_FALSE(looksLikeThunder());
}

TEST_F(MaskSpriteTest, ItemLightWidensAtOnceInRangeAndOverTimeInScale) {
    // The range becomes 400 * 400 = 160000 at once, while the scale grows to 400 / 160 = 2.5
    // within half a second.
    mask->activeItem(400, 8);
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), 160000);
    EXPECT_FALSE(mask->getIsDefaultRange());
    advance(0.25f);
    EXPECT_NEAR(mask->getScale(), 1 + 0.5f * 1.5f, 1e-3);
    advance(0.25f);
    EXPECT_NEAR(mask->getScale(), 2.5f, 1e-4);
    // Stops one frame short of the end at 0.5 s of widening + 8 s of holding + 0.5 s of shrinking
    // = 9 s. Range and flag go back only then.
    advance(8.5f - 1.0f / 60);
    EXPECT_FALSE(mask->getIsDefaultRange());
    advanceFrames(1);
    EXPECT_TRUE(mask->getIsDefaultRange());
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), 25600);
    EXPECT_FLOAT_EQ(mask->getScale(), 1.0f);
}

TEST_F(MaskSpriteTest, ASecondItemLightReplacesTheFirst) {
    mask->activeItem(400, 8);
    advance(0.25f);  // half-way to 2.5
    // The new target scale is 320 / 160 = 2.0, and the change starts from the scale reached so
    // far, not from 1.
    mask->activeItem(320, 1);
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), 102400);
    advance(0.25f);  // from 1.75 half-way to 2.0
    EXPECT_NEAR(mask->getScale(), 1.875f, 1e-3);
    advance(1.75f);  // the second light ends at 2.0 s after its start
    EXPECT_TRUE(mask->getIsDefaultRange());
    // Goes to 10.25 s after the first light's start, past the 9 s at which that one would have
    // ended.
    advance(8.0f);  // the first light's ending never comes
    EXPECT_TRUE(mask->getIsDefaultRange());
    EXPECT_FLOAT_EQ(mask->getRangeSQ(), 25600);
}

TEST_F(MaskSpriteTest, ThunderLooksLitForItsHoldTimeAndAnnouncesItself) {
    int announced = 0;
    // The listener refers to the local counter and is registered with the Director's dispatcher,
    // which outlives this test, so it is removed at the end.
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "process_thunder", [&](eng::EventCustom*) { ++announced; });
    // Only the first number sets how long the lit look lasts: it ends after 0.5 s, not after 0.5 +
    // 0.15 + 0.25 = 0.9 s.
    mask->activeThunder(0.5f, 0.15f, 0.25f);
    EXPECT_TRUE(looksLikeThunder());
    EXPECT_EQ(announced, 1);
    advance(0.5f - 1.0f / 60);
    EXPECT_TRUE(looksLikeThunder());
    advanceFrames(1);
    EXPECT_FALSE(looksLikeThunder());
    eng::Director::getInstance().getEventDispatcher().removeCustomEventListeners("process_thunder");
}

TEST_F(MaskSpriteTest, ASecondFlashKeepsTheLookUntilItsOwnEnd) {
    mask->activeThunder(0.5f, 0, 0);
    advance(0.4f);
    // Starts at 0.4 s and so ends at 0.9 s. The first flash's end at 0.5 s must not bring back the
    // dark look in between.
    mask->activeThunder(0.5f, 0, 0);
    advance(0.5f - 1.0f / 60);
    EXPECT_TRUE(looksLikeThunder());
    advanceFrames(1);
    EXPECT_FALSE(looksLikeThunder());
}

TEST_F(MaskSpriteTest, ThunderAndItemLightRunSideBySide) {
    mask->activeItem(400, 1);
    advance(0.5f);
    // Falls within the item light's hold, which runs from 0.5 s to 1.5 s, so the scale must stay
    // at 2.5 before and after the flash.
    mask->activeThunder(0.3f, 0, 0);
    EXPECT_NEAR(mask->getScale(), 2.5f, 1e-4);
    advance(0.3f);
    EXPECT_FALSE(looksLikeThunder());
    EXPECT_NEAR(mask->getScale(), 2.5f, 1e-4);
    EXPECT_FALSE(mask->getIsDefaultRange());
}

TEST(SensorRecord, StartsAsAFreshTriggerCircle) {
    eng::RefPtr<Sensor> sensor = Sensor::create({10, 20}, 16);
    EXPECT_EQ(sensor->getCenter(), eng::Vec2(10, 20));
    EXPECT_FLOAT_EQ(sensor->getRangeSQ(), 256);
    EXPECT_EQ(sensor->getType(), Sensor::SensorNormal);
    EXPECT_FALSE(sensor->getActivated());
    EXPECT_EQ(sensor->getBound(), eng::Rect());
    EXPECT_EQ(sensor->getPlayerAfterPos(), eng::Vec2());
    EXPECT_EQ(sensor->getEnemyStartPos(), eng::Vec2());
}

TEST(SensorRecord, InitAgainResetsTheCircleButKeepsTheRest) {
    eng::RefPtr<Sensor> sensor = Sensor::create({0, 0}, 1);
    // Gives each field a value other than its fresh one, so that the checks can tell a reset field
    // from a kept one.
    sensor->setType(Sensor::SensorThunder);
    sensor->setBound({1, 2, 3, 4});
    sensor->setPlayerAfterPos({5, 6});
    sensor->setEnemyStartPos({7, 8});
    sensor->setActivated(true);
    // Sets the centre, the squared range (3 * 3 = 9), the type and the activated flag anew. The
    // bound and the two positions stay, so whoever uses a sensor again has to set those as needed.
    ASSERT_TRUE(sensor->init({30, 40}, 3));
    EXPECT_EQ(sensor->getCenter(), eng::Vec2(30, 40));
    EXPECT_FLOAT_EQ(sensor->getRangeSQ(), 9);
    EXPECT_EQ(sensor->getType(), Sensor::SensorNormal);
    EXPECT_FALSE(sensor->getActivated());
    EXPECT_EQ(sensor->getBound(), eng::Rect(1, 2, 3, 4));
    EXPECT_EQ(sensor->getPlayerAfterPos(), eng::Vec2(5, 6));
    EXPECT_EQ(sensor->getEnemyStartPos(), eng::Vec2(7, 8));
}

}  // namespace
