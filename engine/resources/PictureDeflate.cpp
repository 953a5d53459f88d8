#include "engine/resources/PictureDeflate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "engine/resources/HuffmanCode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the match search reads eight bytes as one little-endian word");

constexpr int kLiteralCodes = 286;
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;
constexpr int kMinMatch = 4;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
// Input per block: each block's codes follow its own part of the picture.
constexpr std::size_t kBlockInput = 1 << 18;
// A token is a literal byte, or a match: this bit, the distance's slot and the length.
constexpr std::uint32_t kMatch = 0x80000000u;

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block header lists the code-length code's lengths.
constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

struct LengthCode {
    std::uint16_t symbol = 0;
    std::uint8_t extraBits = 0;
    std::uint16_t extra = 0;
};

const LengthCode* lengthCodes() {
    static const auto table = [] {
        std::vector<LengthCode> codes(kMaxMatch + 1);
        for (int length = 3; length <= kMaxMatch; ++length) {
            int c = 28;
            while (kLengthBase[c] > length) --c;
            codes[static_cast<std::size_t>(length)] = {
                static_cast<std::uint16_t>(257 + c), static_cast<std::uint8_t>(kLengthExtra[c]),
                static_cast<std::uint16_t>(length - kLengthBase[c])};
        }
        return codes;
    }();
    return table.data();
}

