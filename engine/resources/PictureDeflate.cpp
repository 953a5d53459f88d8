#include "engine/resources/PictureDeflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "engine/resources/DeflateBitWriter.h"
#include "engine/resources/DeflateBlockHeader.h"
#include "engine/resources/HuffmanCode.h"
#include "engine/resources/PictureDeflateLanes.h"
#include "engine/resources/PictureMatch.h"

#ifndef __EMSCRIPTEN__
#include <libdeflate.h>
#endif

namespace eng {

namespace {

using namespace deflate;

constexpr int kMinMatch = 4;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
// Input per block: each block's codes follow its own part of the picture.
constexpr std::size_t kBlockInput = 1 << 18;
// Room for one block's header, and for the bit writer's last whole-word store.
constexpr std::size_t kHeaderRoom = 1024;
constexpr std::size_t kSlack = 16;

// A token is a run of literal bytes followed by a match (none when its length is 0): the
// run's length, the match's distance slot (0 the pixel to the left, 1 the row above) and its
// length.
constexpr int kRunShift = 10;
constexpr std::uint32_t kUpBit = 1u << 9;
constexpr std::uint32_t kLengthMask = kUpBit - 1;

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The length code (0 to 28) of each match length.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthCode = [] {
    std::array<std::uint8_t, kMaxMatch + 1> codes{};
    for (int length = 3; length <= kMaxMatch; ++length) {
        int c = 28;
        while (kLengthBase[c] > length) --c;
        codes[static_cast<std::size_t>(length)] = static_cast<std::uint8_t>(c);
    }
    return codes;
}();

int distanceCode(int distance) {
    int c = kDistanceCodes - 1;
    while (kDistanceBase[c] > distance) --c;
    return c;
}

// libdeflate's is several times faster where it is linked (natively).
std::uint32_t checksum(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
#ifdef __EMSCRIPTEN__
    return adler32Update(adler, data, size);
#else
    return libdeflate_adler32(adler, data, size);
#endif
}

// A code and its extra bits as one group of bits: the bits in the low 24, their count above.
constexpr std::uint32_t packed(std::uint32_t bits, int count) {
    return bits | static_cast<std::uint32_t>(count) << 24;
}

// `Lanes`: how many bytes the match search compares at once, and how.
template <class Lanes>
class PictureEncoder {
    static constexpr int kStep = Lanes::kStep;

  public:
    PictureEncoder(const std::uint8_t* data, std::size_t size, int pixelBytes, int rowBytes)
        : data_(data), size_(size) {
        distances_[0] = std::clamp(pixelBytes, 1, kWindow);
        // The row above is only of use inside the window.
        distances_[1] = rowBytes >= 1 && rowBytes <= kWindow ? rowBytes : 0;
        for (int slot = 0; slot < 2; ++slot)
            distanceCodes_[slot] = distances_[slot] ? distanceCode(distances_[slot]) : 0;
        tokens_.reset(new std::uint32_t[kBlockInput / 4 + kStep + 2]);
    }

    std::uint8_t* encode(std::uint8_t* out) {
        out[0] = 0x78;  // deflate, 32 KiB window
        out[1] = 0x01;  // no dictionary, fastest; the pair is a multiple of 31
        DeflateBitWriter bits(out + 2);
        std::uint32_t adler = 1;
        std::size_t at = 0;
        do {
            const std::size_t from = at;
            tokenize(at);
            // The block's bytes are still in the cache.
            adler = checksum(adler, data_ + from, at - from);
            writeBlock(bits, from, at >= size_);
        } while (at < size_);
        std::uint8_t* end = bits.finish();
        for (int shift = 24; shift >= 0; shift -= 8)
            *end++ = static_cast<std::uint8_t>(adler >> shift);
        return end;
    }

