#include "engine/resources/PngSliceDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/resources/PngUnfilter.h"

#ifndef __EMSCRIPTEN__
#include <libdeflate.h>

#include <thread>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace eng {

std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondSize) {
    constexpr std::uint64_t kBase = 65521;
    const std::uint64_t rest = secondSize % kBase;
    const std::uint64_t a1 = first & 0xffff, b1 = first >> 16;
    const std::uint64_t a2 = second & 0xffff, b2 = second >> 16;
    // Every byte of the second piece adds the first piece's sum (less its starting 1) once more.
    const std::uint64_t a = (a1 + a2 + kBase - 1) % kBase;
    const std::uint64_t b = (b1 + b2 + rest * a1 + kBase - rest) % kBase;
    return static_cast<std::uint32_t>(b << 16 | a);
}

namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Bytes [begin, end) of the image data, which may span several IDAT payloads.
void gather(const PngLayout& layout, std::size_t begin, std::size_t end, std::uint8_t* out) {
    std::size_t at = 0;
    for (const PngSlice& part : layout.imageData) {
        const std::size_t partEnd = at + part.size;
        if (partEnd > begin && at < end) {
            const std::size_t from = std::max(begin, at), to = std::min(end, partEnd);
            std::memcpy(out, part.data + (from - at), to - from);
            out += to - from;
        }
        at = partEnd;
        if (at >= end)
            return;
    }
}

// The stream's two-byte header as zlib defines it, with no preset dictionary.
bool zlibHeaderIsPlain(const std::uint8_t* p) {
    return (p[0] & 0x0F) == 8 && (p[0] >> 4) <= 7 && (p[1] & 0x20) == 0 &&
           (std::uint32_t{p[0]} * 256 + p[1]) % 31 == 0;
}

}  // namespace

std::optional<std::vector<PngSliceSpan>> pngSliceSpans(const PngLayout& layout,
                                                       const PngSliceTable& table,
                                                       unsigned channels) {
    const std::size_t dataSize = layout.imageDataSize;
    if (table.slices.empty() || table.rows != layout.header.height || table.dataSize != dataSize ||
        dataSize < 6 || (channels != 3 && channels != 4))
        return std::nullopt;
    std::uint8_t header[2];
    gather(layout, 0, 2, header);
    if (!zlibHeaderIsPlain(header))
        return std::nullopt;
    std::vector<PngSliceSpan> spans(table.slices.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const bool last = i + 1 == spans.size();
        const PngSliceStart& s = table.slices[i];
        const std::size_t endRow = last ? table.rows : table.slices[i + 1].firstRow;
        const std::size_t endData = last ? dataSize - 4 : table.slices[i + 1].dataOffset;
        // The table reader keeps these in order; a table made any other way is checked here.
        if (s.firstRow >= endRow || s.dataOffset >= endData || endData > dataSize - 4 ||
            (i == 0 && (s.firstRow != 0 || s.dataOffset != 2)))
            return std::nullopt;
        spans[i] = {s.dataOffset, endData, s.firstRow, endRow - s.firstRow, last};
    }
    return spans;
}

std::uint32_t pngStreamChecksum(const PngLayout& layout) {
    std::uint8_t end[4];
    gather(layout, layout.imageDataSize - 4, layout.imageDataSize, end);
    return bigEndian(end);
}

#ifdef __EMSCRIPTEN__

bool pngSlicesDecodeHere() {
    return false;
}

bool decodePngSlices(const PngLayout&, const PngSliceTable&, unsigned, std::uint8_t*) {
    return false;
}

std::size_t pngSliceThreads(std::size_t) {
    return 1;
}

PngSliceInflater::PngSliceInflater() = default;
PngSliceInflater::~PngSliceInflater() = default;

bool PngSliceInflater::decode(const PngLayout&, const PngSliceSpan&, unsigned, std::uint8_t*,
                              std::uint32_t&) {
    static_cast<void>(decompressor_);  // there is no decompressor here
    return false;
}

#else

