#include <gtest/gtest.h>

#include "engine/platform/sdl/Letterbox.h"

using namespace eng;
using namespace eng::sdl;

struct AreaCase {
    int outW, outH;
    bool integerScale;
    Rect area;
};

class LetterboxArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(LetterboxArea, CentresTheGameAreaWithinThePhoneRange) {
    const AreaCase& c = GetParam();
    ViewPolicy policy;
    policy.integerScale = c.integerScale;
    EXPECT_EQ(letterboxArea(c.outW, c.outH, policy), c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LetterboxArea,
    ::testing::Values(
        // The default window fills exactly.
        AreaCase{640, 960, false, {0, 0, 640, 960}},
        // A tall phone shape stays whole: the design height grows instead.
        AreaCase{640, 1280, false, {0, 0, 640, 1280}},
        // Taller than 19.5:9: bars above and below.
        AreaCase{400, 1200, false, {0, 167, 400, 866}},
        // Landscape desktop window: a 3:4 area in the middle.
        AreaCase{1920, 1080, false, {555, 0, 810, 1080}},
        // Integer scaling keeps whole pixels per point.
        AreaCase{1000, 1500, true, {20, 0, 960, 1500}},
        // Smaller than one pixel per point: no whole scale, the area just fits.
        AreaCase{200, 300, true, {0, 0, 200, 300}}, AreaCase{0, 100, false, {0, 0, 0, 0}}));

TEST(Letterbox, FixedWidthDesignSizeFollowsTheAreaAspect) {
    EXPECT_EQ(fixedWidthDesignSize({640, 960}, 320), Size(320, 480));
    EXPECT_EQ(fixedWidthDesignSize({640, 1280}, 320), Size(320, 640));
    const RenderView view = makeRenderView(1920, 1080, ViewPolicy{});
    EXPECT_EQ(view.outputWidth, 1920);
    EXPECT_EQ(view.designSize.width, 320.0f);
    EXPECT_NEAR(view.designSize.height, 320.0f * 1080.0f / 810.0f, 1e-3f);
}

TEST(Letterbox, PixelAndDesignMappingsAreInversesWithYUp) {
    const RenderView view = makeRenderView(1920, 1080, ViewPolicy{});
    const Vec2 topLeft = pixelToDesign(view, {555, 0});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, view.designSize.height, 1e-3f);
    const Vec2 bottomRight = pixelToDesign(view, {555 + 810, 1080});
    EXPECT_NEAR(bottomRight.x, 320.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 50}, Vec2{320, 426}}) {
        const Vec2 back = pixelToDesign(view, designToPixel(view, p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}
