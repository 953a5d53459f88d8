#include "engine/platform/sdl/SoftwareScaledBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/platform/sdl/SoftwareBlitKernels.h"
#include "engine/platform/sdl/SoftwareStretch.h"
#include "engine/resources/Texture.h"
#include "tests/engine/platform_sdl/TwoBackends.h"

using namespace eng;
using namespace eng::sdl;
using namespace eng::sdl::testing_support;

namespace {

// Alphas of 0 and 255 take the blend's own branches, so they come often.
std::uint32_t randomTexel(std::mt19937& rng) {
    static constexpr std::uint32_t kAlphas[] = {0, 255, 255, 128, 1, 254};
    std::uint32_t a = rng() & 0xFF;
    if (rng() % 3 != 0)
        a = kAlphas[rng() % 6];
    return (rng() & 0x00FFFFFFu) | (a << 24);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint32_t* rowOf(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

}  // namespace

TEST(LinearStretch, AnySpanOfAnyRowIsWhatSdlsStretchMakesThere) {
    if (!linearStretchMatchesSdl())
        GTEST_SKIP() << "SDL stretches with other arithmetic on this processor";
    std::mt19937 rng(5);
    struct Case {
        int sw, sh, dw, dh;
    };
    // Up, down, by whole and odd factors, from and to a single pixel, and the mask's 2.5.
    for (const Case c : {Case{1, 1, 5, 3},
                         {2, 3, 7, 1},
                         {3, 2, 2, 9},
                         {1, 7, 13, 2},
                         {40, 30, 100, 75},
                         {100, 75, 40, 30},
                         {17, 23, 18, 22},
                         {9, 9, 64, 3},
                         {64, 64, 65, 63},
                         {96, 128, 240, 320},
                         {7, 5, 7, 5}}) {
        SCOPED_TRACE(testing::Message()
                     << c.sw << " x " << c.sh << " to " << c.dw << " x " << c.dh);
        // The stretched part sits inside a larger picture, as a sprite in its atlas.
        Surface picture(
            SDL_CreateRGBSurfaceWithFormat(0, c.sw + 5, c.sh + 4, 32, SDL_PIXELFORMAT_RGBA32));
        Surface bySdl(SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x) rowOf(*picture, y)[x] = randomTexel(rng);
        SDL_Rect part{3, 1, c.sw, c.sh};
        ASSERT_EQ(SDL_SoftStretchLinear(picture.get(), &part, bySdl.get(), nullptr), 0);
        const std::uint32_t* source = rowOf(*picture, part.y) + part.x;
        const int pitch = picture->pitch / 4;
        // The whole row, and spans starting and ending anywhere.
        for (const auto& [first, end] : {std::pair{0, c.dw},
                                         {c.dw / 3, c.dw - c.dw / 4},
                                         {c.dw - 1, c.dw},
                                         {c.dw / 2, c.dw / 2 + 1}}) {
            LinearStretch stretch;
            stretch.prepare(c.sw, c.sh, c.dw, c.dh, first, end);
            int diffs = 0;
            for (int y = 0; y < c.dh; ++y) {
                const std::uint32_t* got = stretch.row(source, pitch, y);
                for (int x = first; x < end; ++x)
                    if (got[x - first] != rowOf(*bySdl, y)[x] && diffs++ < 5)
                        ADD_FAILURE()
                            << "columns " << first << ".." << end << ", pixel " << x << "," << y
                            << ": " << std::hex << got[x - first] << " != " << rowOf(*bySdl, y)[x];
            }
            EXPECT_EQ(diffs, 0);
        }
    }
}

namespace {

// A picture as the darkness mask is made: wholly transparent and opaque parts (opaque colours
// side by side and one above another, so that a stretch must not take one for the other)
// around a middle of random texels, with stray texels in the uniform parts.
std::uint32_t maskLikeTexel(int x, int y, int w, int h, std::mt19937& rng) {
    const int dx = x - w / 2, dy = y - h / 2;
    if (dx * dx + dy * dy < (w / 5) * (w / 5) || rng() % 97 == 0)
        return randomTexel(rng);
    if (y < h / 4)
        return (rng() & 0x00FFFFFFu);  // transparent, in any colour
    if (y > h * 3 / 4)
        return x < w / 2 ? 0xFF000001u : 0xFF102030u;
    return x < w / 3 ? 0xFF000000u : 0xFF102030u;
}

}  // namespace

TEST(LinearStretch, BlendedRowsAreTheStretchedRowsBlendedOnEveryPath) {
    if (!linearStretchMatchesSdl())
        GTEST_SKIP() << "SDL stretches with other arithmetic on this processor";
    std::mt19937 rng(11);
    struct Case {
        int sw, sh, dw, dh;
    };
    // Up by the mask's 2.5 and by odd factors, down, and from a single column or row.
    for (const Case c : {Case{96, 128, 240, 320},
                         {80, 60, 173, 97},
                         {120, 90, 50, 41},
                         {1, 40, 60, 70},
                         {70, 1, 150, 9}}) {
        SCOPED_TRACE(testing::Message()
                     << c.sw << " x " << c.sh << " to " << c.dw << " x " << c.dh);
        Surface picture(
            SDL_CreateRGBSurfaceWithFormat(0, c.sw + 3, c.sh + 2, 32, SDL_PIXELFORMAT_RGBA32));
        Surface bySdl(SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGBA32));
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x)
                rowOf(*picture, y)[x] = maskLikeTexel(x, y, picture->w, picture->h, rng);
        SDL_Rect part{2, 1, c.sw, c.sh};
        ASSERT_EQ(SDL_SoftStretchLinear(picture.get(), &part, bySdl.get(), nullptr), 0);
        const std::uint32_t* source = rowOf(*picture, part.y) + part.x;
        const int pitch = picture->pitch / 4;
        for (const BlendPath path :
             {BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2, BlendPath::Avx512})
            for (const auto& [first, end] :
                 {std::pair{0, c.dw}, {c.dw / 3, c.dw - c.dw / 5}, {c.dw - 1, c.dw}}) {
                LinearStretch stretch;
                stretch.prepare(c.sw, c.sh, c.dw, c.dh, first, end);
                int diffs = 0;
                for (int y = 0; y < c.dh; ++y) {
                    std::vector<std::uint32_t> background(static_cast<std::size_t>(end - first));
                    for (std::uint32_t& pixel : background) pixel = randomTexel(rng);
                    std::vector<std::uint32_t> expected = background, got = background;
                    blendPixelAlpha(rowOf(*bySdl, y) + first, 0, expected.data(), 0, end - first, 1,
                                    BlendPath::Scalar);
                    stretch.blendRow(source, pitch, y, got.data(), path);
                    for (int x = first; x < end; ++x)
                        if (got[x - first] != expected[x - first] && diffs++ < 5)
                            ADD_FAILURE()
                                << "path " << static_cast<int>(path) << ", columns " << first
                                << ".." << end << ", pixel " << x << "," << y << ": " << std::hex
                                << got[x - first] << " != " << expected[x - first];
                }
                EXPECT_EQ(diffs, 0);
            }
    }
}

