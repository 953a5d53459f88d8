#include "engine/platform/sdl/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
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

// Alphas of 0 and 255 take their own branches, so they come often; the rest uniformly.
std::uint32_t randomPixel(std::mt19937& rng) {
    const std::uint32_t rgb = rng() & 0x00FFFFFFu;
    std::uint32_t a = rng() & 0xFF;
    switch (rng() % 4) {
        case 0:
            a = 0;
            break;
        case 1:
            a = 255;
            break;
        default:
            break;
    }
    return rgb | (a << 24);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface makeSurface(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

std::uint32_t* row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch);
}

void fill(SDL_Surface& s, std::mt19937& rng) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) row(s, y)[x] = randomPixel(rng);
}

constexpr BlendPath kPaths[] = {BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2,
                                BlendPath::Avx512};

// How a blend takes its texels: straight from the picture, weighted once beforehand, or
// weighted and all known to be translucent.
enum class Texels { Plain, Weighted, Translucent };

void blendWith(Texels texels, BlendPath path, SDL_Surface& src, SDL_Surface& dst) {
    if (texels == Texels::Plain) {
        blendPixelAlpha(row(src, 0), src.pitch / 4, row(dst, 0), dst.pitch / 4, src.w, src.h, path);
        return;
    }
    std::vector<std::uint32_t> weighted(static_cast<std::size_t>(src.w));
    for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < src.w; ++x) weighted[x] = weightedTexel(row(src, y)[x]);
        if (texels == Texels::Translucent)
            blendTranslucentRow(weighted.data(), row(dst, y), src.w, path);
        else
            blendWeightedRow(weighted.data(), row(dst, y), src.w, path);
    }
}

// Blends src over a copy of dst with SDL's own blit and with each of our paths, from plain
// and from weighted texels (and as translucent ones when none has an alpha of 0 or 255), and
// expects every result to match SDL's exactly.
void expectSameAsSdl(SDL_Surface& src, SDL_Surface& dst) {
    bool translucent = true;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const std::uint32_t a = row(src, y)[x] >> 24;
            translucent = translucent && a != 0 && a != 255;
        }
    Surface bySdl = makeSurface(dst.w, dst.h);
    for (int y = 0; y < dst.h; ++y) std::memcpy(row(*bySdl, y), row(dst, y), dst.w * 4u);
    SDL_SetSurfaceBlendMode(&src, SDL_BLENDMODE_BLEND);
    SDL_Rect where{0, 0, src.w, src.h};
    ASSERT_EQ(SDL_BlitSurface(&src, nullptr, bySdl.get(), &where), 0);
    for (const Texels texels : {Texels::Plain, Texels::Weighted, Texels::Translucent})
        for (const BlendPath path : kPaths) {
            if (texels == Texels::Translucent && !translucent)
                continue;
            SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", "
                                            << static_cast<int>(texels) << " texels");
            Surface ours = makeSurface(dst.w, dst.h);
            for (int y = 0; y < dst.h; ++y) std::memcpy(row(*ours, y), row(dst, y), dst.w * 4u);
            blendWith(texels, path, src, *ours);
            int diffs = 0;
            for (int y = 0; y < dst.h; ++y)
                for (int x = 0; x < dst.w; ++x) {
                    const std::uint32_t want = row(*bySdl, y)[x], got = row(*ours, y)[x];
                    if (got != want && diffs++ < 5)
                        ADD_FAILURE() << "differs at " << x << "," << y << ": " << std::hex << got
                                      << " != " << want << " (src " << row(src, y)[x] << ", dst "
                                      << row(dst, y)[x] << ")";
                }
            EXPECT_EQ(diffs, 0);
        }
}

}  // namespace