int distanceCode(int distance) {
    int c = kDistanceCodes - 1;
    while (kDistanceBase[c] > distance) --c;
    return c;
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Bytes equal at a and b, up to `limit`.
int matchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
    int length = 0;
    while (length + 8 <= limit) {
        const std::uint64_t differ = load64(a + length) ^ load64(b + length);
        if (differ)
            return length + std::countr_zero(differ) / 8;
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

// The top bit of each byte of `x` that is zero.
std::uint64_t zeroBytes(std::uint64_t x) {
    constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;
    return ~(((x & low7) + low7) | x | low7);
}

// Of the first five bytes, those that start four equal ones.
std::uint64_t matchStarts(std::uint64_t differ) {
    const std::uint64_t z = zeroBytes(differ);
    return z & (z >> 8) & (z >> 16) & (z >> 24) & 0x0000008080808080ULL;
}

class BitWriter {
  public:
    explicit BitWriter(std::uint8_t* out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        pending_ |= static_cast<std::uint64_t>(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            const auto word = static_cast<std::uint32_t>(pending_);
            std::memcpy(out_, &word, 4);
            out_ += 4;
            pending_ >>= 32;
            filled_ -= 32;
        }
    }
    // Pads to a whole byte; returns the end of what was written.
    std::uint8_t* finish() {
        for (; filled_ > 0; filled_ -= 8) {
            *out_++ = static_cast<std::uint8_t>(pending_);
            pending_ >>= 8;
        }
        filled_ = 0;
        return out_;
    }

  private:
    std::uint8_t* out_;
    std::uint64_t pending_ = 0;
    int filled_ = 0;
};

// Gives a code to each of two symbols at least, so that every code is complete.
void keepTwoSymbols(std::uint32_t* frequencies, int count, int spare) {
    int used = 0;
    for (int s = 0; s < count; ++s) used += frequencies[s] != 0;
    for (int s = spare; used < 2 && s < count; ++s)
        if (frequencies[s] == 0) {
            frequencies[s] = 1;
            ++used;
        }
}

class PictureEncoder {
  public:
    PictureEncoder(const std::uint8_t* data, std::size_t size, int pixelBytes, int rowBytes)
        : data_(data), size_(size) {
        distances_[0] = std::clamp(pixelBytes, 1, kWindow);
        // The row above is only of use inside the window.
        distances_[1] = rowBytes >= 1 && rowBytes <= kWindow ? rowBytes : 0;
        for (int slot = 0; slot < 2; ++slot)
            distanceCodes_[slot] = distances_[slot] ? distanceCode(distances_[slot]) : -1;
    }

    std::vector<std::uint8_t> encode() {
        // A literal takes 15 bits at most and a match of four bytes or more 48, so the stream
        // stays under two bytes per input byte plus the block headers; the buffer is left
        // uninitialised so that only what is written costs anything.
        const std::size_t blocks = size_ / kBlockInput + 1;
        const std::size_t bound = 16 + blocks * 1024 + size_ * 2;
        const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[bound]);
        buffer[0] = 0x78;  // deflate, 32 KiB window
        buffer[1] = 0x01;  // no dictionary, fastest; the pair is a multiple of 31
        BitWriter bits(buffer.get() + 2);
        std::size_t at = 0;
        do {
            tokenize(at);
            writeBlock(bits, at >= size_);
        } while (at < size_);
        std::vector<std::uint8_t> out(buffer.get(), bits.finish());
        const std::uint32_t adler = adler32Of(data_, size_);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(adler >> shift));
        return out;
    }

  private:
    // Greedy: the longer of the two repeats when it has four bytes at least, else a literal.
    void tokenize(std::size_t& at) {
        tokens_.clear();
        std::fill(std::begin(literalCounts_), std::end(literalCounts_), 0u);
        std::fill(std::begin(distanceCounts_), std::end(distanceCounts_), 0u);
        const LengthCode* lengths = lengthCodes();
        const std::size_t stop = std::min(size_, at + kBlockInput);
        const std::size_t near = static_cast<std::size_t>(distances_[0]);
        const std::size_t far = static_cast<std::size_t>(distances_[1]);
        std::size_t i = at;
        while (i < stop) {
            // Five bytes at a time through stretches where neither repeat can start.
            if (i + 8 <= size_ && i >= near) {
                const std::uint64_t here = load64(data_ + i);
                std::uint64_t starts = matchStarts(here ^ load64(data_ + i - near));
                if (far && i >= far)
                    starts |= matchStarts(here ^ load64(data_ + i - far));
                const int plain = starts ? std::countr_zero(starts) / 8 : 5;
                for (int k = 0; k < plain; ++k) literal(data_[i + static_cast<std::size_t>(k)]);
                i += static_cast<std::size_t>(plain);
                if (plain == 5 || i >= stop)
                    continue;
            }
            const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, size_ - i));
            int best = 0;
            int slot = 0;
            if (i >= near)
                best = matchLength(data_ + i, data_ + i - near, limit);
            if (far && i >= far && best < limit) {
                const int up = matchLength(data_ + i, data_ + i - far, limit);
                if (up > best) {
                    best = up;
                    slot = 1;
                }
            }
            if (best >= kMinMatch) {
                tokens_.push_back(kMatch | static_cast<std::uint32_t>(slot << 16) |
                                  static_cast<std::uint32_t>(best));
                ++literalCounts_[lengths[best].symbol];
                ++distanceCounts_[distanceCodes_[slot]];
                i += static_cast<std::size_t>(best);
            } else {
                literal(data_[i]);
                ++i;
            }
        }
        at = i;
    }

    void literal(std::uint8_t byte) {
        tokens_.push_back(byte);
        ++literalCounts_[byte];
    }

    void writeBlock(BitWriter& bits, bool last) {
        literalCounts_[kEndOfBlock] = 1;
        keepTwoSymbols(literalCounts_, kLiteralCodes, 0);
        keepTwoSymbols(distanceCounts_, kDistanceCodes, 0);
        std::uint8_t literalLengths[kLiteralCodes];
        std::uint8_t distanceLengths[kDistanceCodes];
        huffman::buildLengths(literalCounts_, kLiteralCodes, 15, literalLengths);
        huffman::buildLengths(distanceCounts_, kDistanceCodes, 15, distanceLengths);
        std::uint16_t literalCodes[kLiteralCodes];
        std::uint16_t distanceCodes[kDistanceCodes];
        huffman::canonicalCodes(literalLengths, kLiteralCodes, literalCodes);
        huffman::canonicalCodes(distanceLengths, kDistanceCodes, distanceCodes);

        bits.put(last ? 1 : 0, 1);
        bits.put(2, 2);  // Huffman codes of the block's own
        writeCodeLengths(bits, literalLengths, distanceLengths);

        const LengthCode* lengths = lengthCodes();
        for (const std::uint32_t token : tokens_) {
            if (!(token & kMatch)) {
                bits.put(literalCodes[token], literalLengths[token]);
                continue;
            }
            const LengthCode& length = lengths[token & 0xffffu];
            bits.put(literalCodes[length.symbol], literalLengths[length.symbol]);
            if (length.extraBits)
                bits.put(length.extra, length.extraBits);
            const int slot = static_cast<int>((token >> 16) & 1u);
            const int code = distanceCodes_[slot];
            bits.put(distanceCodes[code], distanceLengths[code]);
            if (kDistanceExtra[code])
                bits.put(static_cast<std::uint32_t>(distances_[slot] - kDistanceBase[code]),
                         kDistanceExtra[code]);
        }
        bits.put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
    }

    // The two codes' lengths as one sequence, run-length coded with the code-length code.
    static void writeCodeLengths(BitWriter& bits, const std::uint8_t* literalLengths,
                                 const std::uint8_t* distanceLengths) {
        int literals = kLiteralCodes;
        while (literals > 257 && literalLengths[literals - 1] == 0) --literals;
        int distances = kDistanceCodes;
        while (distances > 1 && distanceLengths[distances - 1] == 0) --distances;
        std::vector<std::uint8_t> sequence(literalLengths, literalLengths + literals);
        sequence.insert(sequence.end(), distanceLengths, distanceLengths + distances);

        struct Step {
            std::uint8_t symbol;
            std::uint8_t extra;
            std::uint8_t extraBits;
        };
        std::vector<Step> steps;
        std::uint32_t counts[19] = {};
        for (std::size_t k = 0; k < sequence.size();) {
            const std::uint8_t value = sequence[k];
            std::size_t run = 1;
            while (k + run < sequence.size() && sequence[k + run] == value) ++run;
            if (value == 0 && run >= 3) {
                const std::size_t n = std::min<std::size_t>(run, 138);
                steps.push_back(n >= 11 ? Step{18, static_cast<std::uint8_t>(n - 11), 7}
                                        : Step{17, static_cast<std::uint8_t>(n - 3), 3});
                k += n;
            } else if (value != 0 && run >= 4) {
                // The value once, then "repeat the last one" for three to six more.
                const std::size_t n = std::min<std::size_t>(run - 1, 6);
                steps.push_back({value, 0, 0});
                ++counts[value];
                steps.push_back({16, static_cast<std::uint8_t>(n - 3), 2});
                k += 1 + n;
            } else {
                steps.push_back({value, 0, 0});
                k += 1;
            }
            ++counts[steps.back().symbol];
        }
        keepTwoSymbols(counts, 19, 0);
        std::uint8_t lengths[19];
        std::uint16_t codes[19];
        huffman::buildLengths(counts, 19, 7, lengths);
        huffman::canonicalCodes(lengths, 19, codes);
        int listed = 19;
        while (listed > 4 && lengths[kCodeLengthOrder[listed - 1]] == 0) --listed;

        bits.put(static_cast<std::uint32_t>(literals - 257), 5);
        bits.put(static_cast<std::uint32_t>(distances - 1), 5);
        bits.put(static_cast<std::uint32_t>(listed - 4), 4);
        for (int k = 0; k < listed; ++k) bits.put(lengths[kCodeLengthOrder[k]], 3);
        for (const Step& step : steps) {
            bits.put(codes[step.symbol], lengths[step.symbol]);
            if (step.extraBits)
                bits.put(step.extra, step.extraBits);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    int distances_[2] = {};
    int distanceCodes_[2] = {};
    std::vector<std::uint32_t> tokens_;
    std::uint32_t literalCounts_[kLiteralCodes] = {};
    std::uint32_t distanceCounts_[kDistanceCodes] = {};
};

}  // namespace