TEST(ScaledCopy, IsFoundOnlyForQuadsSdlCopiesAtAnotherSize) {
    auto corners = [](float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}) {
        // Output pixels, y down: bottom-left, bottom-right, top-left, top-right.
        return std::array<SDL_Vertex, 4>{{{{x, y + h}, c, {0, 1}},
                                          {{x + w, y + h}, c, {1, 1}},
                                          {{x, y}, c, {0, 0}},
                                          {{x + w, y}, c, {1, 0}}}};
    };
    // The darkness mask: far larger than the output, reaching off every side of it.
    const auto mask =
        scaledCopyOf(corners(-1056.3f, -1348.7f, 2400.9f, 3200.2f).data(), 960, 1280, 640, 960);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->destination.x, -1056);  // truncated, as SDL does
    EXPECT_EQ(mask->destination.y, -1348);
    EXPECT_EQ(mask->destination.w, 2400);
    EXPECT_EQ(mask->destination.h, 3200);
    EXPECT_EQ(mask->source.w, 960);
    EXPECT_TRUE(
        scaledCopyOf(corners(0, 0, 40.5f, 31, {255, 255, 255, 255}).data(), 40, 30, 80, 96));
    EXPECT_FALSE(scaledCopyOf(corners(0, 0, 40.5f, 30.9f).data(), 40, 30, 80, 96));  // unscaled
    EXPECT_FALSE(scaledCopyOf(corners(0, 0, 50, 30, {255, 255, 255, 254}).data(), 40, 30, 80, 96));
    EXPECT_FALSE(scaledCopyOf(corners(0, 0, 50, 30, {255, 0, 255, 255}).data(), 40, 30, 80, 96));
    EXPECT_FALSE(scaledCopyOf(corners(81, 0, 50, 30).data(), 40, 30, 80, 96));   // off the output
    EXPECT_FALSE(scaledCopyOf(corners(0, 0, 0.5f, 30).data(), 40, 30, 80, 96));  // no width
    auto skewed = corners(0, 0, 50, 30);
    skewed[3].position.x += 1.0f;
    EXPECT_FALSE(scaledCopyOf(skewed.data(), 40, 30, 80, 96));
    auto flipped = corners(0, 0, 50, 30);
    std::swap(flipped[0].tex_coord, flipped[1].tex_coord);
    std::swap(flipped[2].tex_coord, flipped[3].tex_coord);
    EXPECT_FALSE(scaledCopyOf(flipped.data(), 40, 30, 80, 96));
}

