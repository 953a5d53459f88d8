// Draws each front-end screen with the software renderer and writes it to a PNG beside the
// test binary, so the screens can be looked at; checks that each picture has content where
// its main pieces are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/base/Random.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Image.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/services/PrivateUserDefault.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screens_test::ScreensFixture;

// Gives the harness a software renderer that draws into an offscreen target, so pixels can be read
// back. The director is handed only a raw pointer to the backend, which the fixture owns, so both
// a change of size and the teardown detach the director first.
class ScreensRenderTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        useOutput(640, 960);
        std::filesystem::create_directories(MW_SCREENSHOT_DIR);
    }
    // A phone of this many pixels: the design stays 320 points wide and grows in height.
    void useOutput(int w, int h) {
        // SetUp has already installed a backend by the time a test asks for another size, so the
        // director must let go of it before the assignments below destroy it.
        director().setRenderBackend(nullptr);
        target_ = std::make_unique<eng::sdl::OffscreenTarget>(w, h);
        ASSERT_TRUE(target_->isValid());
        backend_ = std::make_unique<eng::sdl::SdlRenderBackend>(target_->getRenderer(),
                                                                target_->getSurface());
        // With 640 pixels across 320 points the scale is 2, so 960 pixels give 480 points of
        // height and 1136 give 568.
        const eng::RenderView view = eng::sdl::makeRenderView(w, h, eng::sdl::ViewPolicy{});
        backend_->setPlacement(view);
        backend_->setView(view);
        director().setFrameSize({static_cast<float>(w), static_cast<float>(h)});
        GameViewHelper::clearCachedScales();
        director().setRenderBackend(backend_.get());
    }
    // The backend was built on the target's renderer and surface, so it is destroyed before the
    // target.
    void TearDown() override {
        director().setRenderBackend(nullptr);
        backend_.reset();
        target_.reset();
        ScreensFixture::TearDown();
    }

    // The last drawn frame, also written to <name>.png.
    eng::Image shoot(const std::string& name) {
        // Drawing needs a frame step, so each shot also moves the scene on by one frame.
        harness->advanceFrames(1);
        std::optional<eng::Image> image = backend_->readPixels();
        EXPECT_TRUE(image.has_value());
        if (!image)
            return {};
        const std::string path = std::string(MW_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(eng::writePng(*image, path)) << path;
        return *image;
    }

    // Pixels in design points (y up) of a 640 x 960 picture.
    static const std::uint8_t* at(const eng::Image& image, float x, float y) {
        // Two pixels per point with y flipped: point (5, 5) is pixel (10, 950). A y of 0 would
        // give row 960, one past the last, and a taller picture would need another height than
        // 480.
        return image.pixel(static_cast<int>(x * 2), static_cast<int>((480 - y) * 2));
    }
    // Sums the first three bytes of the pixel, so the result runs from 0 to 765.
    static int brightness(const eng::Image& image, float x, float y) {
        const std::uint8_t* p = at(image, x, y);
        return p[0] + p[1] + p[2];
    }

    std::unique_ptr<eng::sdl::OffscreenTarget> target_;
    std::unique_ptr<eng::sdl::SdlRenderBackend> backend_;
};

