#include "game/services/RandomHelper.h"

#include <cstdint>
#include <utility>

#include "engine/base/Random.h"

int RandomHelper::getRandInt(int min, int max) {
    // A reversed range would divide by zero (or wrap) in the modulo.
    if (max < min)
        return min;
    // 64 bits: the span of the whole int range does not fit in 32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    const std::uint64_t r = eng::Random::shared().next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

void RandomHelper::randomizedArray(eng::ValueVector& values) {
    for (std::size_t count = values.size(); count >= 2; --count) {
        const std::size_t j = eng::Random::shared().next() % count;
        std::swap(values[count - 1], values[j]);
    }
}
