/*
 * Maps a game mode and a 1-based rank to the stored score tables. get and set pick the store by
 * mode, and insert reads a whole table through get, works on a copy in memory and writes it back
 * in one call.
 */
#include "game/screens/BestScores.h"

#include <vector>

#include "game/services/PrivateUserDefault.h"

namespace BestScores {

long long get(GameMode mode, int rank) {
    switch (mode) {
        case GameModeNormal:
            return PrivateUserDefault::getNormalBestScore(rank);
        case GameModePremium:
            return PrivateUserDefault::getPremiumBestScore(rank);
    }
    return 0;
}

void set(GameMode mode, int rank, long long value) {
    switch (mode) {
        case GameModeNormal:
            PrivateUserDefault::setNormalBestScore(rank, value);
            return;
        case GameModePremium:
            PrivateUserDefault::setPremiumBestScore(rank, value);
            return;
    }
}

int insert(GameMode mode, long long score) {
    // This check has to come first: get would return 0 for another mode, and the final else would
    // then write the result into the premium table.
    if (mode != GameModeNormal && mode != GameModePremium)
        return 0;
    long long table[kRanks];
    for (int i = 0; i < kRanks; ++i) table[i] = get(mode, i + 1);
    int rank = 0;
    // Takes the first strictly lower rank. With 900, 500, 200 stored, 600 gets rank 2 and leaves
    // 900, 600, 500; a second 500 gets rank 3, below its equal; 200 changes nothing.
    for (int i = 0; i < kRanks; ++i) {
        if (table[i] < score) {
            rank = i + 1;
            break;
        }
    }
    if (rank == 0)
        return 0;
    std::vector<long long> updated(table, table + kRanks);
    updated.insert(updated.begin() + (rank - 1), score);
    // The insertion makes the list one entry too long; cutting it back to kRanks drops the lowest
    // score.
    updated.resize(kRanks);
    if (mode == GameModeNormal)
        PrivateUserDefault::setNormalBestScores(updated);
    else
        PrivateUserDefault::setPremiumBestScores(updated);
    return rank;
}

}  // namespace BestScores
