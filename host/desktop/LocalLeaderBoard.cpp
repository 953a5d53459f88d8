/*
 * Keeps a short, sorted list of scores per board in memory and mirrors it to a text file. The
 * constructor loads the file once; after that memory leads, and each report inserts a score and
 * rewrites the whole file. A failed load sets a flag that blocks later writes, so the file on disk
 * survives while new scores live in memory.
 */
#include "host/desktop/LocalLeaderBoard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    // Cleared so that the check below sees the error of this open and not an older one.
    errno = 0;
    std::ifstream in(path_);
    if (!in) {
        // No file yet is the first start; one that is there but cannot be opened still holds
        // the player's scores.
        if (errno != ENOENT) {
            unreadable_ = true;
            unreadableReason_ = std::strerror(errno);
        }
        return;
    }
    std::string line;
    int skipped = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int board = 0;
        long long score = 0;
        std::string rest;
        // Exactly two fields are accepted: "2 500" is kept, while "2 500 x" and a blank line count
        // as skipped.
        if (!(fields >> board >> score) || (fields >> rest)) {
            ++skipped;
            continue;
        }
        scores_[board].push_back(score);
    }
    // A failure of the reading itself, not the normal end of the file. The partial list is
    // dropped, and the flag keeps save() from replacing the file with less than it held.
    if (in.bad()) {
        unreadable_ = true;
        unreadableReason_ = "read error";
        scores_.clear();
        return;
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
    // Keeps the list sorted, with a tie placed after its equals: 70 goes into 90, 70, 50 just
    // before the 50. In a full list a score no better than the last lands at the end and is cut
    // off again below.
    list.insert(std::upper_bound(list.begin(), list.end(), score, std::greater<>()), score);
    if (list.size() > kKeptPerBoard)
        list.resize(kKeptPerBoard);
    return save();
}

std::vector<long long> LocalLeaderBoard::getScores(int board) const {
    auto it = scores_.find(board);
    return it == scores_.end() ? std::vector<long long>() : it->second;
}

bool LocalLeaderBoard::save() {
    if (path_.empty())
        return false;
    if (unreadable_) {
        if (!refusalLogged_)
            ENG_LOG_WARN(kLogTag, "leader board %s cannot be read (%s): not writing over it",
                         path_.c_str(), unreadableReason_.c_str());
        refusalLogged_ = true;
        return false;
    }
    std::string text;
    // The file is replaced as a whole, so every board is written, not just the one reported to.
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
