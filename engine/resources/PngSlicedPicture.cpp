/*
 * Opens a PNG whose slices carry checksums and decodes them on demand into one shared image. The
 * constructor does the checking and leaves the span list empty when the file does not qualify,
 * which open() turns into null. A request for rows becomes a range of slices; each slice goes from
 * pending to busy under the mutex, is decoded without it, and becomes done under it again. A slice
 * that fails sends its thread through a decode of the whole file, which also takes over the slices
 * still pending.
 */
#include "engine/resources/PngSlicedPicture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/resources/ImageLibraryDecoder.h"
#include "engine/resources/PngPlainDecoder.h"
#include "engine/resources/PngSliceTable.h"

namespace eng {

std::unique_ptr<PngSlicedPicture> PngSlicedPicture::open(ByteBuffer& file, std::string nameForLog) {
    if (!pngSlicesDecodeHere())
        return nullptr;
    std::unique_ptr<PngSlicedPicture> picture(
        new PngSlicedPicture(std::move(file), std::move(nameForLog)));
    // Each refusal in the constructor returns before spans_ is filled, so empty means refused and
    // the bytes go back to the caller.
    if (picture->spans_.empty()) {
        file = std::move(picture->file_);
        return nullptr;
    }
    return picture;
}

PngSlicedPicture::PngSlicedPicture(ByteBuffer file, std::string nameForLog)
    : name_(std::move(nameForLog)), file_(std::move(file)) {
    std::optional<PlainPngFile> plain = readPlainPng(file_.data(), file_.size());
    if (!plain || plain->layout.sliceTable.size == 0)
        return;
    const PngLayout& layout = plain->layout;
    const std::optional<PngSliceTable> table = readPngSliceTable(
        layout.sliceTable.data, layout.sliceTable.size, layout.header.height, layout.imageDataSize);
    if (!table || !table->hasChecksums)
        return;
    std::optional<std::vector<PngSliceSpan>> spans = pngSliceSpans(layout, *table, plain->channels);
    if (!spans)
        return;
    // The slices' own checksums must add up to the stream's, or checking each slice by its
    // own would prove nothing about the picture.
    const std::size_t storedRow = std::size_t{layout.header.width} * plain->channels + 1;
    std::uint32_t combined = table->slices[0].checksum;
    // Joining two Adler-32 values needs the byte length of the second part, filter bytes included:
    // 10 rows of an RGB picture 100 pixels wide are 10 * 301 = 3010 bytes.
    for (std::size_t i = 1; i < spans->size(); ++i)
        combined =
            adler32Combine(combined, table->slices[i].checksum, (*spans)[i].rows * storedRow);
    if (combined != pngStreamChecksum(layout))
        return;

    // After this move the local layout names a moved-from object, so the lines below read layout_.
    layout_ = std::move(plain->layout);
    channels_ = plain->channels;
    spans_ = std::move(*spans);
    for (const PngSliceStart& s : table->slices) checksums_.push_back(s.checksum);
    // Value-initialised to zero, which is kPending.
    states_ = std::make_unique<std::atomic<std::uint8_t>[]>(spans_.size());
    writable_ = std::make_shared<Image>();
    writable_->width = static_cast<int>(layout_.header.width);
    writable_->height = static_cast<int>(layout_.header.height);
    // Left uninitialised: the pages of rows never decoded are never touched.
    writable_->rgba.resize(std::size_t{layout_.header.width} * layout_.header.height * 4);
    picture_ = writable_;
}

PngSlicedPicture::~PngSlicedPicture() = default;

std::size_t PngSlicedPicture::decodedSlices() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool PngSlicedPicture::decodeRows(int firstRow, int endRow) {
    // A failure is final: after it every range is refused here, even an empty one or rows already
    // decoded.
    if (failed_.load(std::memory_order_acquire))
        return false;
    const std::size_t first = static_cast<std::size_t>(std::max(firstRow, 0));
    const std::size_t end =
        static_cast<std::size_t>(std::clamp(endRow, 0, static_cast<int>(layout_.header.height)));
    if (first >= end)
        return true;
    // Finds the first slice starting after row first; the one before it holds that row. With
    // slices starting at rows 0, 10 and 20, rows [12, 25) give from = 1 and to = 3. Slice 0 starts
    // at row 0, so the subtraction cannot go below zero.
    const auto after = std::upper_bound(
        spans_.begin(), spans_.end(), first,
        [](std::size_t row, const PngSliceSpan& span) { return row < span.firstRow; });
    const auto from = static_cast<std::size_t>(after - spans_.begin()) - 1;
    std::size_t to = from;
    while (to < spans_.size() && spans_[to].firstRow < end) ++to;
    return decodeSlices(from, to);
}

bool PngSlicedPicture::decodeAll() {
    return decodeSlices(0, spans_.size());
}

bool PngSlicedPicture::decodeSlices(std::size_t from, std::size_t to) {
    // Many slices wanted at once (a large picture's first draw) are spread over a few threads.
    constexpr std::size_t kWorthSpreading = 4;
    // Only an estimate, read without the lock: a stale count changes how many threads start, not
    // which slices get decoded.
    std::size_t pending = 0;
    for (std::size_t i = from; i < to; ++i)
        pending += states_[i].load(std::memory_order_relaxed) == kPending;
    std::vector<std::thread> helpers;
    if (kThreadsAvailable && pending >= kWorthSpreading) {
        // Counts from 1 because the calling thread decodes as well.
        for (std::size_t t = 1; t < pngSliceThreads(pending); ++t) {
            try {
                helpers.emplace_back([this, from, to] { decodeUnclaimed(from, to); });
            } catch (const std::system_error&) {
                break;  // fewer threads do the same work
            }
        }
    }
    if (!helpers.empty())
        decodeUnclaimed(from, to);
    for (std::thread& helper : helpers) helper.join();
    // Slices other threads are still decoding are waited for.
    for (std::size_t i = from; i < to; ++i)
        if (!ensure(i))
            return false;
    return true;
}

bool PngSlicedPicture::ensure(std::size_t i) {
    if (states_[i].load(std::memory_order_acquire) == kDone)
        return true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (failed_.load(std::memory_order_relaxed))
            return false;
        const std::uint8_t state = states_[i].load(std::memory_order_relaxed);
        if (state == kDone)
            return true;
        if (state == kBusy) {
            // A wake-up may be for another slice or for a failure, so the loop looks at everything
            // again.
            changed_.wait(lock);
            continue;
        }
        decodeClaimed(lock, i);
    }
}

