#include "engine/platform/sdl/SoftwareBlitRuns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace eng::sdl;

namespace {

constexpr BlendPath kPaths[] = {BlendPath::Scalar, BlendPath::Sse2, BlendPath::Avx2,
                                BlendPath::Avx512};

// Alphas of 0 and 255 take their own branches, so they come often; the rest uniformly.
std::uint32_t randomPixel(std::mt19937& rng) {
    const std::uint32_t rgb = rng() & 0x00FFFFFFu;
    const std::uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() & 0xFF;
    return rgb | (a << 24);
}

}  // namespace

// Rows like the darkness mask's: long transparent and opaque runs, one run of opaque colours
// that change every few texels, and translucent stretches, in the first rows with short pieces
// of both inside and in the last ones only translucent (the light of the mask), which blend
// without looking at each texel.
TEST(TexelRuns, BlendRowsAsThePlainBlendDoesFromAnyColumnToAny) {
    constexpr int kW = 300, kH = 8;
    std::mt19937 rng(41);
    std::vector<std::uint32_t> texels(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint32_t& t = texels[static_cast<std::size_t>(y * kW + x)];
            if (x < 40)
                t = (0x00ABCDEFu * static_cast<std::uint32_t>(x % 3)) & 0x00FFFFFFu;  // any colour
            else if (x < 90)
                t = 0xFF000000u;
            else if (x < 130)
                t = 0xFF000000u | static_cast<std::uint32_t>(x / 5) * 0x010203u;
            else if (y < 4)
                t = randomPixel(rng);
            else
                t = (randomPixel(rng) & 0x00FFFFFFu) | ((1 + rng() % 254) << 24);
        }
    // In an order that starts a row's blend in a later run than the last one and then in an
    // earlier one again.
    const std::pair<int, int> spans[] = {{0, kW},    {0, 1},     {39, 41},      {45, 200},
                                         {129, 131}, {131, 299}, {17, 17 + 64}, {250, kW},
                                         {60, 140},  {95, 97},   {299, kW},     {89, 91}};
    {
        TexelRuns runs(texels.data(), kW, kW, kH);
        const auto& first = runs.row(0);
        ASSERT_GE(first.size(), 3u);
        EXPECT_EQ(first[0].kind, TexelRuns::Kind::Skip);
        EXPECT_EQ(first[0].length, 40);
        EXPECT_EQ(first[1].kind, TexelRuns::Kind::Fill);
        EXPECT_EQ(first[1].length, 50);
        EXPECT_EQ(first[2].kind, TexelRuns::Kind::Blend);  // colours too short-lived to fill
        EXPECT_EQ(first[2].start, 90);
    }
    for (const BlendPath path : kPaths) {
        TexelRuns runs(texels.data(), kW, kW, kH);
        // Twice: the first blend of a run weighs it, the second reads what was kept.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [from, to] : spans)
                for (int y = 0; y < kH; ++y) {
                    SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path) << ", row "
                                                    << y << ", " << from << " to " << to);
                    std::vector<std::uint32_t> want(static_cast<std::size_t>(to - from));
                    for (auto& p : want) p = rng();
                    std::vector<std::uint32_t> got = want;
                    blendPixelAlpha(texels.data() + y * kW + from, kW, want.data(), 0, to - from, 1,
                                    BlendPath::Scalar);
                    runs.blendRow(y, from, to, got.data(), path);
                    EXPECT_EQ(got, want);
                }
    }
}