TEST(SoftwareBlit, MatchesSdlsBlitOverRandomPixelsOfManyWidths) {
    std::mt19937 rng(25);
    // Widths off a multiple of eight end in the narrower paths' tails; 1025 rows of 257 make
    // a quarter million pixels.
    for (const auto& [w, h] :
         {std::pair{1, 3}, {3, 5}, {4, 4}, {7, 9}, {12, 3}, {15, 2}, {64, 64}, {257, 1025}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Surface src = makeSurface(w, h), dst = makeSurface(w, h);
        fill(*src, rng);
        fill(*dst, rng);
        expectSameAsSdl(*src, *dst);
    }
}

TEST(SoftwareBlit, MatchesSdlsBlitOverTranslucentPixelsOfManyWidths) {
    std::mt19937 rng(26);
    for (const auto& [w, h] : {std::pair{1, 2}, {5, 3}, {8, 8}, {17, 5}, {31, 4}, {640, 33}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Surface src = makeSurface(w, h), dst = makeSurface(w, h);
        fill(*dst, rng);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                row(*src, y)[x] = (rng() & 0x00FFFFFFu) | ((1 + rng() % 254) << 24);
        // Both ends of the translucent range, where SDL's rounding is closest to a copy or a skip.
        row(*src, 0)[0] = (row(*src, 0)[0] & 0x00FFFFFFu) | (1u << 24);
        row(*src, h - 1)[w - 1] = (row(*src, h - 1)[w - 1] & 0x00FFFFFFu) | (254u << 24);
        expectSameAsSdl(*src, *dst);
    }
}

TEST(SoftwareBlit, MatchesSdlsBlitForEveryAlphaOverEveryBackground) {
    // Row a, column d: source alpha a over a background of d in every channel, the source's
    // colour channels taking each value once per row across three channels.
    Surface src = makeSurface(256, 256), dst = makeSurface(256, 256);
    std::mt19937 rng(7);
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t d = 0; d < 256; ++d) {
            const std::uint32_t s = (d * 7 + a) & 0xFF;
            row(*src, static_cast<int>(a))[d] =
                s | ((255 - s) << 8) | ((s ^ 0x5A) << 16) | (a << 24);
            row(*dst, static_cast<int>(a))[d] = d | (d << 8) | (d << 16) | ((rng() & 0xFF) << 24);
        }
    expectSameAsSdl(*src, *dst);
}

TEST(SoftwareBlit, FillsExactlyTheRowAskedFor) {
    for (const BlendPath path : kPaths)
        for (int width = 0; width <= 40; ++width) {
            SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", " << width);
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) + 2, 0x12345678u);
            fillRow(pixels.data() + 1, width, 0xFF000000u + static_cast<std::uint32_t>(width),
                    path);
            EXPECT_EQ(pixels.front(), 0x12345678u);
            EXPECT_EQ(pixels.back(), 0x12345678u);
            for (int x = 1; x <= width; ++x)
                EXPECT_EQ(pixels[x], 0xFF000000u + static_cast<std::uint32_t>(width));
        }
}

namespace {

// The same draws through two backends, one blending unscaled copies itself and one leaving
// everything to SDL, on 80 x 96 pixels: 32 x 48 points at two pixels a point between bars of
// 8 pixels, which nothing may spill into.
class OwnBlendingTest : public TwoBackendsFixture {
  protected:
    // 40 x 30 random texels: 20 x 15 points unscaled.
    void SetUp() override {
        useOutput(80, 96, 32.0f);
        std::mt19937 rng(3);
        useTexture(40, 30, [&rng](int, int) { return randomPixel(rng); });
    }

    void drawBoth(const std::vector<std::array<Vertex, 4>>& quads) {
        for (auto& backend : backends_) {
            backend->beginFrame({10, 20, 30, 255});
            for (const auto& q : quads)
                backend->drawTriangles(texture_.get(), q.data(), 4, kQuadIndices.data(), 6,
                                       BlendMode::Alpha);
            std::vector<Vertex> batch;
            for (const auto& q : quads) batch.insert(batch.end(), q.begin(), q.end());
            std::vector<std::uint16_t> indices;
            for (std::size_t i = 0; i < quads.size(); ++i)
                for (std::uint16_t k : kQuadIndices)
                    indices.push_back(static_cast<std::uint16_t>(i * 4 + k));
            backend->drawTriangles(texture_.get(), batch.data(), static_cast<int>(batch.size()),
                                   indices.data(), static_cast<int>(indices.size()),
                                   BlendMode::Alpha);
            backend->endFrame();
        }
    }