// May return while slices claimed by other threads are still busy, which is why decodeSlices()
// calls ensure() on the range afterwards.
void PngSlicedPicture::decodeUnclaimed(std::size_t from, std::size_t to) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (std::size_t i = from; i < to && !failed_.load(std::memory_order_relaxed); ++i) {
        if (states_[i].load(std::memory_order_relaxed) != kPending)
            continue;
        decodeClaimed(lock, i);
    }
}

void PngSlicedPicture::decodeClaimed(std::unique_lock<std::mutex>& lock, std::size_t i) {
    // Marked before the lock is let go, so no other thread picks the slice and writes the same
    // rows.
    states_[i].store(kBusy, std::memory_order_relaxed);
    lock.unlock();
    const bool decoded = decodeSlice(i);
    lock.lock();
    finish(lock, i, decoded);
}

bool PngSlicedPicture::decodeSlice(std::size_t i) {
    // Each thread keeps its decompressor and buffers from one slice to the next.
    thread_local PngSliceInflater inflater;
    std::uint32_t checksum = 0;
    return inflater.decode(layout_, spans_[i], channels_, writable_->rgba.data(), checksum) &&
           checksum == checksums_[i];
}

void PngSlicedPicture::finish(std::unique_lock<std::mutex>& lock, std::size_t i, bool decoded) {
    if (decoded) {
        markDone(i);
        changed_.notify_all();
    } else {
        fallBack(lock, i);
    }
}

void PngSlicedPicture::markDone(std::size_t i) {
    states_[i].store(kDone, std::memory_order_release);
    // A thread still reading file_ holds a busy slice, so the count cannot reach the total under
    // it.
    if (++done_ == spans_.size())
        file_ = ByteBuffer();  // nothing reads it any more
}

void PngSlicedPicture::fallBack(std::unique_lock<std::mutex>& lock, std::size_t i) {
    // With slice 0 done, 1 failing, 2 busy on another thread and 3 and 4 pending, mine becomes 1,
    // 3, 4; slice 2 stays with its owner.
    std::vector<std::size_t> mine{i};
    for (std::size_t j = 0; j < spans_.size(); ++j) {
        if (states_[j].load(std::memory_order_relaxed) == kPending) {
            states_[j].store(kBusy, std::memory_order_relaxed);
            mine.push_back(j);
        }
    }
    lock.unlock();
    ENG_LOG_WARN("image", "%s: slice %zu does not hold; decoding the whole picture", name_.c_str(),
                 i);
    std::optional<Image> whole = decodePlainPng(file_.data(), file_.size(), false);
    if (!whole)
        whole = decodeWithImageLibrary(file_.data(), file_.size(), name_);
    const bool ok = whole && whole->width == writable_->width &&
                    whole->height == writable_->height &&
                    whole->rgba.size() == writable_->rgba.size();
    if (ok) {
        const std::size_t row = std::size_t{layout_.header.width} * 4;
        // Only the claimed rows are copied: the others may be in use by readers, or being written
        // by the thread that claimed them.
        for (std::size_t j : mine)
            std::memcpy(writable_->rgba.data() + spans_[j].firstRow * row,
                        whole->rgba.data() + spans_[j].firstRow * row, spans_[j].rows * row);
    }
    lock.lock();
    if (ok)
        for (std::size_t j : mine) markDone(j);
    else
        failed_.store(true, std::memory_order_release);
    // On failure the slices in mine stay busy for good; waiters get out because ensure() tests
    // failed_ before the state.
    changed_.notify_all();
}

}  // namespace eng
