/*
 * Checks call error or warning, which fix the severity and pass on to add, where the finding is
 * built and appended. Findings therefore stay in the order they were reported, with no sorting or
 * merging of duplicates. The free helpers build the place and name texts, so that different checks
 * label the same layer or group alike.
 */
#pragma once

// Collects the findings of one map, each stamped with the map's file name.

#include <string>
#include <utility>
#include <vector>

#include "Finding.h"

namespace stagecheck {

class Reporter {
  public:
    explicit Reporter(std::string file) : file_(std::move(file)) {}

    void add(Severity severity, std::string code, std::string place, std::string object,
             std::optional<Cell> cell, std::string message) {
        findings_.push_back({severity, std::move(code), file_, std::move(place), std::move(object),
                             cell, std::move(message)});
    }
    void error(std::string code, std::string place, std::string object, std::optional<Cell> cell,
               std::string message) {
        add(Severity::Error, std::move(code), std::move(place), std::move(object), cell,
            std::move(message));
    }
    void warning(std::string code, std::string place, std::string object, std::optional<Cell> cell,
                 std::string message) {
        add(Severity::Warning, std::move(code), std::move(place), std::move(object), cell,
            std::move(message));
    }

    const std::vector<Finding>& findings() const { return findings_; }
    // Moves the list out instead of copying it, so call it after the last check; findings() no
    // longer shows the collected list afterwards.
    std::vector<Finding> take() { return std::move(findings_); }

  private:
    std::string file_;
    std::vector<Finding> findings_;
};

inline std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
inline std::string layerPlace(const std::string& name) {
    return "layer " + quoted(name);
}
inline std::string groupPlace(const std::string& name) {
    return "group " + quoted(name);
}

}  // namespace stagecheck
