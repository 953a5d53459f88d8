#pragma once

// Random numbers for the game, all drawn from eng::Random::shared() so a seeded run repeats.

#include "engine/base/Value.h"

class RandomHelper {
  public:
    // min + (r mod (max - min + 1)); min when max < min.
    static int getRandInt(int min, int max);
    // Shuffles in place, swapping element count - 1 with a random earlier one for each count
    // from the size down to 2.
    static void randomizedArray(eng::ValueVector& values);
};
