#include "engine/base/Random.h"

namespace eng {

Random& Random::shared() {
    static Random instance;
    return instance;
}

std::uint32_t Random::nextBelow(std::uint32_t bound) {
    if (bound == 0)
        return 0;
    // Rejection keeps the draw exactly uniform.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t v;
    do {
        v = next();
    } while (v >= limit);
    return v % bound;
}

int Random::nextInt(int lo, int hi) {
    if (hi <= lo)
        return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<std::int64_t>(span == 0 ? next() : nextBelow(span)));
}

float Random::nextFloat() {
    // 24 random bits give every float in [0, 1) on a uniform grid.
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace eng
