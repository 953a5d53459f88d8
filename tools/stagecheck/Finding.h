#pragma once

// One thing the stage checker found in a map: how bad it is, where it is (file, layer or
// group, object, cell) and what is wrong, with a short code that tools and tests match on.

#include <optional>
#include <string>
#include <vector>

namespace stagecheck {

enum class Severity { Warning, Error };

struct Cell {
    int column = 0;
    int row = 0;
};

struct Finding {
    Severity severity = Severity::Error;
    std::string code;    // e.g. "unknown-prop", "unreachable-key"
    std::string file;    // the map as named on the command line
    std::string place;   // layer or group, e.g. `layer "terrain"`, `group "mob"`; may be empty
    std::string object;  // object or prop, e.g. `object "sensor" (id 4)`; may be empty
    std::optional<Cell> cell;
    std::string message;
};

// "FILE: error: PLACE, OBJECT, cell (C, R): MESSAGE [CODE]" with the empty parts left out.
std::string formatText(const Finding& finding);
// A JSON array of objects with the keys severity, code, file, place, object, cell, message.
std::string formatJson(const std::vector<Finding>& findings);

bool hasErrors(const std::vector<Finding>& findings);

}  // namespace stagecheck
