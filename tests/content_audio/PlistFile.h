#pragma once

// Reads a flat Apple XML plist dictionary (the particle file) into typed entries.

#include <map>
#include <string>

namespace content_test {

struct PlistValue {
    std::string type;  // "real", "integer", "string", "true", "false", ...
    std::string text;
};

// Throws std::runtime_error when the file is not a plist with a top-level dict or a key has
// no value.
std::map<std::string, PlistValue> readPlistDict(const std::string& path);

}  // namespace content_test
