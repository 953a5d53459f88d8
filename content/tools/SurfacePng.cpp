/*
 * Turns an ARGB32 Cairo surface into a PNG built in memory and writes it to disk in one go.
 * writeSurfacePng drives the rest: it converts the pixels to straight RGBA, drops the alpha
 * channel when every pixel is opaque, and gets the slice height from pngSliceRows. That same
 * number goes to filterPngRows and deflatePngSlices, and the two must agree on it: a slice decodes
 * alone only if its first row is filtered without the row above and its compressed data starts
 * right after a full flush. The chunks are then laid around the compressed stream.
 */
#include "SurfacePng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/resources/PngSliceTable.h"

namespace content {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Cairo's own conversion from premultiplied ARGB32 (native endian) to straight RGBA bytes.
void unpremultiplyRow(const std::uint32_t* in, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = in[x];
        const std::uint32_t alpha = pixel >> 24;
        std::uint8_t* o = out + x * 4;
        // With no alpha there is no colour to recover and the division below would be by zero, so
        // the pixel becomes four zero bytes.
        if (alpha == 0) {
            std::memset(o, 0, 4);
            continue;
        }
        // Adding alpha / 2 rounds to the nearest value instead of down. For alpha 128 and a stored
        // red of 64: (64 * 255 + 64) / 128 = 128.
        o[0] = static_cast<std::uint8_t>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
        o[1] = static_cast<std::uint8_t>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
        o[2] = static_cast<std::uint8_t>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
        o[3] = static_cast<std::uint8_t>(alpha);
    }
}

// PNG stores its integers with the highest byte first, whatever the byte order of the machine;
// 0x00000102 is appended as 00 00 01 02.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Appends length, type, body and CRC. The length counts the body alone, while the CRC also covers
// the four type bytes, hence typeAt and the + 4. `type` must point to at least four characters.
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0L, out.data() + typeAt, static_cast<uInt>(body.size() + 4))));
}

}  // namespace

std::size_t pngSliceRows(int width, int height, int channels) {
    const std::size_t stored = static_cast<std::size_t>(width) * channels + 1;
    const std::size_t all = stored * static_cast<std::size_t>(height);
    // The size compared is that of the filtered rows before compression. At 1024 RGBA pixels a row
    // takes 4097 bytes, so 200 rows (819400 bytes) stay in one slice and 1024 rows do not.
    if (all < kSlicedPngLeastBytes)
        return static_cast<std::size_t>(height);
    // Rounded up to whole rows: with 4097 bytes a row this gives (262144 + 4096) / 4097 = 64 rows,
    // so 1024 rows make 16 slices.
    return std::max<std::size_t>(1, (kPngSliceBytes + stored - 1) / stored);
}

