/*
 * Compares colour fills and picture copies blended by the first backend with what SDL draws for
 * the same input, down to the alpha byte. Tests built on the fixture choose an output size, load a
 * picture if they need one, send lists of batches through drawBoth and then compare the two
 * surfaces with expectSameSurfaces. The two tests without the fixture call the row blender and the
 * rectangle finder directly, so a fault there shows without a whole frame around it.
 */
#include "engine/platform/sdl/SoftwareFill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Texture.h"
#include "tests/engine/platform_sdl/TwoBackends.h"

using namespace eng;
using namespace eng::sdl;
using namespace eng::sdl::testing_support;

namespace {

using Quad = std::array<Vertex, 4>;

struct Draw {
    // When false, the batch is drawn with a null texture and shows its vertex colours alone; when
    // true it uses the fixture's current texture, so a test has to call useTexture first.
    bool textured = false;
    std::vector<Quad> quads;  // one batch
};

// The same batches through two backends on one output size, the first blending what it can
// itself, the second leaving everything to SDL; the surfaces (alpha included) must match.
class TwoBackendsTest : public TwoBackendsFixture {
  protected:
    void SetUp() override { useOutput(80, 96, 32.0f); }

    // Each Draw becomes exactly one drawTriangles call, so a case decides for itself which quads
    // share a batch and which are split between calls.
    void drawBoth(const std::vector<Draw>& draws) {
        for (auto& backend : backends_) {
            backend->beginFrame({10, 20, 30, 255});
            for (const Draw& draw : draws) {
                std::vector<Vertex> batch;
                std::vector<std::uint16_t> indices;
                for (const Quad& q : draw.quads) {
                    // The indices go in before the quad's vertices, while batch.size() is still
                    // the quad's first vertex: 0 for the first quad, 4 for the second. Appending
                    // the vertices first would point every index one quad too far. Sixteen-bit
                    // indices limit a batch to 65536 vertices, or 16384 quads.
                    for (std::uint16_t k : kQuadIndices)
                        indices.push_back(static_cast<std::uint16_t>(batch.size() + k));
                    batch.insert(batch.end(), q.begin(), q.end());
                }
                backend->drawTriangles(draw.textured ? texture_.get() : nullptr, batch.data(),
                                       static_cast<int>(batch.size()), indices.data(),
                                       static_cast<int>(indices.size()), BlendMode::Alpha);
            }
            backend->endFrame();
        }
    }