  private:
    // Greedy: the longer of the two repeats when it has four bytes at least, else a literal.
    // Stretches where neither repeat can start are passed over kStep - 3 bytes at a time.
    void tokenize(std::size_t& at) {
        tokenCount_ = 0;
        std::fill(std::begin(literalCounts_), std::end(literalCounts_), 0u);
        std::fill(std::begin(distanceCounts_), std::end(distanceCounts_), 0u);
        const std::size_t stop = std::min(size_, at + kBlockInput);
        const std::size_t near = static_cast<std::size_t>(distances_[0]);
        // Past the end of the data when there is no row above to use.
        const std::size_t far = distances_[1] ? static_cast<std::size_t>(distances_[1]) : size_;
        // From here on both repeats can be looked at, and up to here a longest match and the
        // bytes compared past it fit before the end: no bounds to mind.
        const std::size_t fastFrom = std::max(near, far);
        const std::size_t fastTo =
            size_ > kMaxMatch + 4 * kStep ? size_ - kMaxMatch - 4 * kStep : 0;
        std::size_t i = at;
        std::size_t literalsFrom = at;
        while (i < stop) {
            if (i >= fastFrom && i < fastTo) {
                const std::uint8_t* p = data_ + i;
                const std::uint32_t leftEqual = Lanes::equalBytes(p, p - near);
                const std::uint32_t upEqual = Lanes::equalBytes(p, p - far);
                const std::uint32_t starts =
                    picture_match::runsOfFour(leftEqual) | picture_match::runsOfFour(upEqual);
                if (!starts) {
                    i += kStep - 3;
                    continue;
                }
                const int k = std::countr_zero(starts);
                i += static_cast<std::size_t>(k);
                if (i >= stop)
                    break;
                const int shown = kStep - k;
                int left = std::countr_one(leftEqual >> k);
                int up = std::countr_one(upEqual >> k);
                const std::size_t room = size_ - i;
                if (left == shown)
                    left =
                        picture_match::matchLength<Lanes>(data_ + i, near, kMaxMatch, room, left);
                if (up == shown && left < kMaxMatch)
                    up = picture_match::matchLength<Lanes>(data_ + i, far, kMaxMatch, room, up);
                // One of them starts a match here.
                const bool fromAbove = up > left;
                const int best = fromAbove ? up : left;
                addToken(literalsFrom, i, fromAbove, best);
                i += static_cast<std::size_t>(best);
                literalsFrom = i;
                continue;
            }
            const std::size_t rest = size_ - i;
            const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, rest));
            int left = 0;
            int up = 0;
            if (rest >= kStep && i >= near) {
                const std::uint8_t* p = data_ + i;
                const std::uint32_t leftEqual = Lanes::equalBytes(p, p - near);
                const std::uint32_t upEqual = i >= far ? Lanes::equalBytes(p, p - far) : 0;
                const std::uint32_t starts =
                    picture_match::runsOfFour(leftEqual) | picture_match::runsOfFour(upEqual);
                if (!starts) {
                    i += kStep - 3;
                    continue;
                }
                const int k = std::countr_zero(starts);
                i += static_cast<std::size_t>(k);
                if (i >= stop)
                    break;
                // Both repeats as far as these bytes show them; one that reaches their end may
                // go on.
                const int shown = kStep - k;
                left = std::countr_one(leftEqual >> k);
                up = std::countr_one(upEqual >> k);
                const int cap = std::min(limit, static_cast<int>(rest - k));
                if (left == shown)
                    left = picture_match::matchLength<Lanes>(data_ + i, near, cap, rest - k, left);
                if (up == shown && left < cap)
                    up = picture_match::matchLength<Lanes>(data_ + i, far, cap, rest - k, up);
                left = std::min(left, cap);
                up = std::min(up, cap);
            } else {
                // Near the start and the end: every byte on its own.
                if (i >= near)
                    left = picture_match::matchLength<Lanes>(data_ + i, near, limit, rest);
                if (i >= far && left < limit)
                    up = picture_match::matchLength<Lanes>(data_ + i, far, limit, rest);
            }
            const bool fromAbove = up > left;
            const int best = fromAbove ? up : left;
            if (best < kMinMatch) {
                ++i;
                continue;
            }
            addToken(literalsFrom, i, fromAbove, best);
            i += static_cast<std::size_t>(best);
            literalsFrom = i;
        }
        if (literalsFrom < i)
            addToken(literalsFrom, i, false, 0);
        at = i;
    }

    void addToken(std::size_t literalsFrom, std::size_t matchAt, bool fromAbove, int length) {
        std::size_t run = matchAt - literalsFrom;
        tokens_[tokenCount_++] = static_cast<std::uint32_t>(run) << kRunShift |
                                 (fromAbove ? kUpBit : 0u) | static_cast<std::uint32_t>(length);
        const std::uint8_t* p = data_ + literalsFrom;
        if (!length) {
            for (; run > 0; --run, ++p) ++literalCounts_[*p];
            return;
        }
        for (; run > 3; --run, ++p) ++literalCounts_[*p];
        // The last three at most without a branch on how many: the match's own bytes follow,
        // so three can be read.
        literalCounts_[p[0]] += run > 0;
        literalCounts_[p[1]] += run > 1;
        literalCounts_[p[2]] += run > 2;
        ++literalCounts_[257 + kLengthCode[static_cast<std::size_t>(length)]];
        ++distanceCounts_[distanceCodes_[fromAbove ? 1 : 0]];
    }

