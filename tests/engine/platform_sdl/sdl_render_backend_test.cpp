#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Texture.h"

using namespace eng;
using namespace eng::sdl;

namespace {

constexpr Color4B kClear{10, 20, 30, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr std::array<std::uint16_t, 6> kQuadIndices{0, 1, 2, 2, 1, 3};

struct Quad {
    std::array<Vertex, 4> v;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right (design space, y up).
Quad quad(Vec2 bl, Vec2 br, Vec2 tl, Vec2 tr, Color4B color, bool flipX = false) {
    const float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    return {
        {{{bl, {u0, 1}, color}, {br, {u1, 1}, color}, {tl, {u0, 0}, color}, {tr, {u1, 0}, color}}}};
}

Quad rectQuad(Rect r, Color4B color, bool flipX = false) {
    return quad(r.origin, {r.getMaxX(), r.getMinY()}, {r.getMinX(), r.getMaxY()},
                {r.getMaxX(), r.getMaxY()}, color, flipX);
}

class RenderBackendTest : public ::testing::Test {
  protected:
    // 32 x 48 points on 64 x 96 pixels: two pixels per point, no bars.
    void SetUp() override { useOutput(64, 96); }

    void useOutput(int w, int h) {
        target_ = std::make_unique<OffscreenTarget>(w, h);
        ASSERT_TRUE(target_->isValid());
        backend_ = std::make_unique<SdlRenderBackend>(target_->getRenderer());
        ViewPolicy policy;
        policy.designWidth = 32.0f;
        policy.minAspect = 1.5f;
        policy.maxAspect = 1.5f;
        backend_->setView(makeRenderView(w, h, policy));
    }

    void draw(const Quad& q, BlendMode blend = BlendMode::Alpha, const Texture* tex = nullptr) {
        backend_->drawTriangles(tex, q.v.data(), 4, kQuadIndices.data(), 6, blend);
    }

    Image frame() {
        backend_->endFrame();
        auto image = backend_->readPixels();
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    void TearDown() override {
        AutoreleasePool::current().drain();
        backend_.reset();
        target_.reset();
    }

    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<SdlRenderBackend> backend_;
};

::testing::AssertionResult pixelIs(const Image& image, int x, int y, Color4B want,
                                   int tolerance = 2) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is outside";
    const std::uint8_t* p = image.pixel(x, y);
    const int d =
        std::max({std::abs(p[0] - want.r), std::abs(p[1] - want.g), std::abs(p[2] - want.b)});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is (" << int(p[0]) << "," << int(p[1]) << ","
           << int(p[2]) << "), wanted (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
           << ")";
}

}  // namespace

TEST_F(RenderBackendTest, SolidQuadLandsWhereDesignPointsSayWithYUp) {
    backend_->beginFrame(kClear);
    // Lower-left corner of the design: pixels x 8..24, y 72..88 of the 96-pixel output.
    draw(rectQuad({4, 4, 8, 8}, kRed));
    const Image image = frame();
    EXPECT_TRUE(pixelIs(image, 16, 80, kRed));
    EXPECT_TRUE(pixelIs(image, 9, 87, kRed));
    EXPECT_TRUE(pixelIs(image, 16, 16, kClear));  // top of the output: nothing
    EXPECT_TRUE(pixelIs(image, 6, 80, kClear));
    EXPECT_TRUE(pixelIs(image, 16, 70, kClear));
    EXPECT_TRUE(pixelIs(image, 26, 80, kClear));
}

TEST_F(RenderBackendTest, RotatedQuadCoversItsDiamondOnly) {
    backend_->beginFrame(kClear);
    // A 16-point square turned 45 degrees about (16, 24): tips 11.3 points from the centre.
    const Vec2 c{16, 24};
    const float r = 8.0f * std::sqrt(2.0f);
    draw(quad(c + Vec2{0, -r}, c + Vec2{r, 0}, c + Vec2{-r, 0}, c + Vec2{0, r}, kGreen));
    const Image image = frame();
    const auto px = [&](Vec2 design) { return Vec2{design.x * 2.0f, (48.0f - design.y) * 2.0f}; };
    for (Vec2 inside : {c, c + Vec2{10, 0}, c + Vec2{-10, 0}, c + Vec2{0, 10}, c + Vec2{0, -10}}) {
        const Vec2 p = px(inside);
        EXPECT_TRUE(pixelIs(image, int(p.x), int(p.y), kGreen)) << inside.x << "," << inside.y;
    }
    // The corners of the unturned square lie outside the diamond.
    for (Vec2 corner : {c + Vec2{-7, -7}, c + Vec2{7, -7}, c + Vec2{-7, 7}, c + Vec2{7, 7}}) {
        const Vec2 p = px(corner);
        EXPECT_TRUE(pixelIs(image, int(p.x), int(p.y), kClear)) << corner.x << "," << corner.y;
    }
}

TEST_F(RenderBackendTest, HalfOpacityBlendsWithWhatIsBelow) {
    backend_->beginFrame(kClear);
    draw(rectQuad({0, 0, 32, 48}, kRed));
    draw(rectQuad({0, 0, 16, 48}, {0, 255, 0, 128}));
    const Image image = frame();
    EXPECT_TRUE(pixelIs(image, 10, 40, {127, 128, 0, 255}, 3));
    EXPECT_TRUE(pixelIs(image, 50, 40, kRed));
}

TEST_F(RenderBackendTest, AdditiveAndMultiplyModes) {
    backend_->beginFrame(kClear);
    draw(rectQuad({0, 0, 32, 48}, {200, 100, 0, 255}));
    draw(rectQuad({0, 0, 16, 48}, {0, 100, 100, 255}), BlendMode::Additive);
    draw(rectQuad({16, 0, 16, 48}, {128, 255, 0, 255}), BlendMode::Multiply);
    const Image image = frame();
    EXPECT_TRUE(pixelIs(image, 10, 40, {200, 200, 100, 255}));
    EXPECT_TRUE(pixelIs(image, 50, 40, {100, 100, 0, 255}, 3));
}

TEST_F(RenderBackendTest, TexturedQuadSamplesStraightAlphaAndFlips) {
    // Left texel red, right texel blue with half alpha.
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 1;
    image->rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    RefPtr<Texture> texture(Texture::create(image, "two-texels"));

    backend_->beginFrame({0, 0, 0, 255});
    draw(rectQuad({0, 24, 32, 24}, {255, 255, 255, 255}), BlendMode::Alpha, texture.get());
    draw(rectQuad({0, 0, 32, 24}, {255, 255, 255, 255}, true), BlendMode::Alpha, texture.get());
    const Image out = frame();
    // Upper half as drawn: red on the left, half-bright blue on the right.
    EXPECT_TRUE(pixelIs(out, 4, 20, kRed, 4));
    EXPECT_TRUE(pixelIs(out, 60, 20, {0, 0, 128, 255}, 4));
    // Lower half mirrored.
    EXPECT_TRUE(pixelIs(out, 4, 70, {0, 0, 128, 255}, 4));
    EXPECT_TRUE(pixelIs(out, 60, 70, kRed, 4));
    EXPECT_NE(texture->getBackendData(), nullptr);
}

TEST_F(RenderBackendTest, AFrameStoredTurnedInItsTextureIsDrawnUpright) {
    // A picture of four 8 x 8 blocks stored turned 90 degrees clockwise: red top left, green
    // top right, blue bottom left, white bottom right once upright. Stored, the picture's left
    // column (blue under red) is the top row.
    auto image = std::make_shared<Image>();
    image->width = 16;
    image->height = 16;
    const Color4B stored[2][2] = {{kBlue, kRed}, {{255, 255, 255, 255}, kGreen}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const Color4B c = stored[y / 8][x / 8];
            image->rgba.insert(image->rgba.end(), {c.r, c.g, c.b, c.a});
        }
    RefPtr<Texture> texture(Texture::create(image, "turned"));
    // As a sprite maps such a frame: its left edge is the texture's top row.
    const Rect r{0, 0, 32, 48};
    const Quad turned{{{{r.origin, {0, 0}, {255, 255, 255, 255}},
                        {{r.getMaxX(), r.getMinY()}, {0, 1}, {255, 255, 255, 255}},
                        {{r.getMinX(), r.getMaxY()}, {1, 0}, {255, 255, 255, 255}},
                        {{r.getMaxX(), r.getMaxY()}, {1, 1}, {255, 255, 255, 255}}}}};
    backend_->beginFrame(kClear);
    draw(turned, BlendMode::Alpha, texture.get());
    const Image out = frame();
    EXPECT_TRUE(pixelIs(out, 8, 12, kRed, 4)) << "top left";
    EXPECT_TRUE(pixelIs(out, 56, 12, kGreen, 4)) << "top right";
    EXPECT_TRUE(pixelIs(out, 8, 84, kBlue, 4)) << "bottom left";
    EXPECT_TRUE(pixelIs(out, 56, 84, {255, 255, 255, 255}, 4)) << "bottom right";
}

TEST_F(RenderBackendTest, PremultipliedTexturesBlendAsPremultiplied) {
    // Full blue at half coverage, stored premultiplied as atlases may declare.
    auto image = std::make_shared<Image>();
    image->width = image->height = 1;
    image->rgba = {0, 0, 128, 128};
    RefPtr<Texture> texture(Texture::create(image, "premultiplied texel"));
    texture->setPremultipliedAlpha(true);

    backend_->beginFrame({255, 255, 255, 255});
    draw(rectQuad({0, 0, 32, 48}, {255, 255, 255, 255}), BlendMode::Alpha, texture.get());
    EXPECT_TRUE(pixelIs(frame(), 32, 48, {127, 127, 255, 255}, 4));
}

TEST_F(RenderBackendTest, TextureUploadOutlivingItsRendererIsHarmless) {
    auto image = std::make_shared<Image>();
    image->width = image->height = 1;
    image->rgba = {255, 255, 255, 255};
    RefPtr<Texture> texture(Texture::create(image));
    backend_->beginFrame(kClear);
    draw(rectQuad({0, 0, 8, 8}, kBlue), BlendMode::Alpha, texture.get());
    ASSERT_NE(texture->getBackendData(), nullptr);
    backend_.reset();
    target_.reset();
    // A new renderer uploads again instead of using the dead one's texture.
    useOutput(64, 96);
    backend_->beginFrame(kClear);
    draw(rectQuad({0, 0, 8, 8}, kBlue), BlendMode::Alpha, texture.get());
    EXPECT_TRUE(pixelIs(frame(), 4, 90, kBlue));
}

TEST_F(RenderBackendTest, LetterboxBarsStayBlackAndClipTheScene) {
    // Twice as wide as the 2:3 game area needs: bars left and right.
    useOutput(144, 96);
    ASSERT_EQ(backend_->getView().viewportPixels, Rect(40, 0, 64, 96));
    backend_->beginFrame(kClear);
    draw(rectQuad({-20, 0, 72, 48}, kRed));  // wider than the design area
    const Image image = frame();
    EXPECT_TRUE(pixelIs(image, 20, 48, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 120, 48, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelIs(image, 41, 48, kRed));
    EXPECT_TRUE(pixelIs(image, 102, 48, kRed));
}

TEST_F(RenderBackendTest, PlatformPlacementSurvivesViewsSetByTheEngine) {
    useOutput(144, 96);
    const RenderView placed = backend_->getView();
    backend_->setPlacement(placed);
    // The director knows only the game area's size and the design size.
    RenderView fromEngine;
    fromEngine.designSize = {32, 48};
    fromEngine.viewportPixels = {0, 0, 64, 96};
    fromEngine.outputWidth = 64;
    fromEngine.outputHeight = 96;
    backend_->setView(fromEngine);
    EXPECT_EQ(backend_->getView().viewportPixels, Rect(40, 0, 64, 96));
    EXPECT_EQ(backend_->getView().outputWidth, 144);
    EXPECT_EQ(backend_->getView().designSize, Size(32, 48));
}
