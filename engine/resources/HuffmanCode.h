#pragma once

// Length-limited canonical Huffman codes, as deflate's dynamic blocks carry them.

#include <cstdint>

namespace eng::huffman {

// Code lengths of at most `maxBits` for `count` symbols (320 at most) from their frequencies; a
// symbol of frequency 0 gets no code. With two or more symbols in use the code is complete, which
// every inflater accepts; the caller sees to that.
void buildLengths(const std::uint32_t* frequencies, int count, int maxBits, std::uint8_t* lengths);

// The canonical codes of those lengths, bit-reversed for a writer that sends the low bit
// first (deflate packs Huffman codes from their top bit).
void canonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes);

}  // namespace eng::huffman
