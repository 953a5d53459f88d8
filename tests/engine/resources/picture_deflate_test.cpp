#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/resources/Decompress.h"
#include "engine/resources/Image.h"
#include "engine/resources/PictureDeflate.h"
#include "engine/resources/PictureDeflateLanes.h"
#include "engine/resources/PictureMatch.h"

using namespace eng;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes randomBytes(std::size_t n, unsigned seed, int values = 256) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, values - 1);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(byte(random));
    return out;
}

// Rows of `row` bytes: some fresh noise, some copies of the row above, some runs of one
// pixel, as a rendered frame has them.
Bytes frameLike(int rows, int row, int pixel, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out;
    for (int r = 0; r < rows; ++r) {
        const int kind = static_cast<int>(random() % 3);
        if (kind == 0 && r > 0) {
            out.insert(out.end(), out.end() - row, out.end());
            continue;
        }
        Bytes line = randomBytes(static_cast<std::size_t>(row), seed + static_cast<unsigned>(r));
        if (kind != 0)
            for (int x = pixel; x < row; ++x)
                if (random() % 16 != 0)
                    line[static_cast<std::size_t>(x)] = line[static_cast<std::size_t>(x - pixel)];
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Byte k appears about as often as the k-th Fibonacci number: a plain Huffman code over
// them would be deeper than deflate's 15 bits.
Bytes skewedBytes() {
    std::vector<std::uint8_t> out;
    std::uint32_t a = 1, b = 1;
    for (int k = 0; k < 26; ++k) {
        out.insert(out.end(), a, static_cast<std::uint8_t>(k * 7));
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(out.begin(), out.end(), std::mt19937(5));
    return out;
}

// Each row the one above with a few bytes changed here and there, as where a figure moves
// over a still background: long repeats of the row above broken by short differences.
Bytes rowsMostlyAsAbove(int rows, int row, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out = randomBytes(static_cast<std::size_t>(row), seed);
    for (int r = 1; r < rows; ++r) {
        out.insert(out.end(), out.end() - row, out.end());
        for (std::size_t x = out.size() - static_cast<std::size_t>(row); x < out.size();
             x += 1 + random() % 60)
            out[x] = static_cast<std::uint8_t>(out[x] + 1 + random() % 3);
    }
    return out;
}

// Noise with runs of one value over the given stretches, e.g. across the seams between the
// deflater's blocks.
Bytes noiseWithRuns(std::size_t size, std::vector<std::pair<std::size_t, std::size_t>> runs) {
    Bytes out = randomBytes(size, 8);
    for (const auto& [from, to] : runs) std::fill(out.begin() + from, out.begin() + to, 9);
    return out;
}

// Rows of `row` bytes, each the one above except one byte every `every` bytes: repeats of
// exactly that many bytes less one. With `every` near 258 the longest match deflate has, the
// repeats end just before, at and just after it.
Bytes repeatsOfLength(int rows, int row, int every) {
    Bytes out = randomBytes(static_cast<std::size_t>(row), 10);
    for (int r = 1; r < rows; ++r) {
        out.insert(out.end(), out.end() - row, out.end());
        for (std::size_t x = out.size() - static_cast<std::size_t>(row) + every - 1; x < out.size();
             x += static_cast<std::size_t>(every))
            out[x] ^= 0x55;
    }
    return out;
}

constexpr std::size_t kSeam = 1 << 18;  // where the deflater's first block ends

struct Case {
    const char* name;
    Bytes data;
    int pixelBytes;
    int rowBytes;
};

std::vector<Case> cases() {
    return {
        {"Empty", {}, 3, 1921},
        {"OneByte", {7}, 3, 1921},
        {"ShorterThanAWord", {1, 2, 3, 1, 2, 3, 1}, 3, 4},
        {"LongRunOfZeros", Bytes(100000, 0), 4, 2561},
        {"NoiseOverSeveralBlocks", randomBytes(700000, 1), 3, 1921},
        {"FewValues", randomBytes(300000, 2, 3), 3, 1921},
        {"FrameLikeRgb", frameLike(400, 1921, 3, 3), 3, 1921},
        {"FrameLikeRgba", frameLike(300, 2561, 4, 4), 4, 2561},
        {"RowsBeyondTheWindow", frameLike(12, 40001, 3, 6), 3, 40001},
        {"DistancesLongerThanTheData", frameLike(3, 50, 3, 7), 5000, 9000},
        {"SkewedHistogram", skewedBytes(), 3, 1921},
        {"RowsMostlyAsAbove", rowsMostlyAsAbove(300, 1921, 12), 3, 1921},
        {"RunsAcrossBlockSeams",
         noiseWithRuns(3 * kSeam + 100, {{kSeam - 5000, kSeam + 5000},
                                         {2 * kSeam - 2, 2 * kSeam + 300},
                                         {3 * kSeam - 300, 3 * kSeam + 1}}),
         3, 1921},
        {"RunEndingTheData", noiseWithRuns(5000, {{1000, 5000}}), 3, 1921},
        {"RepeatsOf257", repeatsOfLength(40, 3000, 258), 3, 3000},
        {"RepeatsOf258", repeatsOfLength(40, 3000, 259), 3, 3000},
        {"RepeatsOf259", repeatsOfLength(40, 3000, 260), 3, 3000},
        {"RunsOfOnePixelPast258",
         noiseWithRuns(20000, {{100, 100 + 258 + 3}, {1000, 1000 + 516}, {3000, 3000 + 520}}), 3,
         1921},
        {"RowOf37Bytes", frameLike(300, 37, 3, 13), 3, 37},
        {"RowOf22Bytes", frameLike(500, 22, 4, 14), 4, 22},
        {"RowOf5Bytes", frameLike(500, 5, 1, 15), 1, 5},
    };
}

class PictureDeflateRoundTrip : public testing::TestWithParam<Case> {};

void expectInflatesTo(const Bytes& packed, const Bytes& data) {
    std::string error;
    const auto back =
        decompress(Compression::Zlib, packed.data(), packed.size(), data.size() + 1, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == data);
}

TEST_P(PictureDeflateRoundTrip, InflatesToTheSameBytes) {
    const Case& c = GetParam();
    const Bytes packed = deflatePicture(c.data.data(), c.data.size(), c.pixelBytes, c.rowBytes);
    expectInflatesTo(packed, c.data);
    // The search of a build without SSE2 compares fewer bytes at once but finds the same
    // repeats.
    Bytes plain(deflatePictureBound(c.data.size()));
    plain.resize(
        static_cast<std::size_t>(deflatePictureIntoPlain(c.data.data(), c.data.size(), c.pixelBytes,
                                                         c.rowBytes, plain.data()) -
                                 plain.data()));
    expectInflatesTo(plain, c.data);
    EXPECT_NEAR(static_cast<double>(plain.size()), static_cast<double>(packed.size()),
                16.0 + packed.size() / 100.0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, PictureDeflateRoundTrip, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PictureDeflate, PacksRepeatsAndAgreesWithZlibsChecksum) {
    const Bytes frame = frameLike(400, 1921, 3, 9);
    const Bytes packed = deflatePicture(frame.data(), frame.size(), 3, 1921);
    EXPECT_LT(packed.size(), frame.size() / 2);
    const Bytes zeros(1 << 20, 0);
    EXPECT_LT(deflatePicture(zeros.data(), zeros.size(), 3, 1921).size(), 8000u);
    // The stream ends with the Adler-32 of the data, big-endian.
    const std::uint32_t adler = adler32Of(frame.data(), frame.size());
    const Bytes tail(packed.end() - 4, packed.end());
    EXPECT_EQ(tail,
              (Bytes{static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                     static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)}));
    EXPECT_EQ(adler32Of(nullptr, 0), 1u);
    // Every length round the sixteen-byte steps and the reduction every 5552 bytes.
    const Bytes bytes = randomBytes(20000, 11);
    for (std::size_t n : {1u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 11104u, 19999u, 20000u})
        EXPECT_EQ(adler32Of(bytes.data(), n), ::adler32(1, bytes.data(), static_cast<uInt>(n)))
            << n;
    const Bytes ones(70000, 255);
    EXPECT_EQ(adler32Of(ones.data(), ones.size()),
              ::adler32(1, ones.data(), static_cast<uInt>(ones.size())));
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(adler32Of(reinterpret_cast<const std::uint8_t*>(wiki.data()), wiki.size()),
              0x11E60398u);
}

// Each block's code is as short as a Huffman code of its bytes can be: no larger than zlib's
// own Huffman coding without any repeats, on bytes of very uneven frequencies.
TEST(PictureDeflate, CodesAreAsShortAsZlibsHuffmanCodes) {
    std::mt19937 random(17);
    std::geometric_distribution<int> uneven(0.08);
    Bytes data(200000);
    for (auto& b : data) b = static_cast<std::uint8_t>(std::min(uneven(random), 255));
    const Bytes packed = deflatePicture(data.data(), data.size(), 3, 1921);
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_HUFFMAN_ONLY), Z_OK);
    Bytes zlib(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = data.data();
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = zlib.data();
    z.avail_out = static_cast<uInt>(zlib.size());
    ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const std::size_t zlibSize = z.total_out;
    deflateEnd(&z);
    EXPECT_LE(packed.size(), zlibSize + zlibSize / 100);
}

TEST(PictureDeflate, PlainComparisonMarksExactlyTheEqualBytes) {
    std::mt19937 random(16);
    for (int round = 0; round < 2000; ++round) {
        Bytes a = randomBytes(8, static_cast<unsigned>(round), 4);
        Bytes b = randomBytes(8, static_cast<unsigned>(round) + 5000, 4);
        // Bytes that differ only in their top bit, or by one, must not pass for equal.
        const std::size_t top = random() % 8, next = random() % 8;
        b[top] = a[top] ^ 0x80;
        b[next] = static_cast<std::uint8_t>(a[next] + 1);
        std::uint32_t expected = 0;
        for (int k = 0; k < 8; ++k) expected |= (a[k] == b[k] ? 1u : 0u) << k;
        ASSERT_EQ(picture_match::PlainLanes::equalBytes(a.data(), b.data()), expected) << round;
    }
}

Image pictureOf(int width, int height, bool translucent, unsigned seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = image.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // A gradient, a flat band and a noisy corner.
            const bool band = y > height / 3 && y < height / 2;
            const bool noise = x > width * 3 / 4 && y > height * 3 / 4;
            px[0] = band ? 12 : static_cast<std::uint8_t>(x * 255 / width);
            px[1] = band ? 34 : static_cast<std::uint8_t>(y * 255 / height);
            px[2] = noise ? static_cast<std::uint8_t>(random()) : 56;
            px[3] = translucent ? static_cast<std::uint8_t>((x + y) & 0xff) : 255;
        }
    return image;
}

class PngWriterPictures : public testing::TestWithParam<bool> {};

TEST_P(PngWriterPictures, DecodeToTheSamePixels) {
    const bool translucent = GetParam();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("mw_png_writer_" + std::to_string(::getpid()) + (translucent ? "_rgba" : "_rgb") + ".png");
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}, std::pair{17, 5},
                               std::pair{640, 960}}) {
        const Image picture = pictureOf(w, h, translucent, static_cast<unsigned>(w));
        ASSERT_TRUE(writePng(picture, file.string()));
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An opaque picture is stored without its alpha channel: colour type 2, else 6.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[25], translucent ? 6 : 2);
        const auto back = decodeImageFile(file.string());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, w);
        EXPECT_EQ(back->height, h);
        EXPECT_TRUE(back->rgba == picture.rgba) << w << " x " << h;
    }
    std::filesystem::remove(file);
}

// Opaque but for one pixel at the end, or at the end of the first row: stored with alpha.
TEST(PngWriter, OnePixelNotOpaqueKeepsTheAlphaChannel) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("mw_png_writer_" + std::to_string(::getpid()) + "_one.png");
    for (const auto& [w, h, x, y] :
         {std::tuple{640, 960, 639, 959}, std::tuple{7, 3, 6, 0}, std::tuple{8, 2, 0, 1}}) {
        Image picture = pictureOf(w, h, false, 3);
        picture.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 254;
        ASSERT_TRUE(writePng(picture, file.string()));
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[25], 6) << w << " x " << h;
        const auto back = decodeImageFile(file.string());
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->rgba == picture.rgba) << w << " x " << h;
    }
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Alpha, PngWriterPictures, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Translucent" : "Opaque";
                         });

}  // namespace