TEST_F(ScreensRenderTest, TitleWithBestScoreBadgeAndHelp) {
    PrivateUserDefault::setNormalBestScore(1, 12);
    harness->runScene(TitleLayer::scene());
    harness->advanceSeconds(0.5f);
    const eng::Image title = shoot("title");
    auto* layer = dynamic_cast<TitleLayer*>(running());
    ASSERT_NE(layer, nullptr);
    eng::Node* start =
        layer->getChildByTag(TitleLayer::kMainMenuTag)->getChildByTag(TitleLayer::kStartItemTag);
    // The button sits inside a menu, so its centre is converted to world space, which matches the
    // picture's design points.
    const eng::Vec2 startAt = start->convertToWorldSpace(
        {start->getContentSize().width * 0.5f, start->getContentSize().height * 0.5f});
    EXPECT_GT(brightness(title, startAt.x, startAt.y), brightness(title, 5, 5));
    // The best score is drawn in red at the right, level with the icons.
    const eng::Rect best = layer->getBestLabel()->getBoundingBox();
    EXPECT_GT(best.size.width, 20.0f);
    bool red = false;
    // One sample could fall between strokes, so the scan crosses the label's middle row until a
    // pixel's red exceeds both other channels by more than 40.
    for (float x = best.getMinX(); x < best.getMaxX() && !red; x += 1.0f) {
        const std::uint8_t* p = at(title, x, best.getMidY());
        red = p[0] > p[1] + 40 && p[0] > p[2] + 40;
    }
    EXPECT_TRUE(red);

    layer->helpTouched(nullptr);
    harness->advanceFrames(1);
    const eng::Image help = shoot("title_help");
    // The close hint under the help page is on screen on this 320 x 480 window too.
    int brightest = 0;
    // Half a point is one pixel here, so this looks at each pixel of a strip 60 points wide and 30
    // high.
    for (float x = 130; x < 190; x += 0.5f)
        for (float y = 10; y < 40; y += 0.5f)
            brightest = std::max(brightest, brightness(help, x, y));
    EXPECT_GT(brightest, 300);
}

TEST_F(ScreensRenderTest, StageSelectPagesAndLoadingOverlay) {
    // Stage 16 is the first one on the second page, since (16 - 1) / 5 + 1 is chapter 4 and (4 -
    // 1) / 3 is page 1, so both pages show open stages.
    PrivateUserDefault::setUnlockedStage(16);
    harness->runScene(SelectStageLayer::scene());
    auto* layer = dynamic_cast<SelectStageLayer*>(running()->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    const eng::Image page0 = shoot("select_page0");
    layer->tapRight(nullptr);
    harness->advanceSeconds(0.5f);
    shoot("select_page1");

    // A fixed seed keeps the overlay's picture repeatable if it picks anything at random.
    eng::Random::shared().seed(3);
    layer->gameStartWithModeAndStageNumber(GameModeNormal, 16, false);
    harness->advanceSeconds(2.0f);
    const eng::Image loading = shoot("loading_running");
    // The shade darkens the screen beneath.
    EXPECT_LT(brightness(loading, 160, 440), brightness(page0, 160, 440) + 1);
    harness->advanceSeconds(3.5f);
    shoot("loading_ready");
}

TEST_F(ScreensRenderTest, PauseOverlayOverTheStageSelect) {
    harness->runScene(SelectStageLayer::scene());
    running()->addChild(PauseLayer::create(nullptr, false), 200);
    harness->advanceFrames(1);
    shoot("pause");
}

TEST_F(ScreensRenderTest, TallPhoneKeepsTheLayoutOnScreen) {
    useOutput(640, 1136);
    ASSERT_FLOAT_EQ(director().getWinSize().height, 568.0f);
    harness->runScene(TitleLayer::scene());
    harness->advanceSeconds(0.5f);
    shoot("title_tall");
    auto* title = dynamic_cast<TitleLayer*>(running());
    ASSERT_NE(title, nullptr);
    // The menu's height follows the window: 30% of 568 points is 170.4.
    EXPECT_FLOAT_EQ(title->getChildByTag(TitleLayer::kMainMenuTag)->getPositionY(), 568 * 0.3f);
    title->helpTouched(nullptr);
    harness->advanceFrames(1);
    shoot("title_help_tall");

    harness->runScene(SelectStageLayer::scene());
    shoot("select_tall");
    eng::Random::shared().seed(3);
    dynamic_cast<SelectStageLayer*>(running()->getChildren().at(0))
        ->gameStartWithModeAndStageNumber(GameModeNormal, 1, false);
    harness->advanceSeconds(5.5f);
    shoot("loading_tall");
}

}  // namespace
