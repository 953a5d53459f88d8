#pragma once

// The header of a deflate block with Huffman codes of its own: the two codes' lengths, run-length
// coded with a third code made for them.

#include <cstdint>

#include "engine/resources/DeflateBitWriter.h"

namespace eng::deflate {

constexpr int kLiteralCodes = 286;  // bytes, end of block, 29 length codes
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;

// Gives a code to two symbols at least, so that every code is complete, as every inflater
// accepts.
void keepTwoSymbols(std::uint32_t* frequencies, int count);

// The block's first three bits and its code lengths.
void writeBlockHeader(DeflateBitWriter& bits, bool last, const std::uint8_t* literalLengths,
                      const std::uint8_t* distanceLengths);

}  // namespace eng::deflate
