#include "host/desktop/LocalLeaderBoard.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/store/AtomicFile.h"
#include "host/bridge/NativeInterface.h"

namespace host {

LocalLeaderBoard::LocalLeaderBoard(std::string path) : path_(std::move(path)) {
    load();
}

void LocalLeaderBoard::load() {
    std::ifstream in(path_);
    if (!in)
        return;
    std::string line;
    int skipped = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int board = 0;
        long long score = 0;
        std::string rest;
        if (!(fields >> board >> score) || (fields >> rest)) {
            ++skipped;
            continue;
        }
        scores_[board].push_back(score);
    }
    for (auto& [board, list] : scores_) {
        std::sort(list.begin(), list.end(), std::greater<>());
        if (list.size() > kKeptPerBoard)
            list.resize(kKeptPerBoard);
    }
    if (skipped)
        ENG_LOG_WARN(kLogTag, "leader board %s: %d unreadable lines skipped", path_.c_str(),
                     skipped);
}

bool LocalLeaderBoard::report(int board, long long score) {
    std::vector<long long>& list = scores_[board];
    list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
    if (list.size() > kKeptPerBoard)
        list.resize(kKeptPerBoard);
    return save();
}

std::vector<long long> LocalLeaderBoard::getScores(int board) const {
    auto it = scores_.find(board);
    return it == scores_.end() ? std::vector<long long>() : it->second;
}

bool LocalLeaderBoard::save() const {
    if (path_.empty())
        return false;
    std::string text;
    for (const auto& [board, list] : scores_) {
        for (long long score : list)
            text += std::to_string(board) + " " + std::to_string(score) + "\n";
    }
    std::string error;
    if (!eng::writeFileAtomically(path_, text, &error)) {
        ENG_LOG_WARN(kLogTag, "leader board not saved: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace host
