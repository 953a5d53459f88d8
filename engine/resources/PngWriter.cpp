// writePng: a plain 8-bit PNG, RGB when every pixel is opaque (screenshots are) and RGBA
// otherwise, compressed by the picture deflater. Screenshots are written many times per
// headless run; a general encoder spent most of a scripted run compressing them.

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/resources/Image.h"
#include "engine/resources/PictureDeflate.h"
#include "engine/resources/PngLayout.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MW_HAVE_AVX2_PACK 1
#endif

namespace eng {

namespace {

// A buffer that keeps its memory from one picture to the next and is never cleared: every
// byte used is written first.
class ScratchBuffer {
  public:
    std::uint8_t* get(std::size_t size) {
        if (size > capacity_) {
            bytes_.reset(new std::uint8_t[size]);
            capacity_ = size;
        }
        return bytes_.get();
    }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
};

// Each thread that writes pictures (a run's screenshot writer) keeps its own, so a run
// writing many screenshots allocates them once.
struct Scratch {
    ScratchBuffer rows;
    ScratchBuffer file;
};
thread_local Scratch scratch;

// The stores of packed pixels write a few bytes past them.
constexpr std::size_t kRowSlack = 16;

std::uint8_t* putBigEndian(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
    return out + 4;
}

// The chunk's length and type are at `chunk`, its data follows; appends the CRC.
std::uint8_t* endChunk(std::uint8_t* chunk, std::uint8_t* dataEnd) {
    const auto size = static_cast<std::uint32_t>(dataEnd - chunk - 8);
    putBigEndian(chunk, size);
    return putBigEndian(dataEnd, pngCrc32(chunk + 4, size + 4));
}

std::uint8_t* startChunk(std::uint8_t* out, const char type[4]) {
    std::memcpy(out + 4, type, 4);
    return out + 8;
}

#if defined(MW_HAVE_AVX2_PACK)
// Eight pixels at a time where the processor has AVX2, their alpha bytes shuffled out; each
// half's store writes four bytes past its twelve. Returns the pixels' bytes ANDed together.
__attribute__((target("avx2"))) std::uint64_t packEights(const std::uint8_t* src, std::uint8_t* out,
                                                         std::size_t eights) {
    const __m256i colours =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                         8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    __m256i all = _mm256_set1_epi32(-1);
    for (std::size_t k = 0; k < eights; ++k, src += 32, out += 24) {
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        all = _mm256_and_si256(all, eight);
        const __m256i packed = _mm256_shuffle_epi8(eight, colours);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm256_extracti128_si256(packed, 1));
    }
    std::uint64_t quarters[4];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(quarters), all);
    return quarters[0] & quarters[1] & quarters[2] & quarters[3];
}
#endif

// The rows as PNG stores them, each after its filter byte: 0, the bytes as they are. The
// deflater finds the runs and repeated rows by itself, so no filter pass is needed. As RGB
// while every pixel is opaque; false as soon as one is not.
bool storeOpaqueRows(const Image& image, std::uint8_t* out) {
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::uint8_t* src = image.rgba.data();
    constexpr std::uint64_t kAlphas = 0xff000000ff000000ULL;
    std::uint64_t alphas = kAlphas;
#if defined(MW_HAVE_AVX2_PACK)
    static const bool wide = __builtin_cpu_supports("avx2");
#endif
    for (int y = 0; y < image.height; ++y) {
        *out++ = 0;
        std::size_t x = 0;
#if defined(MW_HAVE_AVX2_PACK)
        if (wide) {
            alphas &= packEights(src, out, width / 8);
            x = width / 8 * 8;
        }
        src += x * 4;
        out += x * 3;
#endif
        // Two pixels at a time: the eight bytes RGBARGBA become six.
        for (; x + 2 <= width; x += 2, src += 8, out += 6) {
            std::uint64_t pair;
            std::memcpy(&pair, src, 8);
            alphas &= pair;
            pair = (pair & 0xffffffULL) | ((pair >> 8) & 0xffffff000000ULL);
            std::memcpy(out, &pair, 8);
        }
        if (x < width) {
            alphas &= static_cast<std::uint64_t>(src[3]) << 24 | 0xff00000000000000ULL;
            std::memcpy(out, src, 3);
            src += 4;
            out += 3;
        }
        if (alphas != kAlphas)
            return false;
    }
    return true;
}

void storeRows(const Image& image, std::uint8_t* out) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y, out += row + 1) {
        out[0] = 0;
        std::memcpy(out + 1, image.rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
}

}  // namespace

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        ENG_LOG_WARN("image", "cannot write %s: no picture", path.c_str());
        return false;
    }
    const auto height = static_cast<std::size_t>(image.height);
    std::uint8_t* rows =
        scratch.rows.get((static_cast<std::size_t>(image.width) * 4 + 1) * height + kRowSlack);
    int channels = 3;
    if (!storeOpaqueRows(image, rows)) {
        channels = 4;
        storeRows(image, rows);
    }
    const int rowBytes = image.width * channels + 1;
    const std::size_t rowsSize = static_cast<std::size_t>(rowBytes) * height;

    // Signature, header chunk, the data chunk's length and type, its data, its CRC and the end
    // chunk.
    std::uint8_t* const png = scratch.file.get(8 + 25 + 8 + deflatePictureBound(rowsSize) + 4 + 12);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(png, signature, 8);
    std::uint8_t* out = startChunk(png + 8, "IHDR");
    out = putBigEndian(out, static_cast<std::uint32_t>(image.width));
    out = putBigEndian(out, static_cast<std::uint32_t>(image.height));
    // 8 bits per channel, RGB or RGBA, deflate, adaptive filtering, not interlaced.
    const std::uint8_t format[5] = {8, static_cast<std::uint8_t>(channels == 3 ? 2 : 6), 0, 0, 0};
    std::memcpy(out, format, 5);
    out = endChunk(png + 8, out + 5);
    std::uint8_t* const data = out;
    out = deflatePictureInto(rows, rowsSize, channels, rowBytes, startChunk(data, "IDAT"));
    out = endChunk(data, out);
    out = endChunk(out, startChunk(out, "IEND"));
    const auto size = static_cast<std::size_t>(out - png);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    bool ok = file && std::fwrite(png, 1, size, file.get()) == size;
    if (file)
        ok = std::fclose(file.release()) == 0 && ok;
    if (!ok)
        ENG_LOG_WARN("image", "cannot write %s", path.c_str());
    return ok;
}

}  // namespace eng
