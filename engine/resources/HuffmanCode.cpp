#include "engine/resources/HuffmanCode.h"

#include <algorithm>
#include <vector>

namespace eng::huffman {

namespace {

// Depths of an ordinary Huffman tree over the used symbols; returns the deepest.
int treeDepths(const std::vector<std::uint32_t>& weights, const std::vector<int>& symbols,
               std::uint8_t* lengths) {
    // Leaves sorted by weight, then the classic two queues: merged nodes come out in order.
    std::vector<int> order(symbols.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return weights[a] < weights[b]; });
    const std::size_t leaves = symbols.size();
    std::vector<std::uint64_t> weight(2 * leaves);
    std::vector<int> parent(2 * leaves, -1);
    for (std::size_t i = 0; i < leaves; ++i) weight[i] = weights[order[i]];
    std::size_t nextLeaf = 0, nextNode = leaves, made = leaves;
    auto takeLightest = [&]() {
        if (nextLeaf < leaves && (nextNode >= made || weight[nextLeaf] <= weight[nextNode]))
            return nextLeaf++;
        return nextNode++;
    };
    while (made < 2 * leaves - 1) {
        const std::size_t a = takeLightest();
        const std::size_t b = takeLightest();
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = static_cast<int>(made);
        ++made;
    }
    // Parents come after their children, so one pass from the root down sets every depth.
    std::vector<int> depth(made, 0);
    for (std::size_t n = made - 1; n-- > 0;)
        depth[n] = depth[static_cast<std::size_t>(parent[n])] + 1;
    int deepest = 0;
    for (std::size_t i = 0; i < leaves; ++i) {
        lengths[symbols[static_cast<std::size_t>(order[i])]] = static_cast<std::uint8_t>(depth[i]);
        deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

}  // namespace

void buildLengths(const std::uint32_t* frequencies, int count, int maxBits, std::uint8_t* lengths) {
    std::fill(lengths, lengths + count, 0);
    std::vector<int> symbols;
    std::vector<std::uint32_t> weights;
    for (int s = 0; s < count; ++s)
        if (frequencies[s] != 0) {
            symbols.push_back(s);
            weights.push_back(frequencies[s]);
        }
    if (symbols.empty())
        return;
    if (symbols.size() == 1) {
        lengths[symbols.front()] = 1;
        return;
    }
    // Too deep: flatten the weights and build again. Equal weights give a balanced tree, so
    // this ends for any alphabet that fits in maxBits at all.
    while (treeDepths(weights, symbols, lengths) > maxBits)
        for (std::uint32_t& w : weights) w = (w + 1) / 2;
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
        const std::uint32_t c = next[bits]++;
        std::uint32_t reversed = 0;
        for (int k = 0; k < bits; ++k) reversed |= ((c >> k) & 1u) << (bits - 1 - k);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}

}  // namespace eng::huffman
