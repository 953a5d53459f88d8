// The brightness option on the darkness mask, by its pixels, and the soft thunder look of
// reduced flashing.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/director/Director.h"
#include "engine/resources/Image.h"
#include "engine/scene/Layer.h"
#include "engine/store/KeyValueStore.h"
#include "game/actors/MaskSprite.h"
#include "game/services/PlayerOptions.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;

// Puts a darkness mask over plain white, so a pixel's grey tells how much light the mask lets
// through: 255 where it hides nothing, 0 where it is fully black.
class MaskBrightnessTest : public ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        // A fresh in-memory store gives each test the default options, and the same swap in
        // TearDown drops whatever brightness a test has set before the next one runs.
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        // A white map under the mask: what shows through is the darkness's own doing.
        const eng::Size win = eng::Director::getInstance().getWinSize();
        layer->addChild(eng::LayerColor::create({255, 255, 255, 255}, win.width, win.height), 0);
    }
    void TearDown() override {
        eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
        ActorStage::TearDown();
    }
    MaskSprite* addMask() {
        MaskSprite* mask = MaskSprite::create();
        const eng::Size win = eng::Director::getInstance().getWinSize();
        mask->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        mask->setPosition(win.width * 0.5f, win.height * 0.5f);
        layer->addChild(mask, 9, 9);
        return mask;
    }
    // A failed capture is recorded as a test failure and an empty image is returned. EXPECT is
    // used because ASSERT needs a function returning void.
    eng::Image shot() {
        std::optional<eng::Image> image = harness.renderScreenshot();
        EXPECT_TRUE(image.has_value());
        return image ? *image : eng::Image{};
    }
    // The bytes are summed as int, so white gives 765 / 3 = 255 without overflow. Alpha is left
    // out.
    static int grey(const eng::Image& image, int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }
};

// The mask exists before the option is written, so this also covers the change being applied to a
// live mask, not just read at creation.
TEST_F(MaskBrightnessTest, DefaultBrightnessDrawsTodaysDarknessPixelForPixel) {
    MaskSprite* mask = addMask();
    const eng::Image today = shot();
    // Set to its default explicitly, and the change announced: nothing moves.
    PlayerOptions::setBrightness(PlayerOptions::kDefaultBrightness);
    EXPECT_FLOAT_EQ(mask->getBrightnessLift(), 0.0f);
    const eng::Image after = shot();
    ASSERT_EQ(today.width, after.width);
    ASSERT_EQ(today.height, after.height);
    EXPECT_EQ(today.rgba, after.rgba);
    EXPECT_EQ(grey(today, 2, 2), 0) << "the unlit map is black at default";
    for (eng::LayerColor* band : mask->getBorderLayers()) EXPECT_EQ(band->getOpacity(), 255);
    EXPECT_EQ(mask->getMaskPicture()->getOpacity(), 255);
}

TEST_F(MaskBrightnessTest, TopBrightnessLiftsTheShadeButTheUnlitMapStaysDark) {
    MaskSprite* mask = addMask();
    // The baseline has to be taken before the option changes, because the mask already on the
    // layer is lifted at once.
    const eng::Image today = shot();
    PlayerOptions::setBrightness(100);
    EXPECT_FLOAT_EQ(mask->getBrightnessLift(), MaskSprite::kMaxBrightnessLift);
    const eng::Image bright = shot();
    const int cx = bright.width / 2, cy = bright.height / 2;
    const int corner = grey(bright, 2, 2);
    const int centre = grey(bright, cx, cy);
    EXPECT_GT(corner, grey(today, 2, 2)) << "lifted";
    // In whole numbers, the corner must stay below 85 and the centre must be more than 127 above
    // it.
    EXPECT_LT(corner, 255 / 3) << "still dark";
    EXPECT_GT(centre - corner, 255 / 2) << "far darker than the light circle";
    EXPECT_EQ(centre, grey(today, cx, cy)) << "the light itself is unchanged";
}

TEST_F(MaskBrightnessTest, AThunderFlashUnderABrightnessLiftKeepsTheLift) {
    MaskSprite* mask = addMask();
    PlayerOptions::setBrightness(100);
    // The flash takes the border to 204, and the lift scales that value instead of being replaced
    // by it. By 0.6 s the half-second flash is over and the scaled 255 is back. The tolerance of 1
    // covers rounding to a whole opacity.
    mask->activeThunder(0.5f, 0.15f, 0.25f);
    const int lit = mask->getBorderLayers()[0]->getOpacity();
    EXPECT_NEAR(lit, 204 * (1.0f - MaskSprite::kMaxBrightnessLift), 1.0f);
    advance(0.6f);
    EXPECT_NEAR(mask->getBorderLayers()[0]->getOpacity(),
                255 * (1.0f - MaskSprite::kMaxBrightnessLift), 1.0f);
}

// Opacity is sampled after every frame, since a sudden jump could hide between coarser samples.
// The ordinary flash drops it by 255 - 204 = 51, so a third allows 17 and the border may not fall
// below 238.
TEST_F(MaskBrightnessTest, SoftThunderEasesByAThirdAtMostAndNeverSwitchesThePicture) {
    MaskSprite* mask = addMask();
    const eng::SpriteFrame* picture = mask->getMaskPicture()->getSpriteFrame();
    mask->activeSoftThunder(0.85f);
    int lowest = 255;
    int largestStep = 0;
    // Starting from 255 makes the very first frame count as a step too.
    int previous = 255;
    for (int frame = 0; frame < 150; ++frame) {
        advanceFrames(1);
        const int opacity = mask->getBorderLayers()[0]->getOpacity();
        EXPECT_EQ(mask->getMaskPicture()->getSpriteFrame(), picture);
        lowest = std::min(lowest, opacity);
        largestStep = std::max(largestStep, std::abs(opacity - previous));
        previous = opacity;
    }
    EXPECT_LT(lowest, 255) << "it does lighten";
    EXPECT_LE(255 - lowest, (255 - 204) / 3);
    EXPECT_LE(largestStep, 2) << "a fade, not a switch";
    EXPECT_EQ(previous, 255) << "and back to darkness";
}

}  // namespace
