#pragma once

// The three best scores of each game mode, rank 1 the best. The play scene inserts an
// attempt's score; the result screen reads rank 1. Modes other than normal and premium read 0
// and write nothing.

#include "game/screens/GameMode.h"

namespace BestScores {

constexpr int kRanks = 3;

long long get(GameMode mode, int rank);
void set(GameMode mode, int rank, long long value);
// Puts the score at the first rank whose stored value is strictly less, moving the ranks
// below it down one (the old third is dropped). Returns that rank, or 0 when nothing moved.
int insert(GameMode mode, long long score);

}  // namespace BestScores