    void writeBlock(DeflateBitWriter& bits, std::size_t from, bool last) {
        literalCounts_[kEndOfBlock] = 1;
        keepTwoSymbols(literalCounts_, kLiteralCodes);
        keepTwoSymbols(distanceCounts_, kDistanceCodes);
        std::uint8_t literalLengths[kLiteralCodes];
        std::uint8_t distanceLengths[kDistanceCodes];
        huffman::buildLengths(literalCounts_, kLiteralCodes, 15, literalLengths);
        huffman::buildLengths(distanceCounts_, kDistanceCodes, 15, distanceLengths);
        std::uint16_t literalCodes[kLiteralCodes];
        std::uint16_t distanceCodes[kDistanceCodes];
        huffman::canonicalCodes(literalLengths, kLiteralCodes, literalCodes);
        huffman::canonicalCodes(distanceLengths, kDistanceCodes, distanceCodes);
        writeBlockHeader(bits, last, literalLengths, distanceLengths);

        // Every literal, match length and distance of this block as one group of bits.
        std::uint32_t literal[256];
        for (int s = 0; s < 256; ++s) literal[s] = packed(literalCodes[s], literalLengths[s]);
        std::uint32_t length[kMaxMatch + 1];
        for (int n = kMinMatch; n <= kMaxMatch; ++n) {
            const int c = kLengthCode[static_cast<std::size_t>(n)];
            const int symbol = 257 + c;
            length[n] = packed(literalCodes[symbol] | static_cast<std::uint32_t>(n - kLengthBase[c])
                                                          << literalLengths[symbol],
                               literalLengths[symbol] + kLengthExtra[c]);
        }
        // A distance's code and extra bits take up to 28 bits, more than a packed group holds.
        std::uint32_t distanceBits[2];
        int distanceCount[2];
        for (int slot = 0; slot < 2; ++slot) {
            const int c = distanceCodes_[slot];
            const int extra = std::max(distances_[slot], 1) - kDistanceBase[c];
            distanceBits[slot] = distanceCodes[c] | static_cast<std::uint32_t>(extra)
                                                        << distanceLengths[c];
            distanceCount[slot] = distanceLengths[c] + kDistanceExtra[c];
        }

        // Three literals (45 bits at most) or a match (48) between two flushes. A writer of its
        // own, as the output's bytes could be the caller's writer for all the compiler knows.
        DeflateBitWriter local = bits;
        const std::uint8_t* p = data_ + from;
        const std::uint32_t* const tokens = tokens_.get();
        const std::size_t count = tokenCount_;
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t token = tokens[t];
            std::size_t run = token >> kRunShift;
            for (; run > 3; run -= 3, p += 3) {
                addGroup(local, literal[p[0]]);
                addGroup(local, literal[p[1]]);
                addGroup(local, literal[p[2]]);
                local.flush();
            }
            const std::uint32_t matched = token & kLengthMask;
            if (!matched) {
                for (; run > 0; --run, ++p) addGroup(local, literal[*p]);
                local.flush();
                continue;
            }
            // As when counting them: the last literals without a branch on how many.
            addGroup(local, literal[p[0]] & -static_cast<std::uint32_t>(run > 0));
            addGroup(local, literal[p[1]] & -static_cast<std::uint32_t>(run > 1));
            addGroup(local, literal[p[2]] & -static_cast<std::uint32_t>(run > 2));
            local.flush();
            p += run;
            addGroup(local, length[matched]);
            const int slot = (token & kUpBit) ? 1 : 0;
            local.add(distanceBits[slot], distanceCount[slot]);
            local.flush();
            p += matched;
        }
        bits = local;
        bits.put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
    }

    static void addGroup(DeflateBitWriter& bits, std::uint32_t group) {
        bits.add(group & 0xffffffu, static_cast<int>(group >> 24));
    }

    const std::uint8_t* data_;
    std::size_t size_;
    int distances_[2] = {};
    int distanceCodes_[2] = {};
    // A block has at most one token per four bytes of its input, and one more at its end.
    std::unique_ptr<std::uint32_t[]> tokens_;
    std::size_t tokenCount_ = 0;
    std::uint32_t literalCounts_[kLiteralCodes] = {};
    std::uint32_t distanceCounts_[kDistanceCodes] = {};
};

}  // namespace

std::size_t deflatePictureBound(std::size_t size) {
    // A literal takes 15 bits at most and a match of four bytes or more 48, so the stream stays
    // under two bytes per input byte plus the block headers.
    return 2 + (size / kBlockInput + 1) * kHeaderRoom + size * 2 + 4 + kSlack;
}

std::uint8_t* deflatePictureInto(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                 int rowBytes, std::uint8_t* out) {
    return PictureEncoder<picture_match::FastestLanes>(data, size, pixelBytes, rowBytes)
        .encode(out);
}

std::uint8_t* deflatePictureIntoPlain(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                      int rowBytes, std::uint8_t* out) {
    return PictureEncoder<picture_match::PlainLanes>(data, size, pixelBytes, rowBytes).encode(out);
}

std::vector<std::uint8_t> deflatePicture(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                         int rowBytes) {
    // Left uninitialised, so that only what is written costs anything.
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[deflatePictureBound(size)]);
    std::uint8_t* end = deflatePictureInto(data, size, pixelBytes, rowBytes, buffer.get());
    return std::vector<std::uint8_t>(buffer.get(), end);
}

}  // namespace eng
