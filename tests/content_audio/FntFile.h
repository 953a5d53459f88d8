#pragma once

// A deliberately small reader of the BMFont text form, enough to check the baked font.

#include <map>
#include <string>
#include <vector>

namespace content_test {

struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;  // quotes removed
    int number(const std::string& key) const;   // throws std::out_of_range when missing
};

// One entry per non-empty line; accepts padded values such as "id=  32".
std::vector<FntLine> readFnt(const std::string& path);

}  // namespace content_test
