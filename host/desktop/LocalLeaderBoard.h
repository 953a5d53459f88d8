#pragma once

// The desktop's stand-in for the online leader board: the best scores reported to each
// board, kept in a text file of "board score" lines that is replaced crash-safely after
// every report.

#include <map>
#include <string>
#include <vector>

namespace host {

class LocalLeaderBoard {
  public:
    static constexpr std::size_t kKeptPerBoard = 10;

    // Reads `path` if it exists; lines that do not parse are skipped with one log line. A file
    // that is there but cannot be read is never written over: scores then stay in memory.
    explicit LocalLeaderBoard(std::string path);

    // Keeps the score if it is among the board's best; false when the file could not be
    // written (the scores stay in memory).
    bool report(int board, long long score);
    // Best first.
    std::vector<long long> getScores(int board) const;
    const std::string& getPath() const { return path_; }

  private:
    void load();
    bool save();

    std::string path_;
    std::map<int, std::vector<long long>> scores_;
    bool unreadable_ = false;
    std::string unreadableReason_;
    bool refusalLogged_ = false;  // the refusal is said once, not at every report
};

}  // namespace host
