/*
 * Checks PngSlicedPicture, which decodes a PNG slice by slice as rows are asked for, guided by a
 * table of slices stored in the file. The tests build files from a fixture stream and its table,
 * then compare the rows with libpng's pixels or expect a refusal. A picture goes from open, which
 * decodes nothing, through decodeRows calls in any order to decodeAll, and they fill the one image
 * that picture() gives. The cases cover wrong tables, damaged image data, threads asking at once
 * and a Texture that opens its picture on first use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/PngSliceDecoder.h"
#include "engine/resources/PngSlicedPicture.h"
#include "engine/resources/Texture.h"
#include "tests/engine/resources/LibpngPixels.h"
#include "tests/engine/resources/SlicedPngFixtures.h"

using namespace eng;
using namespace eng::slice_fixtures;

namespace {

ByteBuffer bufferOf(const Bytes& file) {
    return ByteBuffer(file.begin(), file.end());
}

// The buffer is gone once this returns, so the picture handed back must itself hold whatever it
// still needs. Null means that open refused the file.
std::unique_ptr<PngSlicedPicture> openBytes(const Bytes& file) {
    ByteBuffer bytes = bufferOf(file);
    return PngSlicedPicture::open(bytes, "test picture");
}

// Whether rows [first, end) of the picture are those of `expected` (RGBA rows of its width).
bool rowsMatch(const PngSlicedPicture& picture, const Bytes& expected, int first, int end) {
    // Reads only the rows asked about, since others may not be decoded yet or may be being written
    // by another thread. The caller keeps end within the picture's height.
    const Image& image = *picture.picture();
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    return std::memcmp(image.rgba.data() + first * row, expected.data() + first * row,
                       (end - first) * row) == 0;
}

// Changes a copy of the table and stores it with the untouched image data, so the table is the
// only thing that differs.
Bytes withTable(const Stream& s, const std::function<void(PngSliceTable&)>& change) {
    PngSliceTable t = s.table;
    change(t);
    return pngFile(s, encodePngSliceTable(t));
}

class PngSlicedPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!pngSlicesDecodeHere())
            GTEST_SKIP() << "this build reads slice tables whole";
    }
};

}  // namespace

TEST_F(PngSlicedPictureTest, RowsAskedForInAnyOrderAreLibpngsAndOnlyTheirSlicesAreDecoded) {
    struct Case {
        const char* name;
        int w, h, channels, sliceRows;
        std::size_t pieces;
    };
    const std::vector<Case> cases = {
        {"RGBA", 61, 53, 4, 8, 1},
        {"RGB over many IDAT chunks", 101, 45, 3, 8, 17},
        {"a slice a row", 23, 17, 4, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stream s = slicedStream(c.w, c.h, c.channels, c.sliceRows);
        const Bytes file = pngFile(s, encodePngSliceTable(s.table), Place::BeforeData, c.pieces);
        const Bytes expected = libpngPixels(file);
        ASSERT_FALSE(expected.empty());
        for (unsigned seed = 0; seed < 4; ++seed) {
            std::unique_ptr<PngSlicedPicture> picture = openBytes(file);
            ASSERT_TRUE(picture);
            ASSERT_EQ(picture->sliceCount(), s.table.slices.size());
            EXPECT_EQ(picture->decodedSlices(), 0u) << "opening decodes nothing";
            std::mt19937 random(seed);
            std::vector<bool> touched(picture->sliceCount(), false);
            for (int ask = 0; ask < 5; ++ask) {
                const int first = static_cast<int>(random() % c.h);
                // The end may pass the last row: of 53 rows, first can be 52 and end 57.
                // decodeRows has to accept that; only the comparison below clamps it.
                const int end = first + 1 + static_cast<int>(random() % 5);
                ASSERT_TRUE(picture->decodeRows(first, end));
                for (std::size_t i = 0; i < touched.size(); ++i) {
                    const int sliceFirst = static_cast<int>(s.table.slices[i].firstRow);
                    // The table gives only first rows, so a slice ends where the next begins, and
                    // the last at the picture's height.
                    const int sliceEnd = i + 1 < touched.size()
                                             ? static_cast<int>(s.table.slices[i + 1].firstRow)
                                             : c.h;
                    // Half-open ranges overlap when each starts before the other ends: asking for
                    // [7, 9) touches both a slice [0, 8) and a slice [8, 16).
                    if (sliceFirst < end && sliceEnd > first)
                        touched[i] = true;
                }
                // An exact count, so a slice decoded needlessly fails the test as surely as one
                // left out, and a slice asked for twice counts once.
                EXPECT_EQ(picture->decodedSlices(), static_cast<std::size_t>(std::count(
                                                        touched.begin(), touched.end(), true)));
                EXPECT_TRUE(rowsMatch(*picture, expected, first, std::min(end, c.h)));
            }
            ASSERT_TRUE(picture->decodeAll());
            EXPECT_EQ(picture->decodedSlices(), picture->sliceCount());
            EXPECT_TRUE(picture->picture()->rgba == expected);
        }
    }
}

// Each refused file differs from a good one in its table alone. The swapped pair keeps the same
// set of checksums, so it is caught only if their order counts.
TEST_F(PngSlicedPictureTest, OpensOnlyFilesWhoseSliceChecksumsAddUpToTheStreams) {
    const Stream s = slicedStream(90, 40, 4, 8);
    PngSliceTable plain = s.table;
    plain.hasChecksums = false;
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"no table", pngFile(s, {}, Place::Nowhere)},
        {"a version 1 table", pngFile(s, encodePngSliceTable(plain))},
        {"a checksum off by one", withTable(s, [](auto& t) { t.slices[2].checksum += 1; })},
        {"two checksums swapped",
         withTable(s, [](auto& t) { std::swap(t.slices[1].checksum, t.slices[2].checksum); })},
        {"the table after the image data",
         pngFile(s, encodePngSliceTable(s.table), Place::AfterData)},
        {"rows not the picture's", withTable(s, [](auto& t) { t.rows = 41; })},
        {"a first row off by one", withTable(s, [](auto& t) { t.slices[3].firstRow += 1; })},
    };
    for (const auto& [name, file] : refused) {
        SCOPED_TRACE(name);
        ByteBuffer bytes = bufferOf(file);
        EXPECT_FALSE(PngSlicedPicture::open(bytes, name));
        EXPECT_TRUE(bytes == file) << "the bytes are left for the ordinary decode";
    }
    EXPECT_TRUE(openBytes(pngFile(s, encodePngSliceTable(s.table))));
}

// Tables whose checksums hold together but whose slices do not: a slice that fails has the
// whole file decoded the ordinary way, and every row comes out as libpng's, whichever rows
// were asked for first.
TEST_F(PngSlicedPictureTest, LyingTablesStillGiveLibpngsPixelsWhateverIsAskedFirst) {
    const Stream s = slicedStream(90, 40, 4, 8);
    const Bytes expected = libpngPixels(pngFile(s, {}, Place::Nowhere));
    ASSERT_FALSE(expected.empty());
    // The last argument makes slices begin with filter 2, up, which predicts from the row above.
    // That row belongs to the slice before, so such a slice cannot be decoded by itself.
    const Stream upFirst = slicedStream(50, 30, 4, 10, 2);
    struct Case {
        const char* name;
        Bytes file;
        int h;
    };
    const std::vector<Case> cases = {
        {"an offset a byte late", withTable(s, [](auto& t) { t.slices[2].dataOffset += 1; }), 40},
        {"an offset a byte early", withTable(s, [](auto& t) { t.slices[2].dataOffset -= 1; }), 40},
        {"a slice starting with the up filter",
         pngFile(upFirst, encodePngSliceTable(upFirst.table)), 30},
    };
    for (const auto& [name, file, h] : cases) {
        SCOPED_TRACE(name);
        const Bytes truth = libpngPixels(file);
        ASSERT_FALSE(truth.empty());
        // In the 40-row files row 0 lies ahead of the moved offset, row 20 inside slice 2, whose
        // offset it is, and row 39 after it. Rows given out before the fallback must still be
        // right after it.
        for (int start : {0, h / 2, h - 1}) {
            std::unique_ptr<PngSlicedPicture> picture = openBytes(file);
            ASSERT_TRUE(picture);
            ASSERT_TRUE(picture->decodeRows(start, start + 1));
            EXPECT_TRUE(rowsMatch(*picture, truth, start, start + 1));
            ASSERT_TRUE(picture->decodeRows(0, h));
            EXPECT_TRUE(picture->picture()->rgba == truth);
            EXPECT_TRUE(picture->decodeAll());
        }
    }
}

TEST_F(PngSlicedPictureTest, DamagedImageDataDecodesNothingOnceFound) {
    const Stream s = slicedStream(90, 40, 4, 8);
    Bytes file = pngFile(s, encodePngSliceTable(s.table));
    // A bit of slice 3's data flipped, the IDAT's CRC made right again.
    const std::size_t data = file.size() - 12 - 4 - s.data.size();
    // Counting back from the end, IEND takes 12 bytes and the IDAT's CRC 4, so data is the first
    // image byte of a single IDAT. The slice's dataOffset is counted from there.
    file[data + s.table.slices[3].dataOffset + 5] ^= 0x10;
    const std::uint32_t crc = crc32(0, &file[data - 4], s.data.size() + 4);
    for (int i = 0; i < 4; ++i)
        file[data + s.data.size() + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

    std::unique_ptr<PngSlicedPicture> picture = openBytes(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->decodeRows(0, 8)) << "slice 0 is whole";
    // Row 24 begins slice 3. Its failure leads to the ordinary decode of the whole file, which
    // meets the same damaged bytes.
    EXPECT_FALSE(picture->decodeRows(24, 25));
    EXPECT_FALSE(picture->decodeRows(0, 8)) << "the picture is refused from then on";
    EXPECT_FALSE(picture->decodeAll());
}

// Run under the tsan preset too: workers and the main thread asking for the same slices.
TEST_F(PngSlicedPictureTest, ThreadsAskingForTheSameRowsAtOnceAllSeeThemWhole) {
    const Stream s = slicedStream(120, 96, 4, 4);
    const Bytes file = pngFile(s, encodePngSliceTable(s.table), Place::BeforeData, 5);
    const Bytes expected = libpngPixels(file);
    ASSERT_FALSE(expected.empty());
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<PngSlicedPicture> picture = openBytes(file);
        ASSERT_TRUE(picture);
        std::vector<std::thread> askers;
        // Ints rather than bools: each thread writes its own element, and the packed bits of a
        // vector<bool> would share memory between threads.
        std::vector<int> good(6, 0);
        for (int t = 0; t < 6; ++t) {
            askers.emplace_back([&, t] {
                if (t == 0) {
                    good[t] = picture->decodeAll();
                    return;
                }
                std::mt19937 random(static_cast<unsigned>(round * 10 + t));
                bool all = true;
                for (int ask = 0; ask < 20; ++ask) {
                    const int first = static_cast<int>(random() % 96);
                    const int end = std::min(96, first + 1 + static_cast<int>(random() % 12));
                    all = all && picture->decodeRows(first, end) &&
                          rowsMatch(*picture, expected, first, end);
                }
                good[t] = all;
            });
        }
        for (std::thread& t : askers) t.join();
        EXPECT_EQ(std::accumulate(good.begin(), good.end(), 0), 6);
        EXPECT_TRUE(picture->picture()->rgba == expected);
    }
}

TEST_F(PngSlicedPictureTest, ATextureDecodesTheRowsAskedForIntoTheImageItKeeps) {
    const Stream s = slicedStream(64, 48, 3, 8);
    const Bytes file = pngFile(s, encodePngSliceTable(s.table));
    const Bytes expected = libpngPixels(file);
    int opened = 0;
    RefPtr<Texture> texture = Texture::createOpenedOnFirstUse(
        64, 48,
        [&] {
            ++opened;
            ByteBuffer bytes = bufferOf(file);
            return Texture::Opened{PngSlicedPicture::open(bytes, "texture"), std::nullopt};
        },
        "sliced");
    // The texture is used after the pool is drained, so the RefPtr has to keep it alive.
    AutoreleasePool::current().drain();
    const Image* rows = texture->getRows(20, 30);
    ASSERT_NE(rows, nullptr);
    // Rows 20 to 29 touch only two of the 8-row slices, 16 to 23 and 24 to 31, so the texture is
    // not whole yet.
    EXPECT_FALSE(texture->isDecoded());
    const std::size_t row = 64 * 4;
    EXPECT_EQ(std::memcmp(rows->rgba.data() + 20 * row, expected.data() + 20 * row, 10 * row), 0);
    EXPECT_EQ(texture->getRows(0, 48), rows) << "the same image however many rows";
    EXPECT_EQ(texture->getImage().get(), rows) << "and the same once whole";
    EXPECT_TRUE(texture->isDecoded());
    EXPECT_TRUE(texture->getImage()->rgba == expected);
    // The calls above share one opening; the rows still missing after the first ask do not cause
    // another.
    EXPECT_EQ(opened, 1);

    // A file that cannot be decoded at all: no rows, and an empty image.
    RefPtr<Texture> broken = Texture::createOpenedOnFirstUse(
        64, 48, [] { return Texture::Opened{}; }, "broken");
    AutoreleasePool::current().drain();
    EXPECT_EQ(broken->getRows(0, 1), nullptr);
    // getImage still gives an image and not null, but its width is 0 rather than the declared 64.
    EXPECT_EQ(broken->getImage()->width, 0);
}
