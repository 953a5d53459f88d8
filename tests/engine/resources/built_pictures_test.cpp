// Every picture the content tools build in slices: its rows, decoded slice by slice in any
// order and whole, are libpng's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/resources/PngSliceDecoder.h"
#include "engine/resources/PngSlicedPicture.h"
#include "tests/engine/resources/LibpngPixels.h"

using namespace eng;

// Each picture is checked along two paths: single rows in shuffled order, then a freshly opened
// copy with decodeAll() alone, so that neither can lean on work done by the other.
TEST(BuiltPictures, EverySlicedPictureDecodesSliceBySliceInAnyOrderToLibpngsPixels) {
    if (!pngSlicesDecodeHere())
        GTEST_SKIP() << "this build reads slice tables whole";
    const std::filesystem::path images = std::filesystem::path(MW_CONTENT_ROOT) / "images";
    if (!std::filesystem::is_directory(images))
        GTEST_SKIP() << "the content is not built";
    int sliced = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(images)) {
        if (entry.path().extension() != ".png")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::optional<ByteBuffer> bytes = readWholeFile(entry.path().string());
        ASSERT_TRUE(bytes);
        // Copied before open() is handed the buffer; libpng's reading and the second picture both
        // work from this copy.
        const std::vector<std::uint8_t> file(bytes->begin(), bytes->end());
        std::unique_ptr<PngSlicedPicture> picture = PngSlicedPicture::open(*bytes);
        if (!picture)
            continue;
        // open() gives null for a PNG it does not take as sliced; such files are passed over and
        // do not count.
        ++sliced;
        const std::vector<std::uint8_t> expected = slice_fixtures::libpngPixels(file);
        ASSERT_FALSE(expected.empty());
        const Image& image = *picture->picture();
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        std::vector<int> order(static_cast<std::size_t>(image.height));
        for (int y = 0; y < image.height; ++y) order[static_cast<std::size_t>(y)] = y;
        // Seeded by the running count, so the pictures are shuffled differently without true
        // randomness.
        std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(sliced)));
        for (int y : order) {
            ASSERT_TRUE(picture->decodeRows(y, y + 1));
            ASSERT_EQ(std::memcmp(image.rgba.data() + y * row, expected.data() + y * row, row), 0)
                << "row " << y;
            // With all slices decoded, further calls have nothing new to do. Rows not visited by
            // then are covered by the comparison of the whole picture below.
            if (picture->decodedSlices() == picture->sliceCount())
                break;
        }
        ASSERT_TRUE(picture->decodeAll());
        EXPECT_TRUE(image.rgba == expected);

        ByteBuffer again(file.begin(), file.end());
        std::unique_ptr<PngSlicedPicture> whole = PngSlicedPicture::open(again);
        ASSERT_TRUE(whole);
        ASSERT_TRUE(whole->decodeAll());
        EXPECT_TRUE(whole->picture()->rgba == expected);
    }
    // Without this minimum the test would pass even if no picture had been sliced at all.
    EXPECT_GE(sliced, 5) << "the big atlases are written in slices";
}
