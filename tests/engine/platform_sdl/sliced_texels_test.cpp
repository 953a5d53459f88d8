// A picture stored in slices is blended by the software target from the rows it reads alone:
// only their slices are decoded, and the frame comes out as SDL draws the whole picture.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngSliceDecoder.h"
#include "engine/resources/PngSlicedPicture.h"
#include "tests/engine/platform_sdl/TwoBackends.h"
#include "tests/engine/resources/SlicedPngFixtures.h"

using namespace eng;
using namespace eng::sdl;
using namespace eng::sdl::testing_support;
using namespace eng::slice_fixtures;

namespace {

// Holds the same picture twice: sliced_ decodes on demand and is drawn by backend 0, whole_ is
// decoded up front and drawn by backend 1 as the reference. The two frames must match pixel for
// pixel.
class SlicedTexelsTest : public TwoBackendsFixture {
  protected:
    void SetUp() override {
        if (!pngSlicesDecodeHere())
            GTEST_SKIP() << "this build reads slice tables whole";
        useOutput(80, 96, 32.0f);
        // 40 x 64 texels in slices of 4 rows.
        const Stream s = slicedStream(40, 64, 4, 4);
        const Bytes file = pngFile(s, encodePngSliceTable(s.table));
        std::optional<Image> whole = decodePlainPng(file.data(), file.size(), false);
        ASSERT_TRUE(whole);
        ByteBuffer bytes(file.begin(), file.end());
        std::unique_ptr<PngSlicedPicture> slices = PngSlicedPicture::open(bytes, "sliced");
        ASSERT_TRUE(slices);
        // The texture will own the slices. This bare pointer is kept only to count decoded ones
        // and is valid as long as sliced_ lives.
        slices_ = slices.get();
        // Opened holds a unique_ptr and cannot be copied, so the lambda shares it through a
        // shared_ptr. Moving out of it means the slices can be handed over once.
        auto opened = std::make_shared<Texture::Opened>();
        opened->slices = std::move(slices);
        sliced_ = Texture::createOpenedOnFirstUse(
            40, 64, [opened] { return std::move(*opened); }, "sliced");
        whole_ = Texture::create(std::make_shared<const Image>(std::move(*whole)), "whole");
    }

    void TearDown() override {
        sliced_ = nullptr;
        whole_ = nullptr;
        TwoBackendsFixture::TearDown();
    }

    void draw(const std::array<Vertex, 4>& quad) {
        for (std::size_t i = 0; i < backends_.size(); ++i) {
            backends_[i]->drawTriangles(i == 0 ? sliced_.get() : whole_.get(), quad.data(), 4,
                                        kQuadIndices.data(), 6, BlendMode::Alpha);
        }
    }

    // Ends both frames and counts the pixels that differ in any channel, alpha included. A failed
    // read gives -1, so a caller expecting 0 fails too.
    int differences() {
        std::array<std::optional<Image>, 2> read;
        for (std::size_t i = 0; i < 2; ++i) {
            backends_[i]->endFrame();
            read[i] = backends_[i]->readPixels();
        }
        EXPECT_TRUE(read[0] && read[1]);
        if (!read[0] || !read[1])
            return -1;
        int diffs = 0;
        for (std::size_t p = 0; p < read[0]->rgba.size(); p += 4)
            diffs += std::memcmp(&read[0]->rgba[p], &read[1]->rgba[p], 4) != 0;
        return diffs;
    }

    PngSlicedPicture* slices_ = nullptr;
    RefPtr<Texture> sliced_, whole_;
};

}  // namespace

TEST_F(SlicedTexelsTest, CopiesDecodeOnlyTheSlicesOfTheRowsTheyReadAndLookAsSdlsOwn) {
    for (auto& backend : backends_) backend->beginFrame({10, 20, 30, 255});
    // Unscaled (2 pixels a point): texel rows 8 to 20, three slices.
    draw(rectQuad({2, 10, 20, 6}, {255, 255, 255, 255}, {0, 8.0f / 64, 1, 12.0f / 64}));
    EXPECT_EQ(differences(), 0);
    // Slices hold 4 rows, so rows 8 to 19 lie in slices 2, 3 and 4.
    EXPECT_EQ(slices_->decodedSlices(), 3u);
    EXPECT_FALSE(sliced_->isDecoded());

    // Scaled: texel rows 40 to 48 stretched; two slices more.
    for (auto& backend : backends_) backend->beginFrame({10, 20, 30, 255});
    draw(rectQuad({4, 20, 15, 11}, {255, 255, 255, 255}, {0, 40.0f / 64, 0.5f, 8.0f / 64}));
    EXPECT_EQ(differences(), 0);
    // The count runs on from the first draw: rows 40 to 47 add slices 10 and 11 to the three
    // before.
    EXPECT_EQ(slices_->decodedSlices(), 5u);
    EXPECT_FALSE(sliced_->isDecoded());

    // Tinted: SDL draws it, from the whole picture.
    for (auto& backend : backends_) backend->beginFrame({10, 20, 30, 255});
    draw(rectQuad({4, 4, 20, 32}, {200, 255, 255, 255}));
    EXPECT_EQ(differences(), 0);
    EXPECT_TRUE(sliced_->isDecoded());
    // 64 rows make 16 slices. The five decoded earlier are not counted a second time.
    EXPECT_EQ(slices_->decodedSlices(), slices_->sliceCount());
}
