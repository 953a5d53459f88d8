#include "engine/resources/PngPlainDecoder.h"

#include <memory>
#include <vector>

#include "engine/resources/PngLayout.h"
#include "engine/resources/PngSliceDecoder.h"
#include "engine/resources/PngSliceTable.h"
#include "engine/resources/PngUnfilter.h"

#ifdef __EMSCRIPTEN__
#include <zlib.h>
#else
#include <libdeflate.h>
#endif

namespace eng {

namespace {

// Deflate expands at most about 1032-fold: image data claiming more is truncated for sure,
// and is refused before the picture's memory is asked for.
constexpr std::uint64_t kDeflateMostExpansion = 1032;

#ifdef __EMSCRIPTEN__
// zlib reads the IDAT payloads where they lie.
bool inflateExactly(const PngLayout& layout, std::uint8_t* out, std::size_t outSize) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_out = out;
    zs.avail_out = static_cast<uInt>(outSize);
    int rc = Z_OK;
    std::size_t next = 0;
    while (rc == Z_OK && next < layout.imageData.size()) {
        zs.next_in = const_cast<Bytef*>(layout.imageData[next].data);
        zs.avail_in = static_cast<uInt>(layout.imageData[next].size);
        ++next;
        while (zs.avail_in > 0 && rc == Z_OK) rc = inflate(&zs, Z_NO_FLUSH);
    }
    // The stream ends exactly with the last payload and fills the rows exactly.
    const bool exact = rc == Z_STREAM_END && zs.avail_in == 0 && next == layout.imageData.size() &&
                       zs.avail_out == 0;
    inflateEnd(&zs);
    return exact;
}
#else
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// libdeflate wants the stream in one piece: the payloads are joined unless there is only one.
bool inflateExactly(const PngLayout& layout, std::uint8_t* out, std::size_t outSize) {
    std::vector<std::uint8_t> joined;
    const std::uint8_t* in = layout.imageData.front().data;
    if (layout.imageData.size() > 1) {
        joined.reserve(layout.imageDataSize);
        for (const PngSlice& slice : layout.imageData)
            joined.insert(joined.end(), slice.data, slice.data + slice.size);
        in = joined.data();
    }
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    std::size_t consumed = 0;
    // No actual-size pointer: anything but exactly outSize bytes is a failure.
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), in, layout.imageDataSize, out, outSize, &consumed, nullptr);
    return result == LIBDEFLATE_SUCCESS && consumed == layout.imageDataSize;
}
#endif

}  // namespace

std::optional<PlainPngFile> readPlainPng(const std::uint8_t* data, std::size_t size) {
    std::optional<PngLayout> layout = readPngLayout(data, size);
    if (!layout)
        return std::nullopt;
    const PngHeader& header = layout->header;
    const bool rgba = header.colorType == 6;
    if (header.bitDepth != 8 || (header.colorType != 2 && !rgba) || header.interlace != 0 ||
        layout->hasTransparencyChunk)
        return std::nullopt;
    const unsigned channels = rgba ? 4 : 3;
    const std::size_t filteredSize =
        (std::size_t{header.width} * channels + 1) * std::size_t{header.height};
    if (filteredSize > layout->imageDataSize * kDeflateMostExpansion + 64)
        return std::nullopt;
    return PlainPngFile{std::move(*layout), channels};
}

std::optional<Image> decodePlainPng(const std::uint8_t* data, std::size_t size,
                                    bool useSliceTable) {
    const std::optional<PlainPngFile> file = readPlainPng(data, size);
    if (!file)
        return std::nullopt;
    const PngLayout* layout = &file->layout;
    const PngHeader& header = layout->header;
    const unsigned channels = file->channels;
    const bool rgba = channels == 4;
    const std::size_t width = header.width, height = header.height;
    const std::size_t rowBytes = width * channels;
    const std::size_t filteredSize = (rowBytes + 1) * height;

    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    const std::size_t pictureRow = width * 4;
    if (useSliceTable && layout->sliceTable.size > 0 && pngSlicesDecodeHere()) {
        const std::optional<PngSliceTable> table = readPngSliceTable(
            layout->sliceTable.data, layout->sliceTable.size, header.height, layout->imageDataSize);
        if (table) {
            image.rgba.resize(pictureRow * height);
            if (decodePngSlices(*layout, *table, channels, image.rgba.data()))
                return image;
        }
    }
    // RGBA rows are unfiltered inside the buffer they were inflated into, each moved forward by
    // its filter byte and the rows above: no second picture-sized buffer.
    ByteBuffer separate;
    std::uint8_t* filtered = nullptr;
    if (rgba) {
        image.rgba.resize(filteredSize);
        filtered = image.rgba.data();
    } else {
        separate.resize(filteredSize);
        image.rgba.resize(pictureRow * height);
        filtered = separate.data();
    }
    if (!inflateExactly(*layout, filtered, filteredSize) ||
        !unfilterPngRowsToRgba(filtered, height, width, channels, image.rgba.data()))
        return std::nullopt;
    image.rgba.resize(pictureRow * height);
    return image;
}

}  // namespace eng
