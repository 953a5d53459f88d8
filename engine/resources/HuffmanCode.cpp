#include "engine/resources/HuffmanCode.h"

#include <algorithm>

namespace eng::huffman {

namespace {

constexpr int kMostSymbols = 320;

// Depths of an ordinary Huffman tree over `leaves` symbols (their weights in `weights`);
// returns the deepest.
int treeDepths(const std::uint32_t* weights, const int* symbols, int leaves,
               std::uint8_t* lengths) {
    // Leaves sorted by weight (ties by symbol, so the result is the same everywhere), then the
    // classic two queues: merged nodes come out in order.
    std::uint64_t order[kMostSymbols];
    for (int i = 0; i < leaves; ++i)
        order[i] = std::uint64_t{weights[i]} << 16 | static_cast<std::uint64_t>(i);
    std::sort(order, order + leaves);
    std::uint64_t weight[2 * kMostSymbols];
    int parent[2 * kMostSymbols];
    for (int i = 0; i < leaves; ++i) weight[i] = order[i] >> 16;
    int nextLeaf = 0, nextNode = leaves, made = leaves;
    auto takeLightest = [&]() {
        if (nextLeaf < leaves && (nextNode >= made || weight[nextLeaf] <= weight[nextNode]))
            return nextLeaf++;
        return nextNode++;
    };
    while (made < 2 * leaves - 1) {
        const int a = takeLightest();
        const int b = takeLightest();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
        ++made;
    }
    // Parents come after their children, so one pass from the root down sets every depth.
    int depth[2 * kMostSymbols];
    depth[made - 1] = 0;
    for (int n = made - 1; n-- > 0;) depth[n] = depth[parent[n]] + 1;
    int deepest = 0;
    for (int i = 0; i < leaves; ++i) {
        lengths[symbols[order[i] & 0xffff]] = static_cast<std::uint8_t>(depth[i]);
        deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

}  // namespace

void buildLengths(const std::uint32_t* frequencies, int count, int maxBits, std::uint8_t* lengths) {
    std::fill(lengths, lengths + count, 0);
    int symbols[kMostSymbols];
    std::uint32_t weights[kMostSymbols];
    int used = 0;
    for (int s = 0; s < count; ++s)
        if (frequencies[s] != 0) {
            symbols[used] = s;
            weights[used] = frequencies[s];
            ++used;
        }
    if (used == 0)
        return;
    if (used == 1) {
        lengths[symbols[0]] = 1;
        return;
    }
    // Too deep: flatten the weights and build again. Equal weights give a balanced tree, so
    // this ends for any alphabet that fits in maxBits at all.
    while (treeDepths(weights, symbols, used, lengths) > maxBits)
        for (int i = 0; i < used; ++i) weights[i] = (weights[i] + 1) / 2;
}

void canonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    int perLength[16] = {};
    for (int s = 0; s < count; ++s) ++perLength[lengths[s]];
    perLength[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + static_cast<std::uint32_t>(perLength[bits - 1])) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int bits = lengths[s];
        if (bits == 0) {
            codes[s] = 0;
            continue;
        }
        std::uint32_t c = next[bits]++;
        // Reversed in 16 bits, then moved down to its own length.
        c = (c & 0x5555u) << 1 | (c >> 1 & 0x5555u);
        c = (c & 0x3333u) << 2 | (c >> 2 & 0x3333u);
        c = (c & 0x0f0fu) << 4 | (c >> 4 & 0x0f0fu);
        c = (c & 0x00ffu) << 8 | (c >> 8 & 0x00ffu);
        codes[s] = static_cast<std::uint16_t>(c >> (16 - bits));
    }
}

}  // namespace eng::huffman