    void expectSamePixels() {
        const auto own = backends_[0]->readPixels();
        const auto bySdl = backends_[1]->readPixels();
        ASSERT_TRUE(own && bySdl);
        int diffs = 0;
        for (int y = 0; y < own->height; ++y)
            for (int x = 0; x < own->width; ++x)
                if (std::memcmp(own->pixel(x, y), bySdl->pixel(x, y), 4) != 0 && diffs++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        EXPECT_EQ(diffs, 0);
    }
};

}  // namespace

TEST_F(OwnBlendingTest, UnscaledPicturesLookAsSdlDrawsThemWhereverTheyLie) {
    // Whole and fractional points, half-texel and odd offsets, overhanging every edge of the
    // game area and lying wholly in a bar or beyond the output.
    for (const float x : {0.0f, 3.0f, 5.25f, 7.77f, -4.4f, -19.9f, 14.5f, 25.1f, -30.0f, 40.0f})
        for (const float y : {0.0f, 2.3f, -6.6f, 36.0f, 40.2f, -14.9f}) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            drawBoth({rectQuad({x, y, 20, 15}), rectQuad({y + 10, x + 5, 20, 15})});
            expectSamePixels();
        }
}

TEST_F(OwnBlendingTest, LargePicturesFillAndSkipTheirRunsAsSdlBlendsThem) {
    // 800 x 720 pixels (400 x 480 points with bars) and a picture like the darkness mask: a
    // translucent disk in opaque black, with a transparent band, a band of opaque colours that
    // change every few texels, and short runs at the disk's rim.
    useOutput(800, 720, 240.0f);
    std::mt19937 rng(11);
    useTexture(600, 500, [&rng](int x, int y) -> std::uint32_t {
        const int dx = x - 300, dy = y - 250;
        if (dx * dx + dy * dy < 200 * 200)
            return randomPixel(rng);
        if (y > 450 && y < 470)
            return 0x00123456u;
        if (y > 470 && y < 490)
            return 0xFF000000u | static_cast<std::uint32_t>(x / 5) * 0x010203u;
        return x % 97 == 0 ? 0xFF000010u : 0xFF000000u;
    });
    // The first frame blends the texels as they are; later frames go through the runs.
    for (const float x : {0.0f, -40.3f, 33.7f, -200.0f})
        for (const float y : {0.0f, 12.5f, -100.1f, 230.0f}) {
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            drawBoth({rectQuad({x, y, 300, 250})});
            expectSamePixels();
        }
}

TEST_F(OwnBlendingTest, ScaledTintedFlippedAndPartPicturesLookAsSdlDrawsThem) {
    const std::vector<std::array<Vertex, 4>> cases[] = {
        {rectQuad({3, 4, 25, 15})},                                                     // scaled
        {rectQuad({3, 4, 20, 15}, {255, 200, 255, 255})},                               // tinted
        {rectQuad({3, 4, 20, 15}, {255, 255, 255, 128})},                               // faded
        {rectQuad({3, 4, 20, 15}, {255, 255, 255, 255}, {1, 0, -1, 1})},                // flipped
        {rectQuad({3, 4, 10, 7.5f}, {255, 255, 255, 255}, {0.25f, 0.5f, 0.5f, 0.5f})},  // part
        {rectQuad({1, 1, 20, 15}), rectQuad({9, 20, 22, 15})},  // one of two scaled
    };
    for (const auto& quads : cases) {
        drawBoth(quads);
        expectSamePixels();
    }
}

TEST(UnscaledCopy, IsFoundOnlyForQuadsSdlCopiesTexelForTexel) {
    auto corners = [](float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}) {
        // Output pixels, y down: bottom-left, bottom-right, top-left, top-right.
        return std::array<SDL_Vertex, 4>{{{{x, y + h}, c, {0, 1}},
                                          {{x + w, y + h}, c, {1, 1}},
                                          {{x, y}, c, {0, 0}},
                                          {{x + w, y}, c, {1, 0}}}};
    };
    const auto copy = unscaledCopyOf(corners(10.6f, -3.5f, 40, 30).data(), 40, 30, 80, 96);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->destination.x, 10);  // truncated, as SDL does
    EXPECT_EQ(copy->destination.y, -3);
    EXPECT_EQ(copy->source.w, 40);
    EXPECT_EQ(copy->source.h, 30);
    EXPECT_FALSE(unscaledCopyOf(corners(0, 0, 41, 30).data(), 40, 30, 80, 96));
    EXPECT_FALSE(unscaledCopyOf(corners(0, 0, 40, 30, {0, 0, 0, 255}).data(), 40, 30, 80, 96));
    EXPECT_FALSE(unscaledCopyOf(corners(90, 0, 40, 30).data(), 40, 30, 80, 96));  // off screen
    auto skewed = corners(0, 0, 40, 30);
    skewed[3].position.x += 1.0f;
    EXPECT_FALSE(unscaledCopyOf(skewed.data(), 40, 30, 80, 96));
}
