/*
 * Checks the view helpers against a headless director. Five tests give the director a window
 * through useFrame and read back scales, orientation or the points of the visible rectangle; the
 * last works on a label instead. The background scale is kept between calls and outlives a test,
 * so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/platform/headless/TestHarness.h"
#include "game/services/CommonFunction.h"
#include "game/services/GameViewHelper.h"
#include "game/services/VisibleRect.h"

namespace {
class ViewHelpers : public ::testing::Test {
  protected:
    void SetUp() override { GameViewHelper::clearCachedScales(); }
    void TearDown() override { GameViewHelper::clearCachedScales(); }
    // The width is fixed at 320 or 480 units and the height follows the window: 640 x 1136 gives
    // 1136 * 320 / 640 = 568. A square window counts as landscape, because the comparison is
    // strict.
    void useFrame(float width, float height) {
        const bool portrait = width < height;
        harness.director().setFrameSize({width, height});
        harness.director().setDesignResolutionSize(portrait ? 320 : 480, portrait ? 480 : 320,
                                                   eng::ResolutionPolicy::FixedWidth);
    }
    eng::TestHarness harness;
};
}  // namespace

TEST_F(ViewHelpers, BackgroundScaleOnA320By568Window) {
    useFrame(640, 1136);
    ASSERT_FLOAT_EQ(harness.director().getWinSize().height, 568.0f);
    const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
    EXPECT_FLOAT_EQ(rate.x, 1.0f);
    // The view is 568 units high against a background of 480, so y stretches by about 1.18 while x
    // stays at 1.
    EXPECT_FLOAT_EQ(rate.y, 568.0f / 480.0f);
    const eng::Size asSize = CommonFunction::getBGScaleRate();
    EXPECT_FLOAT_EQ(asSize.height, 568.0f / 480.0f);
}

TEST_F(ViewHelpers, BackgroundScaleIsCachedUntilCleared) {
    useFrame(640, 1136);
    const eng::Vec2 first = GameViewHelper::getBGScaleRate();
    useFrame(960, 640);
    // Computed afresh, this landscape window would give y = 1, as the lines below show after
    // clearing. Equality with the first result therefore proves that the kept value was returned.
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), first);
    GameViewHelper::clearCachedScales();
    const eng::Vec2 landscape = GameViewHelper::getBGScaleRate();
    EXPECT_FLOAT_EQ(landscape.x, 1.0f);
    EXPECT_FLOAT_EQ(landscape.y, 1.0f);
}

TEST_F(ViewHelpers, NativeScreenScaleIsPointsPerPixel) {
    useFrame(640, 1136);
    const eng::Vec2 scale = GameViewHelper::getNativeScreenScale();
    // 320 units over 640 pixels, and 568 over 1136, both give 0.5.
    EXPECT_FLOAT_EQ(scale.x, 0.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
}

TEST_F(ViewHelpers, OrientationAndWideAspect) {
    struct Case {
        float width, height;
        bool portrait, wide;
    };
    const Case cases[] = {
        {640, 960, true, false},   // exactly 2:3 is not wider than 2:3
        {640, 1136, true, false},  // tall phone
        {768, 1024, true, true},   // tablet
        {960, 640, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        useFrame(c.width, c.height);
        EXPECT_EQ(GameViewHelper::isOrientationPortrait(), c.portrait);
        EXPECT_EQ(CommonFunction::isOrientationPortrait(), c.portrait);
        // 768 / 1024 = 0.75 exceeds 2/3, while 640 / 1136 is about 0.56. The landscape row has a
        // ratio of 1.5 and still expects false, since only portrait windows can count.
        EXPECT_EQ(GameViewHelper::isAspectRatioWidePortrait(), c.wide);
    }
    EXPECT_FLOAT_EQ(CommonFunction::getAdHeight(), 50.0f);
}

TEST_F(ViewHelpers, VisibleRectPointsFollowTheView) {
    useFrame(640, 1136);
    EXPECT_EQ(VisibleRect::getVisibleRect(), eng::Rect(0, 0, 320, 568));
    EXPECT_EQ(VisibleRect::center(), eng::Vec2(160, 284));
    EXPECT_EQ(VisibleRect::left(), eng::Vec2(0, 284));
    EXPECT_EQ(VisibleRect::right(), eng::Vec2(320, 284));
    EXPECT_EQ(VisibleRect::top(), eng::Vec2(160, 568));
    EXPECT_EQ(VisibleRect::bottom(), eng::Vec2(160, 0));
    EXPECT_EQ(VisibleRect::leftTop(), eng::Vec2(0, 568));
    EXPECT_EQ(VisibleRect::rightTop(), eng::Vec2(320, 568));
    EXPECT_EQ(VisibleRect::leftBottom(), eng::Vec2(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), eng::Vec2(320, 0));
    useFrame(640, 960);
    // The shorter window lowers the top from 568 to 480, so the points must be worked out from the
    // current view.
    EXPECT_EQ(VisibleRect::top(), eng::Vec2(160, 480));
}

TEST_F(ViewHelpers, ChangingTheLabelFontSizeKeepsTheRestOfItsConfiguration) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "DejaVu font not installed";
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig{font, 10}, "Ward");
    ASSERT_NE(label, nullptr);
    const eng::Size small = label->getContentSize();
    GameViewHelper::changeLabelTTFFontSize(label, 20);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, font);
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20.0f);
    EXPECT_EQ(label->getString(), "Ward");
    // The font size doubles, but rendered height need not scale exactly, hence 1.6 instead of 2.
    EXPECT_GT(label->getContentSize().height, small.height * 1.6f);
    // A null label must be tolerated: the test passes if this call simply returns.
    GameViewHelper::changeLabelTTFFontSize(nullptr, 20);
}