// Expects tightly packed rows of width * channels bytes and a sliceRows above zero, since it is
// used as a divisor.
std::vector<std::uint8_t> filterPngRows(const std::uint8_t* pixels, int width, int height,
                                        int channels, std::size_t sliceRows) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> out((rowBytes + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> sub(rowBytes), up(rowBytes);
    // libpng's choice: the filter whose bytes, read as signed, add up to the least.
    auto cost = [rowBytes](const std::uint8_t* p) {
        std::size_t sum = 0;
        // A byte of 255 stands for -1 and costs 1, while 200 stands for -56 and costs 56.
        for (std::size_t i = 0; i < rowBytes; ++i) sum += p[i] < 128 ? p[i] : 256 - p[i];
        return sum;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes;
        // Sub takes away the same channel of the pixel to the left. The first pixel has no left
        // neighbour, so its bytes stay as they are.
        for (std::size_t i = 0; i < rowBytes; ++i)
            sub[i] = static_cast<std::uint8_t>(
                row[i] - (i >= std::size_t(channels) ? row[i - channels] : 0));
        std::uint8_t type = 0;
        const std::uint8_t* chosen = row;
        std::size_t best = cost(row);
        // The comparison is strict, so on a tie the lower filter type wins and a flat zero row
        // stays unfiltered.
        if (const std::size_t c = cost(sub.data()); c < best)
            type = 1, chosen = sub.data(), best = c;
        // A slice's first row leaves the row above alone, so that each slice unfilters by itself.
        if (y % sliceRows != 0) {
            const std::uint8_t* above = row - rowBytes;
            for (std::size_t i = 0; i < rowBytes; ++i)
                up[i] = static_cast<std::uint8_t>(row[i] - above[i]);
            if (cost(up.data()) < best)
                type = 2, chosen = up.data();
        }
        std::uint8_t* stored = out.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        stored[0] = type;
        std::memcpy(stored + 1, chosen, rowBytes);
    }
    return out;
}

std::vector<std::uint8_t> deflatePngSlices(const std::vector<std::uint8_t>& stored, int height,
                                           std::size_t sliceRows, eng::PngSliceTable& table) {
    // Relies on height being above zero and on the buffer holding equal rows, filter bytes
    // included, as filterPngRows returns them.
    const std::size_t rowSize = stored.size() / static_cast<std::size_t>(height);
    // compressBound allows for one uninterrupted run; the extra 64 bytes per slice leave room for
    // the flushes. The buffer is handed to zlib once and not refilled, so it has to hold the whole
    // stream.
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(stored.size())) +
                                  64 * (height / sliceRows + 1));
    z_stream zs{};
    // libpng's defaults for filtered rows.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
        return {};
    table = {};
    table.rows = static_cast<std::uint32_t>(height);
    table.hasChecksums = true;
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    bool ok = true;
    for (std::size_t first = 0; first < std::size_t(height) && ok; first += sliceRows) {
        const std::size_t rows = std::min(sliceRows, std::size_t(height) - first);
        const bool last = first + rows == std::size_t(height);
        // The zlib header comes out with the first slice's data. The slice's own checksum lets
        // a decoder check it without the others.
        const Bytef* rowsIn = stored.data() + first * rowSize;
        // Recorded before deflate runs on the slice, while total_out is still the end of the
        // previous flush and so this slice's start. The first slice starts at 2, past the two
        // bytes of the zlib header.
        table.slices.push_back(
            {static_cast<std::uint32_t>(first),
             static_cast<std::uint32_t>(first == 0 ? 2 : zs.total_out),
             static_cast<std::uint32_t>(adler32(1L, rowsIn, static_cast<uInt>(rows * rowSize)))});
        zs.next_in = const_cast<Bytef*>(rowsIn);
        zs.avail_in = static_cast<uInt>(rows * rowSize);
        // A full flush ends on a byte boundary and makes zlib forget its window, so later data
        // never refers back across a slice border. Z_FINISH closes the stream with its overall
        // checksum.
        const int rc = deflate(&zs, last ? Z_FINISH : Z_FULL_FLUSH);
        ok = zs.avail_in == 0 && (last ? rc == Z_STREAM_END : rc == Z_OK);
    }
    out.resize(zs.total_out);
    // Runs before the result is checked, so that a failed run releases zlib's state too.
    deflateEnd(&zs);
    if (!ok)
        return {};
    table.dataSize = static_cast<std::uint32_t>(out.size());
    return out;
}

bool writeSurfacePng(cairo_surface_t* surface, const std::string& path) {
    // Drawing may still be pending; Cairo asks for a flush before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    // Surfaces in another format, or in an error state, are left to Cairo's own writer, which
    // reports the latter as a failure.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return false;

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4, so rows are located through it, while
        // rgba is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        unpremultiplyRow(row, width, rgba.data() + std::size_t(y) * width * 4);
        for (int x = 0; x < width && opaque; ++x) opaque = (row[x] >> 24) == 0xff;
    }
    // Like Cairo: an opaque picture is stored without its alpha channel.
    const int channels = opaque ? 3 : 4;
    // Closes the gaps left by the alpha bytes in place. Source and target overlap for the first
    // pixels, hence memmove; going forward, a write never reaches a pixel that has yet to be
    // moved.
    if (opaque) {
        for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i)
            std::memmove(rgba.data() + i * 3, rgba.data() + i * 4, 3);
    }

    const std::size_t sliceRows = pngSliceRows(width, height, channels);
    const std::vector<std::uint8_t> stored =
        filterPngRows(rgba.data(), width, height, channels, sliceRows);
    eng::PngSliceTable table;
    const std::vector<std::uint8_t> compressed = deflatePngSlices(stored, height, sliceRows, table);
    if (compressed.empty())
        return false;

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, RGB or RGBA, deflate, adaptive filtering, not interlaced.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 3 ? 2 : 6), 0, 0, 0});
    putChunk(png, "IHDR", header);
    // The table goes before the image data, and only when there is more than one slice to list.
    if (table.slices.size() > 1)
        putChunk(png, eng::kPngSliceChunk, eng::encodePngSliceTable(table));
    putChunk(png, "IDAT", compressed);
    putChunk(png, "IEND", {});

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    // The flush forces buffered bytes out while an error can still be returned; the deleter
    // ignores what fclose reports.
    return std::fwrite(png.data(), 1, png.size(), file.get()) == png.size() &&
           std::fflush(file.get()) == 0;
}

}  // namespace content