namespace {

using Quad = std::array<Vertex, 4>;

// The same frames through two backends, one blending what it can itself and one leaving all
// to SDL, on 80 x 96 pixels: 32 x 48 points at two pixels a point between bars of 8 pixels.
// Every frame lies over a background of random texels, drawn unscaled.
class ScaledBlendingTest : public TwoBackendsFixture {
  protected:
    void SetUp() override {
        useOutput(80, 96, 32.0f);
        std::mt19937 rng(9);
        useTexture(64, 96, [&rng](int, int) { return randomTexel(rng); });
        background_ = texture_;
        // 40 x 30 texels of every kind, with a border of different ones around a middle part.
        useTexture(40, 30, [&rng](int, int) { return randomTexel(rng); });
    }

    void TearDown() override {
        background_ = nullptr;
        TwoBackendsFixture::TearDown();
    }

    void drawBoth(const std::vector<std::vector<Quad>>& batches) {
        for (auto& backend : backends_) {
            backend->beginFrame({10, 20, 30, 255});
            const Quad back = rectQuad({0, 0, 32, 48});
            backend->drawTriangles(background_.get(), back.data(), 4, kQuadIndices.data(), 6,
                                   BlendMode::Alpha);
            for (const auto& quads : batches) {
                std::vector<Vertex> batch;
                std::vector<std::uint16_t> indices;
                for (const Quad& q : quads) {
                    for (std::uint16_t k : kQuadIndices)
                        indices.push_back(static_cast<std::uint16_t>(batch.size() + k));
                    batch.insert(batch.end(), q.begin(), q.end());
                }
                backend->drawTriangles(texture_.get(), batch.data(), static_cast<int>(batch.size()),
                                       indices.data(), static_cast<int>(indices.size()),
                                       BlendMode::Alpha);
            }
            backend->endFrame();
        }
    }

