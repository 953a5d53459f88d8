/*
 * Checks the PNG decoders against files whose pixels are known beforehand. encode draws a picture
 * with samples, has libpng write it and works out the RGBA bytes a decoder must give, while pngOf
 * builds small files by hand so that a test can store faulty rows. The tests compare
 * decodePlainPng, which takes only some kinds of PNG, and decodeImage with those pixels, then
 * damage files, often mending the chunk's CRC so that the damage itself has to be noticed. The
 * last test holds unfilterPngRow against a slow reference.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/resources/Image.h"
#include "engine/resources/PngLayout.h"
#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngUnfilter.h"

using namespace eng;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What to write: libpng's own encoder makes every variant, so the reference is independent
// of the decoder under test.
struct Variant {
    const char* name;
    int width, height;
    int colorType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    int filters;  // PNG_FILTER_* mask
    bool interlaced = false;
    bool transparencyChunk = false;
    // False means decodePlainPng has to return nothing, while decodeImage must still decode the
    // file.
    bool plain = true;  // the fast path takes it
};

// Samples of a picture with gradients (which the filters predict) and noise (which they do
// not), `channels` samples of `bitDepth` bits per pixel.
std::vector<std::uint16_t> samples(int w, int h, int channels, int bitDepth) {
    std::mt19937 random(static_cast<unsigned>(w * 131 + h));
    // The largest sample value: 3 for 2 bits, 15 for 4 bits. For palette pictures it keeps every
    // index within the 1 << bitDepth entries that writeWithLibpng stores.
    const unsigned top = (1u << bitDepth) - 1;
    std::vector<std::uint16_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                // Each channel climbs at its own rate, so swapped channels show up in the
                // comparison. At x = 2, y = 1 the first three are 17, 71 and 125.
                unsigned v = (x * (c + 1) * 7 + y * 3 + c * 40) & 0xff;
                if ((x + y) % 5 == 0)
                    v = random() & 0xff;
                // Low depths scale v down: 200 becomes 200 * 15 / 255 = 11 at 4 bits. At 16 bits
                // adding x makes the low byte differ from the high one in most columns, so keeping
                // the wrong byte would be caught.
                out.push_back(static_cast<std::uint16_t>(bitDepth == 16 ? v * 257 + (x & 0xff)
                                                                        : v * top / 255));
            }
    return out;
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGBA:
            return 4;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        default:
            return 1;
    }
}

// The file, and the RGBA8 pixels SDL2_image gives for it (the game's decoder before the
// fast path): 16-bit samples keep their high byte, grey spreads to RGB, palette indices are
// looked up, a missing alpha is opaque, tRNS makes its colour clear.
struct Encoded {
    Bytes file;
    Bytes rgba;
};

// Only libpng's calls here: nothing of the caller's lives across its longjmp.
Bytes writeWithLibpng(const Variant& v, std::vector<png_bytep>& rows,
                      const std::vector<png_color>& palette) {
    // Constructed before setjmp, so a jump back from libpng finds it alive and it is destroyed
    // normally on return.
    Bytes file;
    const png_color_16 transparent{0, 40, 40, 40, 40};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp first returns 0. An error in a later libpng call comes back here with a nonzero
    // value, and the empty result tells the caller that writing failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, writeToVector, nullptr);
    png_set_IHDR(png, info, v.width, v.height, v.bitDepth, v.colorType,
                 v.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (v.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), 1 << v.bitDepth);
    if (v.transparencyChunk)
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, v.filters);
    // Small buffers: the image data is split over many IDAT chunks.
    png_set_compression_buffer_size(png, 97);
    png_write_info(png, info);
    if (v.bitDepth == 16)
        png_set_swap(png);  // the rows are in host order
    // Takes the rows of the whole picture, so libpng makes the Adam7 passes itself when the file
    // is interlaced.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

Encoded encode(const Variant& v) {
    const int channels = channelsOf(v.colorType);
    const std::vector<std::uint16_t> s = samples(v.width, v.height, channels, v.bitDepth);
    std::vector<png_color> palette(256);
    // Three different ramps, so a wrong index or swapped channels change the colour. The third
    // wraps at 256: entry 100 is 100, 155, 44.
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                      static_cast<png_byte>(i * 3)};

    Encoded e;
    const int bitsPerRow = v.width * channels * v.bitDepth;
    // Whole bytes per row, rounded up, plus 8 spare: 13 samples of 2 bits are 26 bits, so 4 + 8 =
    // 12 bytes. libpng gets row pointers, so the spare bytes never reach the file.
    const std::size_t stride = (bitsPerRow + 7) / 8 + 8;
    // Has to start as zeros, since samples under 8 bits are added with |=.
    std::vector<png_byte> rows(stride * v.height);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < v.height; ++y) {
        png_bytep row = rows.data() + y * stride;
        rowPointers.push_back(row);
        for (int i = 0; i < v.width * channels; ++i) {
            const unsigned value = s[static_cast<std::size_t>(y) * v.width * channels + i];
            if (v.bitDepth == 16) {
                const std::uint16_t host = static_cast<std::uint16_t>(value);
                std::memcpy(row + i * 2, &host, 2);
            } else if (v.bitDepth == 8) {
                row[i] = static_cast<png_byte>(value);
            } else {
                // The leftmost pixel takes the high bits. At 4 bits, sample 2 starts at bit 8 and
                // is shifted by 4, sample 3 starts at bit 12 and is shifted by 0, and both share
                // byte 1.
                const int bit = i * v.bitDepth;
                row[bit / 8] |= static_cast<png_byte>(value << (8 - v.bitDepth - bit % 8));
            }
        }
    }
    e.file = writeWithLibpng(v, rowPointers, palette);

    for (int p = 0; p < v.width * v.height; ++p) {
        const std::uint16_t* px = &s[static_cast<std::size_t>(p) * channels];
        // Brings channel c to 8 bits. Low depths stretch to the full range, so a 2-bit 1 becomes 1
        // * 255 / 3 = 85 and 3 becomes 255; 8-bit values stay as they are.
        auto eight = [&](int c) {
            return static_cast<std::uint8_t>(
                v.bitDepth == 16 ? px[c] >> 8 : px[c] * 255 / ((1 << v.bitDepth) - 1));
        };
        std::uint8_t r, g, b, a = 255;
        if (v.colorType == PNG_COLOR_TYPE_PALETTE) {
            r = palette[px[0]].red, g = palette[px[0]].green, b = palette[px[0]].blue;
        } else if (channels <= 2) {
            r = g = b = eight(0);
            if (channels == 2)
                a = eight(1);
        } else {
            r = eight(0), g = eight(1), b = eight(2);
            if (channels == 4)
                a = eight(3);
        }
        // Comparing 8-bit colours is exact here, because the variant with a tRNS chunk is 8-bit
        // RGB.
        if (v.transparencyChunk && r == 40 && g == 40 && b == 40)
            a = 0;
        e.rgba.insert(e.rgba.end(), {r, g, b, a});
    }
    return e;
}

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

void putBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24), p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8), p[3] = static_cast<std::uint8_t>(v);
}

// A file of IHDR, one IDAT holding `raw` (filter bytes included) compressed, and IEND.
Bytes pngOf(int w, int h, int colorType, const Bytes& raw) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Lays out a chunk as length, type, body and CRC. The length counts the body alone, but the
    // CRC covers the type too, hence size + 4 bytes from offset 4.
    auto chunk = [&file](const char* type, const Bytes& body) {
        Bytes c(8 + body.size() + 4);
        putBigEndian(c.data(), static_cast<std::uint32_t>(body.size()));
        std::memcpy(c.data() + 4, type, 4);
        std::copy(body.begin(), body.end(), c.begin() + 8);
        putBigEndian(c.data() + 8 + body.size(),
                     static_cast<std::uint32_t>(crc32(0, c.data() + 4, body.size() + 4)));
        file.insert(file.end(), c.begin(), c.end());
    };
    Bytes header(13, 0);
    putBigEndian(header.data(), w);
    putBigEndian(header.data() + 4, h);
    // Bit depth 8. The last three header bytes stay 0: deflate, the standard filters, no
    // interlacing.
    header[8] = 8;
    header[9] = static_cast<std::uint8_t>(colorType);
    chunk("IHDR", header);
    uLongf size = compressBound(raw.size());
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), raw.size());
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return file;
}

// Rewrites the CRC of the chunk starting at `at` after its body was changed.
void fixCrc(Bytes& file, std::size_t at) {
    // The chunk's length field is at `at`, its type 4 bytes on and its CRC right after the body,
    // so the length must still be intact.
    const std::uint32_t length = bigEndian(&file[at]);
    putBigEndian(&file[at + 8 + length],
                 static_cast<std::uint32_t>(crc32(0, &file[at + 4], length + 4)));
}

}  // namespace

TEST(PngDecode, EveryVariantDecodesToTheSamePixelsAsBefore) {
    const int all = PNG_ALL_FILTERS;
    const std::vector<Variant> variants = {
        {"RGBA none", 33, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_NONE},
        {"RGBA sub", 33, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_SUB},
        {"RGBA up", 33, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_UP},
        {"RGBA average", 33, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
        {"RGBA paeth", 33, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH},
        {"RGBA adaptive", 257, 31, PNG_COLOR_TYPE_RGBA, 8, all},
        {"RGBA one pixel", 1, 1, PNG_COLOR_TYPE_RGBA, 8, all},
        {"RGBA one column", 1, 17, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_PAETH},
        {"RGBA one row", 19, 1, PNG_COLOR_TYPE_RGBA, 8, PNG_FILTER_AVG},
        {"RGB none", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_NONE},
        {"RGB sub", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_SUB},
        {"RGB up", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_UP},
        {"RGB average", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_AVG},
        {"RGB paeth", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_FILTER_PAETH},
        {"RGB adaptive odd", 101, 13, PNG_COLOR_TYPE_RGB, 8, all},
        // Left to SDL2_image.
        {"RGB tRNS", 7, 5, PNG_COLOR_TYPE_RGB, 8, all, false, true, false},
        {"RGBA 16-bit", 9, 4, PNG_COLOR_TYPE_RGBA, 16, all, false, false, false},
        {"RGB 16-bit", 9, 4, PNG_COLOR_TYPE_RGB, 16, all, false, false, false},
        {"RGBA interlaced", 21, 11, PNG_COLOR_TYPE_RGBA, 8, all, true, false, false},
        {"palette 8-bit", 13, 6, PNG_COLOR_TYPE_PALETTE, 8, all, false, false, false},
        {"palette 4-bit", 13, 6, PNG_COLOR_TYPE_PALETTE, 4, all, false, false, false},
        {"grey 8-bit", 13, 6, PNG_COLOR_TYPE_GRAY, 8, all, false, false, false},
        {"grey 2-bit", 13, 6, PNG_COLOR_TYPE_GRAY, 2, all, false, false, false},
        {"grey alpha", 13, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, all, false, false, false},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const Encoded e = encode(v);
        ASSERT_FALSE(e.file.empty());
        const std::optional<Image> plain = decodePlainPng(e.file.data(), e.file.size());
        EXPECT_EQ(plain.has_value(), v.plain);
        if (plain) {
            EXPECT_EQ(plain->width, v.width);
            EXPECT_EQ(plain->height, v.height);
            EXPECT_TRUE(plain->rgba == e.rgba);
        }
        const std::optional<Image> decoded = decodeImage(e.file.data(), e.file.size(), v.name);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, v.width);
        EXPECT_EQ(decoded->height, v.height);
        EXPECT_TRUE(decoded->rgba == e.rgba);
    }
}

TEST(PngDecode, DamagedFilesAreRefusedOrDecodeWhole) {
    const Encoded good = encode({"base", 40, 12, PNG_COLOR_TYPE_RGBA, 8, PNG_ALL_FILTERS});
    // Cut anywhere: never garbage, and never the fast path's pixels from a partial file.
    for (std::size_t cut = 0; cut < good.file.size(); cut += 7) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_FALSE(decodePlainPng(good.file.data(), cut));
        const std::optional<Image> partial = decodeImage(good.file.data(), cut, "cut");
        // decodeImage may refuse a cut file or not. A cut inside the 12 bytes of IEND loses no
        // pixels, for instance, so an image is accepted if it is complete.
        if (partial) {
            EXPECT_TRUE(partial->rgba == good.rgba);
        }
    }
    // IHDR takes 4 bytes of length, 4 of type, 13 of body and 4 of CRC.
    const std::size_t firstData = 8 + 25;  // after the signature and IHDR
    ASSERT_EQ(std::memcmp(&good.file[firstData + 4], "IDAT", 4), 0);

    Bytes badCrc = good.file;
    badCrc[firstData + 8 + bigEndian(&badCrc[firstData])] ^= 1;
    EXPECT_FALSE(decodePlainPng(badCrc.data(), badCrc.size()));
    EXPECT_FALSE(decodeImage(badCrc.data(), badCrc.size(), "bad crc"));

    // Damaged deflate data under a correct CRC: the zlib checksum catches it.
    Bytes badData = good.file;
    // Byte 3 of the body lies past the two-byte zlib header, so the deflate stream itself changes.
    badData[firstData + 8 + 3] ^= 0x55;
    fixCrc(badData, firstData);
    EXPECT_FALSE(decodePlainPng(badData.data(), badData.size()));

    Bytes unknownCritical = good.file;
    // The capital first letter marks the chunk as critical, so a decoder that does not know the
    // type may not skip it. The CRC covers the type and has to be redone.
    std::memcpy(&unknownCritical[firstData + 4], "IDAX", 4);
    fixCrc(unknownCritical, firstData);
    EXPECT_FALSE(decodePlainPng(unknownCritical.data(), unknownCritical.size()));
    EXPECT_FALSE(decodeImage(unknownCritical.data(), unknownCritical.size(), "IDAX"));
}

// pngOf stores the raw rows exactly as given, so a filter byte or a length can be wrong while
// every checksum is right.
TEST(PngDecode, RowsOfTheWrongLengthOrFilterAreRefused) {
    const int w = 5, h = 3;
    const std::size_t row = w * 4 + 1;
    Bytes raw(row * h, 9);
    for (int y = 0; y < h; ++y) raw[y * row] = static_cast<std::uint8_t>(y);  // none, sub, up
    const Bytes good = pngOf(w, h, PNG_COLOR_TYPE_RGBA, raw);
    ASSERT_TRUE(decodePlainPng(good.data(), good.size()));

    Bytes badFilter = raw;
    badFilter[row] = 5;
    const Bytes withBadFilter = pngOf(w, h, PNG_COLOR_TYPE_RGBA, badFilter);
    EXPECT_FALSE(decodePlainPng(withBadFilter.data(), withBadFilter.size()));
    EXPECT_FALSE(decodeImage(withBadFilter.data(), withBadFilter.size(), "filter 5"));

    // The picture needs 3 rows of 21 bytes. This gives 62 of those 63, and the next case 64: the
    // inflated length must match exactly.
    const Bytes short1 = pngOf(w, h, PNG_COLOR_TYPE_RGBA, Bytes(raw.begin(), raw.end() - 1));
    EXPECT_FALSE(decodePlainPng(short1.data(), short1.size()));
    Bytes longer = raw;
    longer.push_back(0);
    const Bytes long1 = pngOf(w, h, PNG_COLOR_TYPE_RGBA, longer);
    EXPECT_FALSE(decodePlainPng(long1.data(), long1.size()));
}

// Only the size fields of a tiny valid file change, and the IHDR's CRC is redone, so the size is
// the one thing left to object to.
TEST(PngDecode, AbsurdSizesAreRefusedBeforeAnythingIsAllocated) {
    const Bytes tiny = pngOf(1, 1, PNG_COLOR_TYPE_RGBA, Bytes(5, 0));
    // Too wide, a height past PNG's limit of 2^31 - 1, no width at all, and sides that together
    // would need 4 GiB of RGBA.
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{100000, 1},
                        {1, 1u << 31},
                        {0, 4},
                        {32768, 32768}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Bytes file = tiny;
        putBigEndian(&file[16], w);
        putBigEndian(&file[20], h);
        fixCrc(file, 8);
        EXPECT_FALSE(readPngSize(file.data(), file.size()));
        EXPECT_FALSE(decodeImage(file.data(), file.size(), "huge"));
    }
    // Within the limits, but far more pixels than the data could ever inflate to.
    Bytes claims = tiny;
    // 16384 squared at 4 bytes a pixel is 1 GiB, while deflate expands data only about a
    // thousandfold. The header alone is acceptable, so the fast path has to weigh it against the
    // amount of data.
    putBigEndian(&claims[16], 16384);
    putBigEndian(&claims[20], 16384);
    fixCrc(claims, 8);
    EXPECT_TRUE(readPngSize(claims.data(), claims.size()));
    EXPECT_FALSE(decodePlainPng(claims.data(), claims.size()));
}

TEST(PngDecode, TheLayoutSkipsAncillaryChunksAndKeepsDataInOrder) {
    const Encoded e = encode({"chunks", 30, 20, PNG_COLOR_TYPE_RGB, 8, PNG_ALL_FILTERS});
    // A text chunk before IEND, with a deliberately wrong CRC: ancillary, so only skipped.
    Bytes file(e.file.begin(), e.file.end() - 12);
    // Length 3, the type, the body and four CRC bytes. The small first letter makes the chunk
    // ancillary. It goes in front of the last 12 bytes, which are IEND.
    const Bytes text = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 1, 2, 3, 4};
    file.insert(file.end(), text.begin(), text.end());
    file.insert(file.end(), e.file.end() - 12, e.file.end());
    const std::optional<PngLayout> layout = readPngLayout(file.data(), file.size());
    ASSERT_TRUE(layout);
    // The small compression buffer splits the data, so the pixels come out right only if the
    // pieces are joined in file order.
    EXPECT_GT(layout->imageData.size(), 1u);
    const std::optional<Image> decoded = decodePlainPng(file.data(), file.size());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->rgba == e.rgba);
}

// The textbook definitions, byte by byte.
TEST(PngUnfilter, EveryFilterMatchesItsDefinitionForEveryPixelSize) {
    std::mt19937 random(3);
    for (unsigned bpp = 1; bpp <= 8; ++bpp) {
        for (std::uint8_t type = 0; type <= 4; ++type) {
            SCOPED_TRACE("bpp " + std::to_string(bpp) + " filter " + std::to_string(type));
            const std::size_t n = bpp * 37;
            Bytes filtered(n), previous(n), row(n), expected(n);
            for (auto& b : filtered) b = static_cast<std::uint8_t>(random());
            for (auto& b : previous) b = static_cast<std::uint8_t>(random());
            for (std::size_t i = 0; i < n; ++i) {
                // a is the byte one pixel to the left, b the one above, c the one above a; left of
                // the row counts as 0. a comes from expected because prediction uses restored
                // bytes, not filtered ones.
                const int a = i >= bpp ? expected[i - bpp] : 0;
                const int b = previous[i];
                const int c = i >= bpp ? previous[i - bpp] : 0;
                int predicted = 0;
                if (type == 1)
                    predicted = a;
                else if (type == 2)
                    predicted = b;
                else if (type == 3)
                    predicted = (a + b) / 2;
                else if (type == 4) {
                    // Paeth takes the neighbour nearest to a + b - c, ties going to a, then b. For
                    // a = 50, b = 80, c = 60, p is 70 and the distances are 20, 10 and 10, so b
                    // wins.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                              pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // The cast keeps the sum modulo 256: 200 + 100 gives 44.
                expected[i] = static_cast<std::uint8_t>(filtered[i] + predicted);
            }
            ASSERT_TRUE(unfilterPngRow(type, filtered.data(), previous.data(), row.data(), n, bpp));
            EXPECT_TRUE(row == expected);
        }
    }
    Bytes any(8);
    EXPECT_FALSE(unfilterPngRow(5, any.data(), any.data(), any.data(), 8, 4));
}
