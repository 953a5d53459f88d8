#pragma once

// A picture stored in slices (PngSliceTable.h) whose table carries every slice's checksum,
// decoded a slice at a time as its rows are first asked for, on whichever thread asks: rows
// never asked for are never written, so their memory is never touched. Each slice is decoded
// once (others asking meanwhile wait for it) and checked on its own: it must inflate from
// exactly its bytes to exactly its rows and give its own checksum (the checksums together were
// checked against the stream's when the file was opened). A slice that fails has the whole
// file decoded the ordinary way, and the rows of every slice not yet decoded are taken from
// that; rows handed out before were checked, so they are already what that decode gives.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/ByteBuffer.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngLayout.h"
#include "engine/resources/PngSliceDecoder.h"

namespace eng {

class PngSlicedPicture {
  public:
    // Null unless this build decodes slices and the file is one the plain decoder takes
    // (PngPlainDecoder.h) with a checksummed table that fits it, whose checksums together are
    // the stream's; nothing is decoded then, and the picture's memory is reserved untouched.
    // Takes the file's bytes when it opens the picture, and leaves them otherwise.
    static std::unique_ptr<PngSlicedPicture> open(ByteBuffer& file, std::string nameForLog = {});
    ~PngSlicedPicture();
    PngSlicedPicture(const PngSlicedPicture&) = delete;
    PngSlicedPicture& operator=(const PngSlicedPicture&) = delete;

    // Always the same image, of the picture's size; only rows decodeRows() or decodeAll()
    // vouched for may be read.
    const std::shared_ptr<const Image>& picture() const { return picture_; }
    // Decodes the slices holding rows [firstRow, endRow) (clipped to the picture) that are not
    // decoded yet, many of them spread over a few threads, or waits for whoever decodes them.
    // False when the picture cannot be decoded.
    bool decodeRows(int firstRow, int endRow);
    // Every slice.
    bool decodeAll();
    std::size_t sliceCount() const { return spans_.size(); }
    // How many slices have their rows in the picture.
    std::size_t decodedSlices() const;

  private:
    enum State : std::uint8_t { kPending, kBusy, kDone };

    PngSlicedPicture(ByteBuffer file, std::string nameForLog);
    // Makes slice i's rows ready, decoding or waiting for them.
    bool ensure(std::size_t i);
    // Slices [from, to), on this thread and helpers when there are many.
    bool decodeSlices(std::size_t from, std::size_t to);
    // Decodes slices of [from, to) nobody has claimed until none is left.
    void decodeUnclaimed(std::size_t from, std::size_t to);
    // Called with the lock held and slice i pending: claims it, decodes it without the lock and
    // finishes it.
    void decodeClaimed(std::unique_lock<std::mutex>& lock, std::size_t i);
    bool decodeSlice(std::size_t i);
    // Called with the lock held, with slice i claimed by this thread.
    void finish(std::unique_lock<std::mutex>& lock, std::size_t i, bool decoded);
    void markDone(std::size_t i);
    // The ordinary decode of the whole file, for slice i and every slice nobody has claimed.
    void fallBack(std::unique_lock<std::mutex>& lock, std::size_t i);

    const std::string name_;
    // The file stays until every slice is decoded; the layout points into it.
    ByteBuffer file_;
    PngLayout layout_;
    unsigned channels_ = 0;
    std::vector<PngSliceSpan> spans_;
    std::vector<std::uint32_t> checksums_;
    std::shared_ptr<Image> writable_;
    std::shared_ptr<const Image> picture_;
    // A slice's rows may be read once its state is kDone (stored with release, so that a
    // reader's acquire load sees the rows); kBusy only changes under the mutex.
    std::unique_ptr<std::atomic<std::uint8_t>[]> states_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t done_ = 0;  // under mutex_
    std::atomic<bool> failed_{false};
};

}  // namespace eng