std::vector<std::uint8_t> deflatePicture(const std::uint8_t* data, std::size_t size, int pixelBytes,
                                         int rowBytes) {
    return PictureEncoder(data, size, pixelBytes, rowBytes).encode();
}

std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
    // 5552 bytes is the most that can be summed before the sums must be reduced. Sixteen
    // bytes at a time, the second sum grows by sixteen times the first plus the bytes weighted
    // 16 down to 1, which leaves no dependency from byte to byte.
    constexpr std::size_t kRun = 5552;
    constexpr std::uint32_t kBase = 65521;
    std::uint64_t a = 1;
    std::uint64_t b = 0;
    while (size > 0) {
        std::size_t n = std::min(size, kRun);
        size -= n;
        const std::size_t chunks = n / 16;
        // Per block: the bytes' sum, the sum of that running sum before each chunk, and the
        // weighted sums.
        std::uint64_t sum = 0, before = 0, weighted = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i lowWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
        const __m128i highWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
        __m128i sums = zero, befores = zero, weights = zero;
        for (std::size_t c = 0; c < chunks; ++c, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            befores = _mm_add_epi32(befores, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weights =
                _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), lowWeights));
            weights =
                _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), highWeights));
        }
        std::uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
        sum = std::uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), befores);
        before = std::uint64_t{lanes[0]} + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weights);
        weighted = std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
#else
        for (std::size_t c = 0; c < chunks; ++c, data += 16) {
            before += sum;
            for (int k = 0; k < 16; ++k) {
                sum += data[k];
                weighted += static_cast<std::uint64_t>(16 - k) * data[k];
            }
        }
#endif
        b += 16 * (chunks * a + before) + weighted;
        a += sum;
        for (n -= chunks * 16; n > 0; --n, ++data) {
            a += *data;
            b += a;
        }
        a %= kBase;
        b %= kBase;
    }
    return static_cast<std::uint32_t>((b << 16) | a);
}

}  // namespace eng