namespace {

// More threads than this gain little on pictures of a few MiB.
constexpr unsigned kMostThreads = 4;
// What a full flush leaves at the end of a slice: an empty stored block, byte aligned.
constexpr std::uint8_t kFlushMark[4] = {0x00, 0x00, 0xFF, 0xFF};
// Appended to such a slice: an empty final stored block, so that the slice is a whole deflate
// stream of its own.
constexpr std::uint8_t kFinalBlock[5] = {0x01, 0x00, 0x00, 0xFF, 0xFF};

// The cores this process may run on: more threads than that only take turns.
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

class SliceWork {
  public:
    SliceWork(const PngLayout& layout, std::vector<PngSliceSpan> slices, unsigned channels,
              std::uint8_t* picture)
        : layout_(layout),
          slices_(std::move(slices)),
          channels_(channels),
          picture_(picture),
          checksums_(slices_.size()) {}

    // Takes slices until none is left or one has failed.
    void run() {
        PngSliceInflater inflater;
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= slices_.size() || failed_.load())
                return;
            if (!inflater.decode(layout_, slices_[i], channels_, picture_, checksums_[i])) {
                failed_ = true;
                return;
            }
        }
    }

    // After every thread has finished.
    bool succeeded(std::uint32_t streamChecksum) const {
        if (failed_.load())
            return false;
        const std::size_t storedRow = std::size_t{layout_.header.width} * channels_ + 1;
        std::uint32_t checksum = checksums_[0];
        for (std::size_t i = 1; i < slices_.size(); ++i)
            checksum = adler32Combine(checksum, checksums_[i], slices_[i].rows * storedRow);
        return checksum == streamChecksum;
    }

    std::size_t sliceCount() const { return slices_.size(); }

  private:
    const PngLayout& layout_;
    const std::vector<PngSliceSpan> slices_;
    const unsigned channels_;
    std::uint8_t* const picture_;
    std::vector<std::uint32_t> checksums_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
};

}  // namespace

bool pngSlicesDecodeHere() {
    return true;
}

std::size_t pngSliceThreads(std::size_t slices) {
    return std::max<std::size_t>(1, std::min<std::size_t>({kMostThreads, usableCores(), slices}));
}

PngSliceInflater::PngSliceInflater() : decompressor_(libdeflate_alloc_decompressor()) {}

PngSliceInflater::~PngSliceInflater() {
    if (decompressor_)
        libdeflate_free_decompressor(decompressor_);
}

bool PngSliceInflater::decode(const PngLayout& layout, const PngSliceSpan& s, unsigned channels,
                              std::uint8_t* picture, std::uint32_t& checksum) {
    if (!decompressor_)
        return false;
    const std::size_t width = layout.header.width;
    const std::size_t storedRow = width * channels + 1;
    std::size_t size = s.dataEnd - s.dataBegin;
    if (data_.size() < size + sizeof kFinalBlock)
        data_.resize(size + sizeof kFinalBlock);
    const std::size_t rowsSize = s.rows * storedRow;
    if (rows_.size() < rowsSize)
        rows_.resize(rowsSize);
    std::uint8_t* data = data_.data();
    gather(layout, s.dataBegin, s.dataEnd, data);
    if (!s.last) {
        if (size < sizeof kFlushMark ||
            std::memcmp(data + size - sizeof kFlushMark, kFlushMark, sizeof kFlushMark) != 0)
            return false;
        std::memcpy(data + size, kFinalBlock, sizeof kFinalBlock);
        size += sizeof kFinalBlock;
    }
    std::size_t consumed = 0;
    // No actual-size pointer: anything but exactly the slice's rows is a failure. The
    // output starts at the slice, so a reference back past its start is one too.
    if (libdeflate_deflate_decompress_ex(decompressor_, data, size, rows_.data(), rowsSize,
                                         &consumed, nullptr) != LIBDEFLATE_SUCCESS ||
        consumed != size)
        return false;
    // None and sub are the filters that leave the row above alone.
    if (s.firstRow > 0 && rows_[0] > 1)
        return false;
    checksum = libdeflate_adler32(1, rows_.data(), rowsSize);
    return unfilterPngRowsToRgba(rows_.data(), s.rows, width, channels,
                                 picture + s.firstRow * width * 4);
}

bool decodePngSlices(const PngLayout& layout, const PngSliceTable& table, unsigned channels,
                     std::uint8_t* picture) {
    std::optional<std::vector<PngSliceSpan>> spans = pngSliceSpans(layout, table, channels);
    if (!spans)
        return false;
    SliceWork work(layout, std::move(*spans), channels, picture);
    const std::size_t threads = pngSliceThreads(work.sliceCount());
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&work] { work.run(); });
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work.run();
    for (std::thread& helper : helpers) helper.join();
    return work.succeeded(pngStreamChecksum(layout));
}

#endif

}  // namespace eng
