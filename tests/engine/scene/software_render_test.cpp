/*
 * Renders small scenes in software and checks the colours of single pixels, covering placement,
 * blending, screenshots and texture frames stored rotated. The 320 x 480 point design area becomes
 * a 640 x 960 image, so one point is two pixels. Design y counts up while image rows count down,
 * and each test that samples by design point converts between the two first.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/headless/SoftwareRenderBackend.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

TEST(SoftwareRender, DrawsSpritesAndLayersWhereTheDesignPointsSay) {
    TestHarness harness;
    SoftwareRenderBackend software;
    // Replaces the harness's own backend, and must happen before the scene runs so that the first
    // frame lands here.
    Director::getInstance().setRenderBackend(&software);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 160, 480));  // left half blue
    Sprite* red = Sprite::createWithTexture(TestHarness::makeTexture(40, 40, Color4B::RED));
    red->setPosition(240, 100);  // 20 x 20 points around (240, 100)
    scene->addChild(red);
    Sprite* half = Sprite::createWithTexture(TestHarness::makeTexture(40, 40, Color4B::WHITE));
    // Lies over the blue layer, so the half-transparent white has a known colour to blend with.
    half->setPosition(80, 400);
    half->setOpacity(128);
    scene->addChild(half);
    harness.runScene(scene);

    auto image = software.readPixels();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 640);
    ASSERT_EQ(image->height, 960);
    auto at = [&](float x, float y) {  // design point to pixel, y up
        const std::uint8_t* p =
            image->pixel(static_cast<int>(x * 2), static_cast<int>(960 - y * 2));
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(10, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(300, 10), Color4B(0, 0, 0, 255)) << "clear colour";
    EXPECT_EQ(at(240, 100), Color4B(255, 0, 0, 255));
    // The red sprite spans x from 230 to 250, so 251 is just past its right edge.
    EXPECT_EQ(at(251, 100), Color4B(0, 0, 0, 255)) << "outside the 20-point sprite";
    const Color4B blend = at(80, 400);
    // White at 128/255 over blue gives red 128 + 0 and blue 128 + 127 = 255, with one step allowed
    // for rounding.
    EXPECT_NEAR(blend.r, 128, 1);
    EXPECT_NEAR(blend.b, 255, 1);
    // The backend is a local about to be destroyed, so the Director must not keep pointing at it.
    Director::getInstance().setRenderBackend(nullptr);
}

TEST(SoftwareRender, HarnessScreenshotsMatchTheSceneWithoutAdvancingTime) {
    TestHarness harness;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    harness.runScene(scene);
    const int frames = harness.getFrameCount();
    auto image = harness.renderScreenshot();
    ASSERT_TRUE(image);
    // Index 1 is the green channel, sampled at the centre of the image.
    EXPECT_EQ(image->pixel(320, 480)[1], 255);
    EXPECT_EQ(harness.getFrameCount(), frames);
    // Taking a screenshot must leave the harness's recording backend installed, or later checks on
    // recorded draws would see nothing.
    EXPECT_EQ(Director::getInstance().getRenderBackend(), &harness.backend());
}

namespace {
// 2 x 2 picture: top row red, green; bottom row blue, white.
const Color4B kQuadrants[2][2] = {{Color4B::RED, Color4B::GREEN}, {Color4B::BLUE, Color4B::WHITE}};

// Builds the picture as a 2 x 2 texture of four bytes per pixel, top row first. Stored rotated,
// its rows are blue, red and then white, green.
Texture* pictureTexture(bool storedRotated) {
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 2;
    image->rgba.resize(16);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Turned 90 degrees clockwise, stored pixel (x, y) shows original (y, 1 - x).
            const Color4B c = storedRotated ? kQuadrants[1 - x][y] : kQuadrants[y][x];
            std::uint8_t* p = image->rgba.data() + (y * 2 + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture::create(std::move(image));
}
}  // namespace

TEST(SoftwareRender, PlainAndRotatedFramesShowThePictureUpright) {
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "stored rotated" : "stored plain");
        TestHarness harness;
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(pictureTexture(rotated), {0, 0, 2, 2}, rotated));
        sprite->setScale(100);  // 1 x 1 point becomes 100 x 100
        sprite->setPosition(160, 240);
        scene->addChild(sprite);
        harness.runScene(scene);
        auto image = harness.renderScreenshot();
        ASSERT_TRUE(image);
        auto at = [&](float x, float y) {
            const std::uint8_t* p =
                image->pixel(static_cast<int>(x * 2), static_cast<int>(960 - y * 2));
            return Color4B(p[0], p[1], p[2], p[3]);
        };
        // The sprite covers x 110 to 210 and y 190 to 290, so each sample lies in the middle of a
        // 50-point quadrant, well away from the colour borders.
        EXPECT_EQ(at(135, 265), Color4B::RED) << "top left";
        EXPECT_EQ(at(185, 265), Color4B::GREEN) << "top right";
        EXPECT_EQ(at(135, 215), Color4B::BLUE) << "bottom left";
        EXPECT_EQ(at(185, 215), Color4B::WHITE) << "bottom right";
    }
}
