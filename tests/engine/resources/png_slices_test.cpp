/*
 * Checks a PNG decoder that inflates a picture in separate slices, guided by a table of first
 * rows, data offsets and optional checksums stored in the file. Fixtures build a compressed stream
 * with its matching table, and the tests alter the table, its place or the image data before
 * decoding. The decoding tests ask both whether the slices alone succeed, through decodesInSlices,
 * and what decodePlainPng returns after any fallback. Expected pixels come from libpng, so a wrong
 * table may cost the slice path but must not change the picture, while damaged image data has to
 * fail both ways.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PngLayout.h"
#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngSliceDecoder.h"
#include "engine/resources/PngSliceTable.h"
#include "tests/engine/resources/LibpngPixels.h"
#include "tests/engine/resources/SlicedPngFixtures.h"

using namespace eng;

namespace {

using namespace eng::slice_fixtures;

// Whether the slices alone decode the file (the plain decoder falls back when they do not).
bool decodesInSlices(const Bytes& file, int channels) {
    // Layout, table and slices are tried in turn, and false does not tell which of them refused.
    // Calling them directly keeps a refusal visible, where decodePlainPng would hide it by falling
    // back.
    const std::optional<PngLayout> layout = readPngLayout(file.data(), file.size());
    if (!layout || layout->sliceTable.size == 0)
        return false;
    const std::optional<PngSliceTable> table =
        readPngSliceTable(layout->sliceTable.data, layout->sliceTable.size, layout->header.height,
                          layout->imageDataSize);
    if (!table)
        return false;
    // The picture takes four bytes per pixel for RGB input too. Starting the product with size_t
    // keeps the multiplication in that type.
    Bytes picture(std::size_t{layout->header.width} * layout->header.height * 4);
    return decodePngSlices(*layout, *table, static_cast<unsigned>(channels), picture.data());
}

}  // namespace

TEST(PngSliceTable, RoundTripsAndRefusesTablesThatCannotHold) {
    // Offsets count into the zlib stream, not the file: the first slice begins at 2, after the
    // two-byte zlib header, and the last four of the 5000 bytes, 4996 to 4999, are the Adler-32
    // checksum. The last slice is the single row 99.
    const PngSliceTable plain{100, 5000, {{0, 2}, {10, 900}, {20, 1800}, {99, 4000}}};
    const Bytes plainBody = encodePngSliceTable(plain);
    const auto plainBack = readPngSliceTable(plainBody.data(), plainBody.size(), 100, 5000);
    ASSERT_TRUE(plainBack) << "a version 1 table is read as before";
    EXPECT_FALSE(plainBack->hasChecksums);
    ASSERT_EQ(plainBack->slices.size(), 4u);

    PngSliceTable good = plain;
    good.hasChecksums = true;
    // The four bytes of each value differ and no two slices share a value, so a wrong byte order
    // or a mixed-up entry shows. The last slice gets 0x04080C10.
    for (std::uint32_t i = 0; i < 4; ++i) good.slices[i].checksum = 0x01020304u * (i + 1);
    const Bytes body = encodePngSliceTable(good);
    EXPECT_EQ(body[0], 2) << "checksums make it version 2";
    const auto back = readPngSliceTable(body.data(), body.size(), 100, 5000);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->hasChecksums);
    ASSERT_EQ(back->slices.size(), 4u);
    EXPECT_EQ(back->slices[3].firstRow, 99u);
    EXPECT_EQ(back->slices[3].dataOffset, 4000u);
    EXPECT_EQ(back->slices[3].checksum, 0x01020304u * 4);

    // Works on a fresh copy of the good table, so a case is refused for its own change alone. The
    // encoder has to write impossible tables as given for this to work.
    auto with = [&](const std::function<void(PngSliceTable&)>& change) {
        PngSliceTable t = good;
        change(t);
        return encodePngSliceTable(t);
    };
    // Several values sit right on a limit: row 10 follows row 10, offset 900 follows 900, row 100
    // is the first outside the picture, and 4996 is the first checksum byte.
    const std::vector<std::pair<const char*, Bytes>> bad = {
        {"rows not the picture's", with([](auto& t) { t.rows = 101; })},
        {"data size not the file's", with([](auto& t) { t.dataSize = 4999; })},
        {"no slices", with([](auto& t) { t.slices.clear(); })},
        {"first slice not at the top", with([](auto& t) { t.slices[0].firstRow = 1; })},
        {"first slice not after the header", with([](auto& t) { t.slices[0].dataOffset = 0; })},
        {"rows not increasing", with([](auto& t) { t.slices[2].firstRow = 10; })},
        {"offsets not increasing", with([](auto& t) { t.slices[2].dataOffset = 900; })},
        {"offsets going back", with([](auto& t) { t.slices[2].dataOffset = 800; })},
        {"row past the picture", with([](auto& t) { t.slices[3].firstRow = 100; })},
        {"offset into the checksum", with([](auto& t) { t.slices[3].dataOffset = 4996; })},
        {"offset past the end", with([](auto& t) { t.slices[3].dataOffset = 6000; })},
        {"truncated", Bytes(body.begin(), body.end() - 1)},
        {"longer than its count",
         [&] {
             Bytes b = body;
             // The count stays at four, so a check that the body is merely long enough would let
             // this pass; the length must match exactly.
             b.insert(b.end(), 8, 0);
             return b;
         }()},
        {"count past the body",
         [&] {
             Bytes b = body;
             // Byte 12 belongs to the slice count. The raised count promises more entries than the
             // body holds, and trusting it would read past the end.
             b[12] = 0xFF;
             return b;
         }()},
        {"unknown version",
         [&] {
             Bytes b = body;
             b[0] = 3;
             return b;
         }()},
        {"version 2 without checksums",
         [&] {
             Bytes b = plainBody;
             // Only the version byte changes here and in the next case, so the entries keep the
             // form of the other version and no longer fit the length that the byte implies.
             b[0] = 2;
             return b;
         }()},
        {"version 1 with checksums",
         [&] {
             Bytes b = body;
             b[0] = 1;
             return b;
         }()},
        {"empty", Bytes{}},
    };
    for (const auto& [name, b] : bad) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(readPngSliceTable(b.data(), b.size(), 100, 5000));
    }
}

TEST(PngSlices, SlicedFilesDecodeInSlicesToTheSamePixelsAsOtherDecoders) {
    struct Case {
        const char* name;
        int w, h, channels, sliceRows;
        std::size_t pieces;
    };
    // The rows divide in different ways: 48 in slices of 16 make three full slices, 53 leave a
    // last one of 5, and 9 fit in a single slice. More than one piece spreads the stream over
    // several IDAT chunks, so a slice's data need not lie in one chunk.
    const std::vector<Case> cases = {
        {"one row", 37, 1, 4, 16, 1},
        {"fewer rows than a slice", 37, 9, 4, 16, 1},
        {"an exact multiple", 64, 48, 4, 16, 1},
        {"an odd last slice", 61, 53, 4, 16, 3},
        {"a slice a row", 23, 17, 4, 1, 1},
        {"RGB odd", 101, 45, 3, 8, 5},
        {"many IDAT chunks", 150, 70, 4, 7, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stream s = slicedStream(c.w, c.h, c.channels, c.sliceRows);
        const Bytes file = pngFile(s, encodePngSliceTable(s.table), Place::BeforeData, c.pieces);
        // The reference file carries the same stream with no table, so the table cannot influence
        // the expected pixels.
        const Bytes expected = libpngPixels(pngFile(s, {}, Place::Nowhere));
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(libpngPixels(file) == expected) << "libpng reads it as before";
        const std::optional<Image> sdl = decodeWithImageLibrary(file.data(), file.size(), c.name);
        ASSERT_TRUE(sdl);
        EXPECT_TRUE(sdl->rgba == expected) << "SDL2_image reads it as before";
        // Compared with pngSlicesDecodeHere() rather than true, so the test also holds where
        // slices are not used; decodePlainPng must give the same pixels either way.
        EXPECT_EQ(decodesInSlices(file, c.channels), pngSlicesDecodeHere());
        const std::optional<Image> ours = decodePlainPng(file.data(), file.size());
        ASSERT_TRUE(ours);
        EXPECT_TRUE(ours->rgba == expected);
    }
}

TEST(PngSlices, TablesThatDoNotHoldFallBackToTheWholeStream) {
    // 40 rows in slices of 8 give five slices, starting at rows 0, 8, 16, 24 and 32.
    const Stream s = slicedStream(90, 40, 4, 8);
    const Bytes expected = libpngPixels(pngFile(s, {}, Place::Nowhere));
    ASSERT_FALSE(expected.empty());
    auto with = [&](const std::function<void(PngSliceTable&)>& change) {
        PngSliceTable t = s.table;
        change(t);
        return encodePngSliceTable(t);
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    // Some of these tables are refused on reading, such as swapped rows, which run 0, 16, 8.
    // Others are well formed and only disagree with the data: with the second slice moved to row
    // 9, the first claims nine rows where its data holds eight.
    const std::vector<Case> cases = {
        {"an offset a byte late", pngFile(s, with([](auto& t) { t.slices[2].dataOffset += 1; }))},
        {"an offset a byte early", pngFile(s, with([](auto& t) { t.slices[2].dataOffset -= 1; }))},
        {"a first row off by one", pngFile(s, with([](auto& t) { t.slices[1].firstRow += 1; }))},
        {"first rows swapped",
         pngFile(s, with([](auto& t) { std::swap(t.slices[1].firstRow, t.slices[2].firstRow); }))},
        {"offsets swapped", pngFile(s, with([](auto& t) {
                                        std::swap(t.slices[1].dataOffset, t.slices[2].dataOffset);
                                    }))},
        {"overlapping",
         pngFile(s, with([](auto& t) { t.slices[2].dataOffset = t.slices[1].dataOffset; }))},
        {"a slice too few", pngFile(s, with([](auto& t) {
                                        t.slices.pop_back();
                                        // The entry that began at row 24 now claims row 32 but
                                        // keeps its old offset, so the slice before it claims 16
                                        // rows with data for 8.
                                        t.slices.back().firstRow += 8;
                                    }))},
        {"offset past the end",
         pngFile(s, with([](auto& t) { t.slices.back().dataOffset = t.dataSize + 10; }))},
        {"rows not the picture's", pngFile(s, with([](auto& t) { t.rows = 41; }))},
        {"the table after the image data",
         pngFile(s, encodePngSliceTable(s.table), Place::AfterData)},
        {"two tables", pngFile(s, encodePngSliceTable(s.table), Place::Twice)},
        {"a truncated table",
         [&] {
             Bytes body = encodePngSliceTable(s.table);
             body.resize(body.size() - 3);
             return pngFile(s, body);
         }()},
        {"a table with a bad CRC",
         [&] {
             Bytes file = pngFile(s, encodePngSliceTable(s.table));
             // Skips the 8-byte signature, the 25-byte IHDR chunk and the table chunk's length and
             // type, landing on the fourth byte of its body. The stored CRC is left alone and so
             // no longer matches.
             file[8 + 25 + 8 + 3] ^= 1;  // inside the table, which follows IHDR
             return file;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(libpngPixels(c.file) == expected);
        EXPECT_FALSE(decodesInSlices(c.file, 4));
        const std::optional<Image> ours = decodePlainPng(c.file.data(), c.file.size());
        ASSERT_TRUE(ours);
        EXPECT_TRUE(ours->rgba == expected);
    }

    // Only some of the flush points listed: still true, and still decoded in slices.
    const Bytes fewer = pngFile(s, with([](auto& t) {
                                    t.slices.erase(t.slices.begin() + 1);
                                    // The first erase has shifted the list, so index 2 is now the
                                    // slice of row 24. Rows 0, 16 and 32 remain, giving slices of
                                    // 16, 16 and 8 rows.
                                    t.slices.erase(t.slices.begin() + 2);
                                }));
    EXPECT_EQ(decodesInSlices(fewer, 4), pngSlicesDecodeHere());
    const std::optional<Image> ours = decodePlainPng(fewer.data(), fewer.size());
    ASSERT_TRUE(ours);
    EXPECT_TRUE(ours->rgba == expected);
}

TEST(PngSlices, ASliceStartingWithAFilterThatReadsTheRowAboveFallsBack) {
    // PNG filters 2, 3 and 4 (Up, Average and Paeth) need the row above, which belongs to another
    // slice. The table itself is unaltered, so the refusal has to come from looking at the rows.
    for (int filter : {2, 3, 4}) {
        SCOPED_TRACE("filter " + std::to_string(filter));
        const Stream s = slicedStream(50, 30, 4, 10, filter);
        const Bytes file = pngFile(s, encodePngSliceTable(s.table));
        const Bytes expected = libpngPixels(file);
        ASSERT_FALSE(expected.empty());
        EXPECT_FALSE(decodesInSlices(file, 4));
        const std::optional<Image> ours = decodePlainPng(file.data(), file.size());
        ASSERT_TRUE(ours);
        EXPECT_TRUE(ours->rgba == expected);
    }
}

// The slices before the failing one have written part of the picture already: the whole
// stream's decode must overwrite all of it, RGBA in place and RGB from a buffer of its own.
TEST(PngSlices, APictureHalfWrittenBySlicesIsDecodedWholeAgain) {
    for (int channels : {4, 3}) {
        SCOPED_TRACE(channels == 4 ? "RGBA" : "RGB");
        const Stream s = slicedStream(90, 40, channels, 8);
        PngSliceTable late = s.table;
        // Only the last slice, rows 32 to 39, is wrong, which leaves the four before it able to
        // decode.
        late.slices.back().dataOffset += 1;
        const Bytes file = pngFile(s, encodePngSliceTable(late));
        const Bytes expected = libpngPixels(file);
        ASSERT_FALSE(expected.empty());
        EXPECT_FALSE(decodesInSlices(file, channels));
        // The second pass shows that a failed slice attempt leaves nothing behind that would spoil
        // a later decode.
        for (int again = 0; again < 2; ++again) {
            const std::optional<Image> ours = decodePlainPng(file.data(), file.size());
            ASSERT_TRUE(ours);
            EXPECT_TRUE(ours->rgba == expected);
        }
    }
}

TEST(PngSlices, DamagedImageDataIsRefusedEitherWay) {
    const Stream s = slicedStream(90, 40, 4, 8);
    const Bytes good = pngFile(s, encodePngSliceTable(s.table));
    // Counts back from the end over the 12-byte IEND chunk, the 4-byte IDAT CRC and the stream.
    // This holds only while the stream sits in a single IDAT chunk, which the next assertion
    // checks through the chunk type.
    const std::size_t data = good.size() - 12 - 4 - s.data.size();  // IDAT body, before IEND
    ASSERT_EQ(std::memcmp(&good[data - 4], "IDAT", 4), 0);
    // The position counts from the start of the zlib stream. Without a new CRC the chunk check can
    // catch the damage; with one, the damage gets past it and zlib's own checks must refuse the
    // data.
    auto damaged = [&](std::size_t at, std::uint8_t flip, bool fixCrc) {
        Bytes file = good;
        file[data + at] ^= flip;
        if (fixCrc) {
            // A PNG chunk's CRC covers its type as well as its data, hence the start four bytes
            // early and the four extra bytes. It is stored with the highest byte first.
            const std::uint32_t crc = crc32(0, &file[data - 4], s.data.size() + 4);
            for (int i = 0; i < 4; ++i)
                file[data + s.data.size() + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        }
        return file;
    };
    // The last two cases leave the compressed rows intact: one alters the final Adler-32 byte, the
    // other the second zlib header byte. Flipping 0x20 there changes the header by 32, which
    // breaks its divisibility by 31.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"a bad IDAT CRC", damaged(s.table.slices[2].dataOffset + 5, 0x10, false)},
        {"a slice's data", damaged(s.table.slices[2].dataOffset + 5, 0x10, true)},
        {"the checksum", damaged(s.data.size() - 1, 0x01, true)},
        {"the zlib header", damaged(1, 0x20, true)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodesInSlices(file, 4));
        const std::optional<Image> ours = decodePlainPng(file.data(), file.size());
        EXPECT_FALSE(ours);
    }
}

TEST(PngSlices, ChecksumsOfPiecesCombineToTheChecksumOfTheWhole) {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(11);
    Bytes data(70000);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    // 65521 is the modulus of Adler-32, so lengths at and just past it test the reduction. The
    // splits at 0 and at the full size leave one piece empty, with checksum 1.
    for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{65521},
                              std::size_t{65522}, std::size_t{69999}, data.size()}) {
        SCOPED_TRACE(split);
        const auto first = static_cast<std::uint32_t>(adler32(1, data.data(), split));
        const auto second =
            static_cast<std::uint32_t>(adler32(1, data.data() + split, data.size() - split));
        // Both pieces start from 1, as separate streams would, so combining them needs the length
        // of the second piece as well as the two sums.
        EXPECT_EQ(adler32Combine(first, second, data.size() - split),
                  static_cast<std::uint32_t>(adler32(1, data.data(), data.size())));
    }
}
