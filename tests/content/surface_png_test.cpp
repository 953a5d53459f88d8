/*
 * Checks the PNG writer from two sides. Painted surfaces are written both by writeSurfacePng and
 * by cairo, and libpng must read the same pixels from the two files. The files are also taken
 * apart by hand, chunk by chunk, to see what a decoder hides: the filter of each row, and the
 * slice table that lets parts of a big picture be inflated separately. For a sliced picture each
 * slice is inflated with no earlier data, checked against its checksum, and the joined result
 * compared with the ordinary inflation of the whole stream.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Surface.h"
#include "SurfacePng.h"
#include "engine/resources/PngSliceTable.h"

namespace content {
namespace {

// A file that libpng or zlib cannot read leaves this at its defaults, so width 0 and an empty rgba
// mean failure.
struct Decoded {
    int width = 0;
    int height = 0;
    int colorType = -1;
    std::vector<std::uint8_t> rgba;
    std::vector<int> filters;  // the filter type of every row
};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// libpng's pixels (expanded to RGBA8) and, read from the raw image data, each row's filter.
Decoded decode(const std::string& path) {
    Decoded d;
    const std::vector<std::uint8_t> bytes = fileBytes(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return d;
    // The format must be set before the size is taken, since PNG_IMAGE_SIZE depends on it. Files
    // without alpha come out with alpha 255, so both colour types compare as RGBA.
    image.format = PNG_FORMAT_RGBA;
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr))
        return {};
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    // The colour type follows the 8-byte signature, the chunk's length and type (8), width and
    // height (8) and the bit depth (1): 8 + 8 + 8 + 1 = 25.
    d.colorType = bytes[25];
    std::vector<std::uint8_t> idat;
    // Starts behind the signature. Each chunk has 12 bytes around its body: a big-endian length,
    // the type, and a CRC after the body. The bodies of the IDAT chunks together form one zlib
    // stream, so they are joined before inflating.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) |
                                     (bytes[at + 2] << 8) | bytes[at + 3];
        if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0)
            idat.insert(idat.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
        at += length + 12;
    }
    // Colour type 6 has four bytes a pixel and type 2 has three, and each row starts with one
    // filter byte: an opaque row of 333 pixels takes 333 * 3 + 1 = 1000 bytes.
    const std::size_t rowBytes = std::size_t(d.width) * (d.colorType == 6 ? 4 : 3) + 1;
    std::vector<std::uint8_t> raw(rowBytes * d.height);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, idat.data(), idat.size()) != Z_OK)
        return {};
    for (int y = 0; y < d.height; ++y) d.filters.push_back(raw[y * rowBytes]);
    return d;
}

// Gradients (which the paeth filter would suit), noise and clear areas, premultiplied.
SurfacePtr paintedSurface(int w, int h, bool opaque) {
    SurfacePtr s = makeSurface(w, h);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    // The fixed seed paints the same picture in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned a = opaque ? 255 : (x + 2 * y) % 256;
            // Column 0 counts as a multiple of 17 too, so the 1 x 1 picture with alpha is a single
            // clear pixel.
            if (!opaque && x % 17 == 0)
                a = 0;
            // Premultiplies, as cairo's pixels require: 200 at alpha 128 becomes 200 * 128 / 255 =
            // 100. No channel can end up above its alpha.
            auto channel = [&](unsigned v) { return (v % 256) * a / 255; };
            const unsigned r = channel(x * 3 + y), g = channel(y * 5 + random() % 3),
                           b = channel(random() % 256);
            const std::uint32_t px = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(data + y * stride + x * 4, &px, 4);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

TEST(SurfacePng, DecodesToCairosOwnPixelsWithoutThePaethFilter) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("surface_png_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (bool opaque : {false, true}) {
        for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {333, 120}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) +
                         (opaque ? " opaque" : " with alpha"));
            SurfacePtr surface = paintedSurface(w, h, opaque);
            const std::string ours = (dir / "ours.png").string();
            const std::string cairos = (dir / "cairo.png").string();
            ASSERT_TRUE(writeSurfacePng(surface.get(), ours));
            ASSERT_EQ(cairo_surface_write_to_png(surface.get(), cairos.c_str()),
                      CAIRO_STATUS_SUCCESS);
            // Undoing the premultiplication loses precision, so cairo's own file is the reference
            // here and not the values that were painted.
            const Decoded a = decode(ours), b = decode(cairos);
            ASSERT_EQ(a.width, w);
            ASSERT_EQ(a.height, h);
            EXPECT_EQ(a.colorType, b.colorType);
            // In PNG, type 2 is RGB and type 6 is RGBA; an opaque picture must be written without
            // its alpha channel.
            EXPECT_EQ(a.colorType, opaque ? 2 : 6);
            EXPECT_TRUE(a.rgba == b.rgba);
            // PNG numbers the filters none 0, sub 1, up 2, average 3 and paeth 4, so this rules
            // out average as well as paeth.
            for (int f : a.filters) EXPECT_LE(f, 2) << "only none, sub and up";
        }
    }
    std::filesystem::remove_all(dir);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> body;
};

// Copies each body, so the chunks stay valid after the byte vector is gone; the caller passes a
// temporary.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<Chunk> out;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (bytes[at + 1] << 16) |
                                     (bytes[at + 2] << 8) | bytes[at + 3];
        out.push_back({std::string(bytes.begin() + at + 4, bytes.begin() + at + 8),
                       {bytes.begin() + at + 8, bytes.begin() + at + 8 + length}});
        at += length + 12;
    }
    return out;
}

// Inflates raw deflate data on its own, with nothing before it to refer back to.
std::vector<std::uint8_t> inflateAlone(const std::uint8_t* data, std::size_t size,
                                       std::size_t expected) {
    // The spare byte exposes a slice that holds too much: the result would then be one byte longer
    // than the caller expects.
    std::vector<std::uint8_t> out(expected + 1);
    z_stream zs{};
    // Negative window bits mean raw deflate without the zlib header or trailer. As the window
    // starts empty, a reference to data before the slice makes inflate fail.
    inflateInit2(&zs, -15);
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    // An inner slice ends without a final block and gives Z_OK, while the last one gives
    // Z_STREAM_END. Input left over counts as failure, and failure returns an empty vector.
    const bool ok = (rc == Z_OK || rc == Z_STREAM_END) && zs.avail_in == 0;
    out.resize(ok ? zs.total_out : 0);
    inflateEnd(&zs);
    return out;
}

TEST(SurfacePng, BigPicturesAreWrittenInSlicesThatInflateAndUnfilterAlone) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("surface_slices_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Filter bytes included, the pictures inflate to 1,400,500, 1,050,500 and 159,960 bytes;
    // whether a slice table is expected depends on how these compare with kSlicedPngLeastBytes.
    for (auto [w, h, opaque] : {std::tuple{700, 500, false}, {700, 500, true}, {333, 120, false}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (opaque ? " opaque" : ""));
        SurfacePtr surface = paintedSurface(w, h, opaque);
        const std::string ours = (dir / "ours.png").string();
        const std::string cairos = (dir / "cairo.png").string();
        ASSERT_TRUE(writeSurfacePng(surface.get(), ours));
        ASSERT_EQ(cairo_surface_write_to_png(surface.get(), cairos.c_str()), CAIRO_STATUS_SUCCESS);
        const Decoded a = decode(ours), b = decode(cairos);
        ASSERT_FALSE(a.rgba.empty());
        EXPECT_TRUE(a.rgba == b.rgba) << "libpng reads the slices as one stream";

        const std::vector<Chunk> chunks = chunksOf(fileBytes(ours));
        std::vector<std::uint8_t> data;
        const Chunk* table = nullptr;
        for (const Chunk& c : chunks) {
            // The table is noted only while no image data has been seen, so one placed after the
            // first IDAT chunk would count as missing below.
            if (c.type == "IDAT")
                data.insert(data.end(), c.body.begin(), c.body.end());
            else if (c.type == eng::kPngSliceChunk && data.empty())
                table = &c;
        }
        const std::size_t rowSize = std::size_t(w) * (opaque ? 3 : 4) + 1;
        if (rowSize * h < kSlicedPngLeastBytes) {
            EXPECT_FALSE(table) << "small pictures are one slice";
            continue;
        }
        ASSERT_TRUE(table) << "before the image data";
        const auto slices = eng::readPngSliceTable(table->body.data(), table->body.size(),
                                                   static_cast<std::uint32_t>(h), data.size());
        ASSERT_TRUE(slices);
        EXPECT_GE(slices->slices.size(), 4u);
        EXPECT_TRUE(slices->hasChecksums);
        std::vector<std::uint8_t> joined;
        for (std::size_t i = 0; i < slices->slices.size(); ++i) {
            const bool last = i + 1 == slices->slices.size();
            const std::size_t begin = slices->slices[i].dataOffset;
            // Offsets count within the joined IDAT data. A slice ends where the next begins; the
            // last stops 4 bytes early, before the Adler-32 that closes the zlib stream.
            const std::size_t end = last ? data.size() - 4 : slices->slices[i + 1].dataOffset;
            const std::size_t rows =
                (last ? h : slices->slices[i + 1].firstRow) - slices->slices[i].firstRow;
            const std::vector<std::uint8_t> stored =
                inflateAlone(data.data() + begin, end - begin, rows * rowSize);
            ASSERT_EQ(stored.size(), rows * rowSize) << "slice " << i;
            // None and sub need nothing from the row above. Up would need the last row of the
            // previous slice, and the slice could not be unfiltered alone.
            EXPECT_LE(stored[0], 1) << "slice " << i << " starts with none or sub";
            // The checksum covers the inflated bytes while they are still filtered, filter bytes
            // included, and starts from 1 as Adler-32 does.
            EXPECT_EQ(slices->slices[i].checksum,
                      adler32(1, stored.data(), static_cast<uInt>(stored.size())))
                << "slice " << i << " is checked by its own checksum";
            joined.insert(joined.end(), stored.begin(), stored.end());
        }
        std::vector<std::uint8_t> whole(rowSize * h);
        uLongf size = whole.size();
        ASSERT_EQ(uncompress(whole.data(), &size, data.data(), data.size()), Z_OK);
        // Also shows that the slices cover the picture in order, with no row missing or repeated.
        EXPECT_TRUE(joined == whole);
    }
    std::filesystem::remove_all(dir);
}

TEST(SurfacePng, ReportsAnUnwritablePath) {
    SurfacePtr surface = paintedSurface(4, 4, false);
    // The directory does not exist, so the writer cannot create the file and has to return false.
    EXPECT_FALSE(writeSurfacePng(surface.get(), "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace content
