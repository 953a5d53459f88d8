#pragma once

// Bits into a byte buffer, first bit lowest, as deflate packs them. Codes are gathered in a
// 64-bit word and the whole word is stored at every flush, so no branch depends on how full
// it is; the buffer needs eight bytes to spare past the end of what is written.

#include <cstdint>
#include <cstring>

namespace eng {

class DeflateBitWriter {
  public:
    // Up to 56 bits may be added between two flushes.
    static constexpr int kBitsPerFlush = 56;

    explicit DeflateBitWriter(std::uint8_t* out) : out_(out) {}

    void add(std::uint64_t bits, int count) {
        pending_ |= bits << filled_;
        filled_ += count;
    }
    void flush() {
        std::memcpy(out_, &pending_, 8);
        out_ += filled_ >> 3;
        pending_ >>= filled_ & ~7;
        filled_ &= 7;
    }
    void put(std::uint64_t bits, int count) {
        add(bits, count);
        flush();
    }
    // Pads to a whole byte; returns the end of what was written.
    std::uint8_t* finish() {
        flush();
        return out_ + (filled_ > 0 ? 1 : 0);
    }

  private:
    std::uint8_t* out_;
    std::uint64_t pending_ = 0;
    int filled_ = 0;  // below 8 after a flush
};

}  // namespace eng
