/*
 * Writes the opening of a deflate block that carries its own Huffman codes. The two tables of code
 * lengths are trimmed, joined and turned into run-length steps, which then go out through the bit
 * writer in a third code. All steps are collected before the first bit is written, because that
 * third code is built from their counts and its lengths must precede them.
 */
#include "engine/resources/DeflateBlockHeader.h"

#include <algorithm>

#include "engine/resources/HuffmanCode.h"

namespace eng::deflate {

namespace {

// The order in which a block header lists the code-length code's lengths.
constexpr int kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

struct Step {
    std::uint8_t symbol;
    std::uint8_t extra;
    std::uint8_t extraBits;
};

}  // namespace

// Unused symbols get a count of 1, from symbol 0 upwards, until two are in use. If only symbol 5
// is used, symbol 0 joins it.
void keepTwoSymbols(std::uint32_t* frequencies, int count) {
    int used = 0;
    for (int s = 0; s < count; ++s) used += frequencies[s] != 0;
    for (int s = 0; used < 2 && s < count; ++s)
        if (frequencies[s] == 0) {
            frequencies[s] = 1;
            ++used;
        }
}

void writeBlockHeader(DeflateBitWriter& bits, bool last, const std::uint8_t* literalLengths,
                      const std::uint8_t* distanceLengths) {
    // Unused codes at the end are dropped, but the header stores literals - 257 and distances - 1,
    // so neither count may go lower than that.
    int literals = kLiteralCodes;
    while (literals > 257 && literalLengths[literals - 1] == 0) --literals;
    int distances = kDistanceCodes;
    while (distances > 1 && distanceLengths[distances - 1] == 0) --distances;
    // The two codes' lengths form one sequence.
    std::uint8_t sequence[kLiteralCodes + kDistanceCodes];
    std::copy(literalLengths, literalLengths + literals, sequence);
    std::copy(distanceLengths, distanceLengths + distances, sequence + literals);
    const int length = literals + distances;

    Step steps[kLiteralCodes + kDistanceCodes];
    int stepCount = 0;
    std::uint32_t counts[19] = {};
    for (int k = 0; k < length;) {
        const std::uint8_t value = sequence[k];
        int run = 1;
        while (k + run < length && sequence[k + run] == value) ++run;
        // 150 zeros become symbol 18 with extra 127 (138 zeros), then symbol 18 with extra 1 (the
        // other 12).
        if (value == 0 && run >= 3) {
            const int n = std::min(run, 138);
            steps[stepCount++] = n >= 11 ? Step{18, static_cast<std::uint8_t>(n - 11), 7}
                                         : Step{17, static_cast<std::uint8_t>(n - 3), 3};
            k += n;
        } else if (value != 0 && run >= 4) {
            // The value once, then "repeat the last one" for three to six more.
            const int n = std::min(run - 1, 6);
            steps[stepCount++] = {value, 0, 0};
            // Counted here because the shared count below sees just the last step, the repeat.
            ++counts[value];
            steps[stepCount++] = {16, static_cast<std::uint8_t>(n - 3), 2};
            k += 1 + n;
        } else {
            steps[stepCount++] = {value, 0, 0};
            k += 1;
        }
        ++counts[steps[stepCount - 1].symbol];
    }
    keepTwoSymbols(counts, 19);
    std::uint8_t lengths[19];
    std::uint16_t codes[19];
    // Seven bits at most, since each of these lengths is sent in a 3-bit field.
    huffman::buildLengths(counts, 19, 7, lengths);
    huffman::canonicalCodes(lengths, 19, codes);
    int listed = 19;
    while (listed > 4 && lengths[kCodeLengthOrder[listed - 1]] == 0) --listed;

    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2);  // Huffman codes of the block's own
    bits.put(static_cast<std::uint32_t>(literals - 257), 5);
    bits.put(static_cast<std::uint32_t>(distances - 1), 5);
    bits.put(static_cast<std::uint32_t>(listed - 4), 4);
    for (int k = 0; k < listed; ++k) bits.put(lengths[kCodeLengthOrder[k]], 3);
    for (int s = 0; s < stepCount; ++s) {
        const Step& step = steps[s];
        bits.add(codes[step.symbol], lengths[step.symbol]);
        bits.put(step.extra, step.extraBits);
    }
}

}  // namespace eng::deflate
