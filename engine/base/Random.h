#pragma once

// The one seedable uniform random source. Every random draw of the engine and the game goes
// through Random::shared(), so a seeded run repeats exactly.

#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit Random(std::uint32_t seed = kDefaultSeed) : engine_(seed) {}

    static Random& shared();

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform over the full 32-bit range.
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_()); }
    // Uniform in [0, bound); 0 when bound is 0.
    std::uint32_t nextBelow(std::uint32_t bound);
    // Uniform in [lo, hi], inclusive; lo when hi < lo.
    int nextInt(int lo, int hi);
    // Uniform in [0, 1).
    float nextFloat();
    // Uniform in [lo, hi).
    float nextFloat(float lo, float hi) { return lo + (hi - lo) * nextFloat(); }

    // The generator itself, for fingerprints of a run's state.
    const std::mt19937& engine() const { return engine_; }

  private:
    std::mt19937 engine_;
};

}  // namespace eng
