#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/platform/sdl/SoftwareGeometry.h"
#include "engine/resources/Texture.h"

using namespace eng;
using namespace eng::sdl;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// Corners bottom-left, bottom-right, top-left, top-right; `turned` maps the picture as a
// sprite maps a frame stored turned in its atlas.
std::array<Vertex, 4> quad(Rect r, Rect uv, bool turned = false, Color4B color = kWhite) {
    const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
    const Vec2 bl = r.origin, br{r.getMaxX(), r.getMinY()}, tl{r.getMinX(), r.getMaxY()},
               tr{r.getMaxX(), r.getMaxY()};
    if (turned)
        return {{{bl, {u0, v0}, color},
                 {br, {u0, v1}, color},
                 {tl, {u1, v0}, color},
                 {tr, {u1, v1}, color}}};
    return {{{bl, {u0, v1}, color},
             {br, {u1, v1}, color},
             {tl, {u0, v0}, color},
             {tr, {u1, v0}, color}}};
}

// An atlas-sized picture whose every texel tells where it is, so that a texel read from the
// wrong place shows.
RefPtr<Texture> atlas(int width, int height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->rgba.insert(image->rgba.end(),
                               {static_cast<std::uint8_t>(x * 255 / width),
                                static_cast<std::uint8_t>(y * 255 / height),
                                static_cast<std::uint8_t>((x / 64 + y / 64) % 2 * 200), 255});
    return RefPtr<Texture>(Texture::create(image, "atlas"));
}

// The game's own output: 320 x 480 points on 640 x 960 pixels.
class SoftwareGeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_ = std::make_unique<OffscreenTarget>(640, 960);
        ASSERT_TRUE(target_->isValid());
        backend_ = std::make_unique<SdlRenderBackend>(target_->getRenderer());
        backend_->setView(makeRenderView(640, 960, ViewPolicy{}));
    }
    void TearDown() override {
        AutoreleasePool::current().drain();
        backend_.reset();
        target_.reset();
    }

    void drawAsOneCall(const std::vector<std::array<Vertex, 4>>& quads, const Texture* texture,
                       BlendMode blend = BlendMode::Alpha) {
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        for (const auto& q : quads) {
            const auto base = static_cast<std::uint16_t>(vertices.size());
            vertices.insert(vertices.end(), q.begin(), q.end());
            for (std::uint16_t i : {0, 1, 2, 2, 1, 3})
                indices.push_back(static_cast<std::uint16_t>(base + i));
        }
        backend_->drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()),
                                indices.data(), static_cast<int>(indices.size()), blend);
    }

    Image frame() {
        backend_->endFrame();
        auto image = backend_->readPixels();
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace

TEST_F(SoftwareGeometryTest, ManyQuadsInOneCallDrawWhatTheyDrawOneCallEach) {
    // A title screen's worth of one atlas: a background larger than the screen, panels,
    // buttons, a mirrored one and a frame stored turned.
    RefPtr<Texture> texture = atlas(2048, 1220);
    const std::vector<std::array<Vertex, 4>> quads = {
        quad({0, -44, 320, 568}, {0, 0, 0.3125f, 0.931f}),
        quad({10, 24, 310, 361.5f}, {0.627f, 0, 0.303f, 0.593f}),
        quad({62.45f, 229, 196.15f, 111.77f}, {0.627f, 0.594f, 0.274f, 0.262f}),
        quad({21, 120, 128, 47}, {0.752f, 0.858f, -0.125f, 0.077f}),
        quad({171, 61.6f, 128, 39}, {0.126f, 0.933f, 0.125f, 0.064f}, true),
        quad({271, 91.6f, 38, 20}, {0.93f, 0.387f, 0.037f, 0.033f}, false, {255, 255, 255, 128}),
    };
    backend_->beginFrame({0, 0, 0, 255});
    drawAsOneCall(quads, texture.get());
    const Image batched = frame();

    backend_->beginFrame({0, 0, 0, 255});
    for (const auto& q : quads) drawAsOneCall({q}, texture.get());
    const Image separate = frame();
    ASSERT_EQ(batched.rgba.size(), separate.rgba.size());
    EXPECT_TRUE(batched.rgba == separate.rgba);
}

TEST_F(SoftwareGeometryTest, AScreenSizedTurnedFrameFromFarIntoABigAtlasShowsItsOwnTexels) {
    // Only the atlas's lower right, red 200 to 250 and green 149 to 224, is shown; a triangle this
    // large reading that far in overflows the software filler's texel arithmetic unless split.
    RefPtr<Texture> texture = atlas(2048, 2048);
    const Rect region{1610.0f / 2048, 1200.0f / 2048, 400.0f / 2048, 600.0f / 2048};
    for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
        backend_->beginFrame({0, 0, 0, 255});
        drawAsOneCall({quad({0, 0, 320, 480}, region, true)}, texture.get(), blend);
        const Image out = frame();
        int outside = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const std::uint8_t* p = out.pixel(x, y);
                outside += p[0] < 198 || p[0] > 251 || p[1] < 147 || p[1] > 226;
            }
        EXPECT_EQ(outside, 0) << "blend " << static_cast<int>(blend);
    }
}

TEST(SoftwareGeometry, OnlyTheQuadsThatNeedItStayTriangles) {
    // An upright quad keeps its exact corners (SDL copies it as a rectangle) even beside a
    // turned frame and an additive quad in the same call, which get nudged.
    const auto upright = quad({0, 0, 10, 10}, {0, 0, 0.5f, 0.5f});
    const auto turned = quad({20, 0, 10, 10}, {0, 0, 0.5f, 0.5f}, true);
    std::vector<Vertex> design(upright.begin(), upright.end());
    design.insert(design.end(), turned.begin(), turned.end());
    const std::uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    std::vector<SDL_Vertex> pixels;
    for (const Vertex& v : design)
        pixels.push_back(
            {{v.position.x, v.position.y}, {255, 255, 255, 255}, {v.texCoord.x, v.texCoord.y}});
    SoftwareGeometry geometry;
    geometry.prepare(design.data(), pixels, indices, 12, BlendMode::Alpha, 64);
    ASSERT_EQ(pixels.size(), 8u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[i].position.x, design[i].position.x) << i;
    EXPECT_NE(pixels[5].position.x, design[5].position.x);
    EXPECT_EQ(geometry.indices(), std::vector<int>(indices, indices + 12));
}