    // The whole surfaces, alpha included.
    void expectSameSurfaces() {
        SDL_Surface& own = *targets_[0]->getSurface();
        SDL_Surface& bySdl = *targets_[1]->getSurface();
        int diffs = 0;
        for (int y = 0; y < own.h; ++y)
            for (int x = 0; x < own.w; ++x)
                if (rowOf(own, y)[x] != rowOf(bySdl, y)[x] && diffs++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex
                                  << rowOf(own, y)[x] << " != " << rowOf(bySdl, y)[x];
        EXPECT_EQ(diffs, 0);
    }

    RefPtr<Texture> background_;
};

}  // namespace

TEST_F(ScaledBlendingTest, ScaledPicturesLookAsSdlDrawsThemWhereverTheyLie) {
    // Up and down, by whole and odd factors, at whole and fractional points; inside the game
    // area, overhanging it into the bars at the sides or at the top and bottom (where SDL
    // clips its stretch), and overhanging the output (where SDL stretches the whole copy
    // first).
    for (const auto& [outputWidth, outputHeight] : {std::pair{80, 96}, {64, 112}}) {
        useOutput(outputWidth, outputHeight, 32.0f);
        for (const auto& [w, h] :
             {std::pair{40.0f, 30.0f}, {7.3f, 5.1f}, {13.0f, 21.7f}, {61.1f, 9.0f}})
            for (const float x : {0.0f, 3.25f, -1.3f, -3.6f, -5.5f, 20.1f, 28.0f})
                for (const float y : {0.0f, 1.7f, -1.2f, -3.7f, -8.8f, 33.3f, 42.6f}) {
                    SCOPED_TRACE(testing::Message() << outputWidth << " x " << outputHeight << ": "
                                                    << w << " x " << h << " at " << x << "," << y);
                    drawBoth({{rectQuad({x, y, w, h})}});
                    expectSameSurfaces();
                }
    }
}

TEST_F(ScaledBlendingTest, PartsTinyAndHugeCopiesLookAsSdlDrawsThem) {
    const std::vector<Quad> cases[] = {
        // Parts of the picture, the middle one scaled up past its neighbours' texels.
        {rectQuad({2, 3, 17, 9}, {255, 255, 255, 255}, {0.25f, 0.2f, 0.5f, 0.4f})},
        {rectQuad({-3, 30, 40, 21}, {255, 255, 255, 255}, {0.6f, 0.0f, 0.4f, 0.3f})},
        // A single texel stretched, and a picture squeezed to a pixel.
        {rectQuad({4, 4, 9, 6}, {255, 255, 255, 255}, {0.5f, 0.5f, 0.025f, 1.0f / 30})},
        {rectQuad({5.2f, 7.7f, 0.5f, 0.5f})},
        {rectQuad({5.2f, 7.7f, 0.5f, 12.0f})},
        // Far larger than the output on every side (as the darkness mask), and on one.
        {rectQuad({-300, -410, 640, 901})},
        {rectQuad({-1.5f, -900, 30, 1000})},
        {rectQuad({-1000, -800, 2000, 1500})},
    };
    for (const auto& quads : cases) {
        drawBoth({quads});
        expectSameSurfaces();
    }
}

TEST_F(ScaledBlendingTest, ScaledCopiesStackWithOthersAsSdlStacksThem) {
    const Quad scaled = rectQuad({1.5f, 2.5f, 25, 19});
    const Quad unscaled = rectQuad({6, 8, 20, 15});
    const Quad tinted = rectQuad({3, 4, 30, 15}, {255, 200, 255, 255});
    const Quad faded = rectQuad({-3, 14, 11, 35}, {255, 255, 255, 128});
    const Quad turned = {{{{4, 4}, {0, 1}, {255, 255, 255, 255}},
                          {{24, 8}, {1, 1}, {255, 255, 255, 255}},
                          {{0, 24}, {0, 0}, {255, 255, 255, 255}},
                          {{20, 28}, {1, 0}, {255, 255, 255, 255}}}};
    drawBoth(
        {{scaled, unscaled, tinted, scaled}, {faded, scaled, turned, rectQuad({9, 1, 7, 40})}});
    expectSameSurfaces();
    drawBoth({{tinted}, {scaled, scaled}, {unscaled, rectQuad({-10, -10, 60, 70}), unscaled}});
    expectSameSurfaces();
    // Strips of one texel row each, every destination row sampling it alike.
    const Color4B white{255, 255, 255, 255};
    drawBoth({{rectQuad({2, 2, 20, 3}, white, {0.0f, 0.5f, 0.5f, 1.0f / 30}),
               rectQuad({2, 10, 20, 3}, white, {0.5f, 0.2f, 0.5f, 1.0f / 30})}});
    expectSameSurfaces();
}

TEST_F(ScaledBlendingTest, UniformPartsOfScaledPicturesLookAsSdlDrawsThem) {
    // Transparent and opaque parts left alone and stored instead of stretched, at the mask's
    // 2.5 and at odd factors, inside the game area and overhanging the output.
    std::mt19937 rng(3);
    useTexture(60, 48, [&rng](int x, int y) { return maskLikeTexel(x, y, 60, 48, rng); });
    for (const Rect& quad : {Rect{-20, -30, 75, 120}, Rect{0.5f, 1.5f, 31, 46}, Rect{3, 2, 150, 8},
                             Rect{-44.2f, -60.7f, 150, 120}, Rect{2, 5, 13, 11}})
        for (const Rect& part : {Rect{0, 0, 1, 1}, Rect{0.1f, 0.2f, 0.5f, 0.6f}}) {
            SCOPED_TRACE(testing::Message() << quad.origin.x << "," << quad.origin.y << " "
                                            << quad.size.width << " x " << quad.size.height);
            drawBoth({{rectQuad(quad, {255, 255, 255, 255}, part)}});
            expectSameSurfaces();
        }
}
