// The darkness drawn by the SDL renderer at a scale that is not a whole number of pixels per
// point: over a white floor, nothing outside the circle of light may show, not even a line
// one pixel wide where the mask picture meets its bands.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "WorldTestSupport.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/actors/MaskSprite.h"

using eng::Vec2;

namespace {

struct SeamCase {
    int outputWidth, outputHeight;
    Vec2 maskCentre;  // design points; fractions put the picture's edges between pixels
};

class MaskSeamTest : public ::testing::TestWithParam<SeamCase> {};

TEST_P(MaskSeamTest, NothingShowsOutsideTheLightAtANonIntegerScale) {
    const SeamCase& c = GetParam();
    world_test::ContentEnvironment env;
    eng::sdl::OffscreenTarget target(c.outputWidth, c.outputHeight);
    ASSERT_TRUE(target.isValid());
    eng::sdl::SdlRenderBackend backend(target.getRenderer(), target.getSurface());
    const eng::RenderView view =
        eng::sdl::makeRenderView(c.outputWidth, c.outputHeight, eng::sdl::ViewPolicy{});
    backend.setPlacement(view);
    eng::Director& director = eng::Director::getInstance();
    director.setRenderBackend(&backend);
    director.setFrameSize(view.viewportPixels.size);

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create({255, 255, 255, 255}));
    MaskSprite* mask = MaskSprite::create();
    ASSERT_NE(mask, nullptr);
    mask->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    mask->setPosition(c.maskCentre);
    scene->addChild(mask);
    env.harness().runScene(scene);
    env.harness().advanceFrames(1);

    std::optional<eng::Image> image = backend.readPixels();
    ASSERT_TRUE(image.has_value());
    const std::filesystem::path dir = std::filesystem::path(MW_SNAPSHOT_DIR);
    std::filesystem::create_directories(dir);
    eng::writePng(*image, (dir / ("mask_seam_" + std::to_string(c.outputWidth) + ".png")).string());

    // Beyond the light's radius (and a margin for its soft edge) every pixel is black.
    const float radius = MaskSprite::getDefaultRange() + 8.0f;
    int lit = 0, firstX = -1, firstY = -1;
    const eng::Rect& vp = view.viewportPixels;
    for (int y = static_cast<int>(vp.getMinY()); y < static_cast<int>(vp.getMaxY()); ++y) {
        for (int x = static_cast<int>(vp.getMinX()); x < static_cast<int>(vp.getMaxX()); ++x) {
            const Vec2 point = eng::sdl::pixelToDesign(view, {x + 0.5f, y + 0.5f});
            if (point.distance(c.maskCentre) < radius)
                continue;
            const std::size_t i = (static_cast<std::size_t>(y) * image->width + x) * 4;
            const int brightness = image->rgba[i] + image->rgba[i + 1] + image->rgba[i + 2];
            if (brightness > 24) {
                if (lit++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    EXPECT_EQ(lit, 0) << "lit pixels in the dark, the first at (" << firstX << ", " << firstY
                      << ")";
}

// The mask's right and top picture edges lie on screen, a fraction of a pixel off the grid.
INSTANTIATE_TEST_SUITE_P(Scales, MaskSeamTest,
                         ::testing::Values(SeamCase{731, 1097, {60.37f, 100.61f}},
                                           SeamCase{1920, 1080, {40.5f, 90.3f}},
                                           SeamCase{501, 752, {70.81f, 130.13f}}));

}  // namespace
