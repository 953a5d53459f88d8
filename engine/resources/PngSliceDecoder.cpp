#include "engine/resources/PngSliceDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/base/ByteBuffer.h"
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

#ifdef __EMSCRIPTEN__

bool pngSlicesDecodeHere() {
    return false;
}

bool decodePngSlices(const PngLayout&, const PngSliceTable&, unsigned, std::uint8_t*) {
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

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

struct Slice {
    std::size_t dataBegin = 0, dataEnd = 0;
    std::size_t firstRow = 0, rows = 0;
    bool last = false;
};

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

class SliceWork {
  public:
    SliceWork(const PngLayout& layout, std::vector<Slice> slices, unsigned channels,
              std::uint8_t* picture)
        : layout_(layout),
          slices_(std::move(slices)),
          channels_(channels),
          width_(layout.header.width),
          picture_(picture),
          checksums_(slices_.size()) {
        for (const Slice& s : slices_) {
            mostData_ = std::max(mostData_, s.dataEnd - s.dataBegin + sizeof kFinalBlock);
            mostRows_ = std::max(mostRows_, s.rows);
        }
    }

    // Takes slices until none is left or one has failed.
    void run() {
        const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
            libdeflate_alloc_decompressor());
        if (!decompressor) {
            failed_ = true;
            return;
        }
        ByteBuffer data(mostData_), rows(mostRows_ * storedRow());
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= slices_.size() || failed_.load())
                return;
            if (!decode(i, decompressor.get(), data.data(), rows.data())) {
                failed_ = true;
                return;
            }
        }
    }

    // After every thread has finished.
    bool succeeded(std::uint32_t streamChecksum) const {
        if (failed_.load())
            return false;
        std::uint32_t checksum = checksums_[0];
        for (std::size_t i = 1; i < slices_.size(); ++i)
            checksum = adler32Combine(checksum, checksums_[i], slices_[i].rows * storedRow());
        return checksum == streamChecksum;
    }

    std::size_t sliceCount() const { return slices_.size(); }

  private:
    std::size_t storedRow() const { return width_ * channels_ + 1; }

    bool decode(std::size_t i, libdeflate_decompressor* decompressor, std::uint8_t* data,
                std::uint8_t* rows) {
        const Slice& s = slices_[i];
        std::size_t size = s.dataEnd - s.dataBegin;
        gather(layout_, s.dataBegin, s.dataEnd, data);
        if (!s.last) {
            if (size < sizeof kFlushMark ||
                std::memcmp(data + size - sizeof kFlushMark, kFlushMark, sizeof kFlushMark) != 0)
                return false;
            std::memcpy(data + size, kFinalBlock, sizeof kFinalBlock);
            size += sizeof kFinalBlock;
        }
        const std::size_t rowsSize = s.rows * storedRow();
        std::size_t consumed = 0;
        // No actual-size pointer: anything but exactly the slice's rows is a failure. The
        // output starts at the slice, so a reference back past its start is one too.
        if (libdeflate_deflate_decompress_ex(decompressor, data, size, rows, rowsSize, &consumed,
                                             nullptr) != LIBDEFLATE_SUCCESS ||
            consumed != size)
            return false;
        // None and sub are the filters that leave the row above alone.
        if (s.firstRow > 0 && rows[0] > 1)
            return false;
        checksums_[i] = libdeflate_adler32(1, rows, rowsSize);
        return unfilterPngRowsToRgba(rows, s.rows, width_, channels_,
                                     picture_ + s.firstRow * width_ * 4);
    }

    const PngLayout& layout_;
    const std::vector<Slice> slices_;
    const unsigned channels_;
    const std::size_t width_;
    std::uint8_t* const picture_;
    std::vector<std::uint32_t> checksums_;
    std::size_t mostData_ = 0, mostRows_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
};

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

// The stream's two-byte header as zlib defines it, with no preset dictionary.
bool zlibHeaderIsPlain(const std::uint8_t* p) {
    return (p[0] & 0x0F) == 8 && (p[0] >> 4) <= 7 && (p[1] & 0x20) == 0 &&
           (std::uint32_t{p[0]} * 256 + p[1]) % 31 == 0;
}

}  // namespace

bool pngSlicesDecodeHere() {
    return true;
}

bool decodePngSlices(const PngLayout& layout, const PngSliceTable& table, unsigned channels,
                     std::uint8_t* picture) {
    const std::size_t dataSize = layout.imageDataSize;
    if (table.slices.empty() || table.rows != layout.header.height || table.dataSize != dataSize ||
        dataSize < 6 || (channels != 3 && channels != 4))
        return false;
    std::uint8_t ends[6];
    gather(layout, 0, 2, ends);
    gather(layout, dataSize - 4, dataSize, ends + 2);
    if (!zlibHeaderIsPlain(ends))
        return false;

    std::vector<Slice> slices(table.slices.size());
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const bool last = i + 1 == slices.size();
        const PngSliceStart& s = table.slices[i];
        const std::size_t endRow = last ? table.rows : table.slices[i + 1].firstRow;
        const std::size_t endData = last ? dataSize - 4 : table.slices[i + 1].dataOffset;
        // The table reader keeps these in order; a table made any other way is checked here.
        if (s.firstRow >= endRow || s.dataOffset >= endData || endData > dataSize - 4 ||
            (i == 0 && (s.firstRow != 0 || s.dataOffset != 2)))
            return false;
        slices[i] = {s.dataOffset, endData, s.firstRow, endRow - s.firstRow, last};
    }

    SliceWork work(layout, std::move(slices), channels, picture);
    const std::size_t threads =
        std::min<std::size_t>({kMostThreads, usableCores(), work.sliceCount()});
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
    return work.succeeded(bigEndian(ends + 2));
}

#endif

}  // namespace eng