    // Reads the surfaces themselves, four bytes a pixel. The loops run over the first surface's
    // size, so both targets must have the same one. Rows are stepped by pitch, as a surface may
    // pad them beyond four bytes times the width.
    void expectSameSurfaces() {
        const SDL_Surface& own = *targets_[0]->getSurface();
        const SDL_Surface& bySdl = *targets_[1]->getSurface();
        int diffs = 0;
        for (int y = 0; y < own.h; ++y)
            for (int x = 0; x < own.w; ++x) {
                std::uint32_t a = 0, b = 0;
                std::memcpy(
                    &a, static_cast<const std::uint8_t*>(own.pixels) + y * own.pitch + x * 4, 4);
                std::memcpy(
                    &b, static_cast<const std::uint8_t*>(bySdl.pixels) + y * bySdl.pitch + x * 4,
                    4);
                // The comparison comes first, so diffs counts every differing pixel while only the
                // first five are printed.
                if (a != b && diffs++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << a
                                  << " != " << b;
            }
        EXPECT_EQ(diffs, 0);
    }
};

// One texel in three gets a uniform alpha and the others one of the five listed, so each of those
// turns up at least 2 times in 15.
std::uint32_t randomTexel(std::mt19937& rng) {
    static constexpr std::uint32_t kAlphas[] = {0, 255, 128, 1, 254};
    const std::uint32_t a = rng() % 3 == 0 ? rng() & 0xFF : kAlphas[rng() % 5];
    return (rng() & 0x00FFFFFFu) | (a << 24);
}

}  // namespace

TEST_F(TwoBackendsTest, FillsBlendEveryAlphaOverEveryBackgroundAsSdlDoes) {
    // 512 x 768 pixels, two a point: an opaque picture whose columns run through every value
    // (alpha included, as a picture left semi-transparent pixels behind), then one fill a row
    // pair for each alpha in its own colour.
    useOutput(512, 768, 256.0f);
    useTexture(512, 768, [](int x, int y) -> std::uint32_t {
        const std::uint32_t v = static_cast<std::uint32_t>(x / 2);
        // Below row 512 the alpha follows the column, with the lowest bit set so that it is never
        // 0: columns 0 and 1 get 1, columns 12 and 13 (v = 6) get 7.
        const std::uint32_t a = y < 512 ? 255u : v | 1u;
        return v | ((255 - v) << 8) | (((v + static_cast<std::uint32_t>(y)) & 0xFF) << 16) |
               (a << 24);
    });
    Draw fills;
    for (int a = 0; a < 256; ++a) {
        const auto value = static_cast<std::uint8_t>(a);
        // The casts wrap modulo 256, which gives channels unrelated to the alpha and often above
        // it: a = 40 makes 24, 215, 114.
        const Color4B colour{static_cast<std::uint8_t>(a * 7), static_cast<std::uint8_t>(255 - a),
                             static_cast<std::uint8_t>(a ^ 0x5A), value};
        fills.quads.push_back(rectQuad({0, static_cast<float>(a), 256, 1}, colour));
    }
    // The picture goes first, one texel to a pixel, so that the fills blend over it. Each fill
    // spans the full width and so meets all 256 values of v.
    drawBoth({{true, {rectQuad({0, 0, 256, 384})}}, fills});
    expectSameSurfaces();
}

TEST_F(TwoBackendsTest, FillsCoverThePixelsSdlCoversWhereverTheyLie) {
    // 80 x 96 pixels, 32 x 48 points at two pixels a point between bars of 8 pixels.
    const Color4B grey{200, 100, 50, 128}, dark{0, 0, 0, 208};
    // The bar and the scale put a left edge of 3.3 points at 8 + 2 * 3.3 = 14.6 pixels. A width of
    // 0.1 point is 0.2 pixel, which still has to cover a column, unlike a width of zero.
    const std::vector<Draw> cases[] = {
        {{false, {rectQuad({0, 0, 32, 48}, dark)}}},                // the whole game area
        {{false, {rectQuad({-10, -10, 60, 70}, grey)}}},            // over the bars
        {{false, {rectQuad({3.3f, 4.6f, 10.2f, 7.7f}, grey)}}},     // fractional
        {{false, {rectQuad({-2.26f, -3.7f, 5.1f, 6.05f}, grey)}}},  // negative
        {{false, {rectQuad({40, 60, 10, 10}, grey)}}},              // off the output
        {{false, {rectQuad({-30, 5, 10, 10}, grey)}}},              // in a bar only
        {{false, {rectQuad({5, 5, 0.1f, 10}, grey)}}},              // under a pixel wide
        {{false, {rectQuad({5, 5, 0.0f, 10}, grey)}}},              // no width
        {{false, {rectQuad({5, 5, 10, 10}, {9, 9, 9, 0})}}},        // invisible
        {{false, {rectQuad({5, 5, 10, 10}, {9, 99, 199, 255})}}},   // opaque
        {{false,
          {rectQuad({1, 1, 20, 20}, grey), rectQuad({6, 6, 20, 20}, dark),
           rectQuad({11, 3, 15, 30}, {30, 255, 0, 77})}}},  // overlapping in a batch
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        drawBoth(cases[i]);
        expectSameSurfaces();
    }
}

// The quads overlap and many are translucent, so drawing the first backend's own quads ahead of or
// behind the ones left to SDL would change pixels.
TEST_F(TwoBackendsTest, QuadsSdlDrawsAsTrianglesStayInPlaceAmongOwnOnes) {
    std::mt19937 rng(5);
    // At two pixels a point 40 x 30 texels fill 20 x 15 points, so quads of that size are unscaled
    // copies and other sizes are scaled.
    useTexture(40, 30, [&rng](int, int) { return randomTexel(rng); });
    const Color4B grey{200, 100, 50, 128};
    Quad skewed = rectQuad({4, 4, 12, 12}, grey);
    skewed[3].position.x += 3.0f;
    Quad shaded = rectQuad({2, 8, 20, 10}, grey);
    shaded[0].color = {255, 0, 0, 200};
    // The plain copy batched with this quad must not appear in the first backend either, although
    // it could be blended on its own.
    Quad outside = rectQuad({2, 2, 20, 15}, {255, 255, 255, 255}, {0, 0, 1.5f, 1});
    const std::vector<Draw> cases[] = {
        // own copy, scaled copy over it, own copy over that, tinted, own again
        {{true,
          {rectQuad({0, 0, 20, 15}), rectQuad({5, 5, 25, 17}), rectQuad({9, 12, 20, 15}),
           rectQuad({3, 20, 20, 15}, {255, 200, 255, 255}), rectQuad({-4, 24.5f, 20, 15})}}},
        // SDL's first and last, turned frame between own ones
        {{true,
          {rectQuad({1, 1, 22, 15}), rectQuad({4.5f, 3, 20, 15}),
           rectQuad({6, 9, 15, 20}, {255, 255, 255, 255}, {1, 0, -1, 1}),
           rectQuad({10, 20, 20, 15}), rectQuad({0, 30, 30, 18})}}},
        // one texel coordinate outside the picture: SDL refuses the whole batch
        {{true, {rectQuad({0, 0, 20, 15}), outside}}},
        // fills around triangles SDL keeps: skewed, shaded
        {{false,
          {rectQuad({1, 1, 20, 20}, grey), skewed, rectQuad({6, 6, 20, 20}, grey), shaded,
           rectQuad({0, 12, 32, 6}, {0, 0, 0, 208})}}},
        // batches after one another: copies, fills, copies
        {{true, {rectQuad({0, 0, 20, 15}), rectQuad({5, 5, 25, 17})}},
         {false, {rectQuad({3, 3, 20, 20}, grey), skewed}},
         {true, {rectQuad({7, 9, 20, 15})}}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        drawBoth(cases[i]);
        expectSameSurfaces();
    }
}

TEST(SoftwareFill, VectorRowsMatchPlainOnesForEveryAlphaAndWidth) {
    std::mt19937 rng(9);
    for (int a = 0; a < 256; ++a)
        for (const int width : {1, 3, 4, 7, 64, 67}) {
            std::vector<std::uint32_t> plain(static_cast<std::size_t>(width));
            for (auto& p : plain) p = rng();
            std::vector<std::uint32_t> vector = plain;
            const auto alpha = static_cast<Uint8>(a);
            // No channel exceeds the alpha, as in a colour already multiplied by it: alpha 200
            // gives 0 to 200, 100 and 200. The + 1 also keeps the modulus from being zero at alpha
            // 0.
            const SDL_Color c{static_cast<Uint8>(rng() % (a + 1)), static_cast<Uint8>(a / 2),
                              static_cast<Uint8>(a), alpha};
            blendFillRow(plain.data(), width, c, false);
            blendFillRow(vector.data(), width, c, true);
            ASSERT_EQ(plain, vector) << "alpha " << a << ", width " << width;
        }
}

TEST(SoftwareFill, IsFoundOnlyForOneColourUprightRectangles) {
    auto corners = [](float x, float y, float w, float h, SDL_Color c = {9, 8, 7, 100}) {
        return std::array<SDL_Vertex, 4>{{{{x, y + h}, c, {0.5f, 0.5f}},
                                          {{x + w, y + h}, c, {0.5f, 0.5f}},
                                          {{x, y}, c, {0.5f, 0.5f}},
                                          {{x + w, y}, c, {0.5f, 0.5f}}}};
    };
    const auto fill = solidFillOf(corners(10.6f, -3.5f, 0.4f, 30.9f).data());
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->drawn);
    EXPECT_EQ(fill->rect.x, 10);  // truncated, as SDL does
    // Truncation goes towards zero; rounding down would give -4.
    EXPECT_EQ(fill->rect.y, -3);
    EXPECT_EQ(fill->rect.w, 1);  // at least a pixel
    EXPECT_EQ(fill->rect.h, 30);
    // A rectangle without width is still recognised as a fill, only with nothing to draw. That
    // differs from an empty result, which means the quad is no plain fill at all.
    const auto empty = solidFillOf(corners(1, 1, 0, 5).data());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->drawn);
    auto shaded = corners(0, 0, 4, 4);
    shaded[2].color.a = 99;
    EXPECT_FALSE(solidFillOf(shaded.data()));
    auto skewed = corners(0, 0, 4, 4);
    skewed[3].position.x += 1.0f;
    EXPECT_FALSE(solidFillOf(skewed.data()));
    // -3e9 lies below the smallest 32-bit integer, -2147483648, and converting such a float to int
    // is undefined in C++, so the quad has to be turned down.
    EXPECT_FALSE(solidFillOf(corners(-3e9f, 0, 4, 4).data()));
}
