#include <gtest/gtest.h>

#include <utility>

#include "engine/platform/sdl/Letterbox.h"

using namespace eng;
using namespace eng::sdl;

struct AreaCase {
    int outW, outH;
    bool integerScale;
    Rect area;
};

class LetterboxArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(LetterboxArea, CentresOneTwoByThreeFrameInEveryWindowShape) {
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
        // A tall phone shape: bars above and below.
        AreaCase{640, 1280, false, {0, 160, 640, 960}},
        AreaCase{400, 1200, false, {0, 300, 400, 600}},
        // 16:9 fullscreen: a 2:3 area in the middle, bars at the sides.
        AreaCase{1920, 1080, false, {600, 0, 720, 1080}},
        // An odd width would need half a pixel of height: one pixel narrower instead.
        AreaCase{1001, 1001, false, {167, 1, 666, 999}},
        // Integer scaling keeps whole pixels per point.
        AreaCase{1000, 1500, true, {20, 30, 960, 1440}},
        // Smaller than one pixel per point: no whole scale, the area just fits.
        AreaCase{200, 300, true, {0, 0, 200, 300}}, AreaCase{0, 100, false, {0, 0, 0, 0}}));

TEST(Letterbox, EveryWindowShapeShowsExactlyTheDesignFrame) {
    EXPECT_EQ(fixedWidthDesignSize({640, 960}, 320), Size(320, 480));
    EXPECT_EQ(fixedWidthDesignSize({640, 1280}, 320), Size(320, 640));
    for (const auto& [w, h] :
         {std::pair{1920, 1080}, std::pair{640, 960}, std::pair{1366, 768}, std::pair{1001, 1001},
          std::pair{333, 2000}, std::pair{2561, 1440}}) {
        const RenderView view = makeRenderView(w, h, ViewPolicy{});
        EXPECT_EQ(view.outputWidth, w);
        // Exactly, not nearly: layouts compare against it.
        EXPECT_EQ(view.designSize, Size(320, 480)) << w << " x " << h;
    }
}

TEST(Letterbox, APhoneLikeRangeLetsTheDesignHeightFollow) {
    ViewPolicy phone;
    phone.minAspect = 4.0f / 3.0f;
    phone.maxAspect = 19.5f / 9.0f;
    EXPECT_EQ(letterboxArea(640, 1280, phone), Rect(0, 0, 640, 1280));
    EXPECT_EQ(letterboxArea(1920, 1080, phone), Rect(555, 0, 810, 1080));
}

TEST(Letterbox, PixelAndDesignMappingsAreInversesWithYUp) {
    const RenderView view = makeRenderView(1920, 1080, ViewPolicy{});
    const Vec2 topLeft = pixelToDesign(view, {600, 0});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
    EXPECT_NEAR(topLeft.y, view.designSize.height, 1e-3f);
    const Vec2 bottomRight = pixelToDesign(view, {600 + 720, 1080});
    EXPECT_NEAR(bottomRight.x, 320.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0.0f, 1e-3f);
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 50}, Vec2{320, 426}}) {
        const Vec2 back = pixelToDesign(view, designToPixel(view, p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}
