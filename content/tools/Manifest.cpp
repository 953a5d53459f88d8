/*
 * Reads the tab-separated manifest into entries in file order. readManifest loads the file and
 * hands its text to parseManifest, which splits the lines into columns and gives up at the first
 * malformed one, so a caller gets a whole manifest or none. Kinds and check names are passed on as
 * text without being judged.
 */
#include "Manifest.h"

#include <fstream>
#include <sstream>

namespace content {

namespace {

// Keeps empty fields, so n separators give n + 1 parts and the column count stays exact.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// "-" stands for no size and gives 0. "12px" is refused because stoi uses 2 of its 4 characters;
// text without a number, or one too large, throws and ends up as false.
bool toInt(const std::string& s, int* out) {
    if (s == "-") {
        *out = 0;
        return true;
    }
    try {
        std::size_t used = 0;
        *out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<Manifest> parseManifest(const std::string& text, std::string* error) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts skipped lines too, so reported numbers match the file.
        ++number;
        // The file is read in binary, so a Windows line ending leaves its carriage return here.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        auto cols = split(line, '\t');
        ManifestEntry e;
        e.line = number;
        if (cols.size() != 7 || !toInt(cols[3], &e.width) || !toInt(cols[4], &e.height)) {
            if (error) {
                *error = "manifest line " + std::to_string(number) + ": expected 7 columns";
            }
            return std::nullopt;
        }
        e.kind = cols[0];
        e.name = cols[1];
        e.container = cols[2];
        if (cols[5] != "-") {
            for (const auto& c : split(cols[5], ';')) {
                // Drops the empty part that a trailing ';' leaves.
                if (!c.empty()) {
                    e.checks.push_back(c);
                }
            }
        }
        e.rule = cols[6];
        m.entries.push_back(e);
    }
    return m;
}

std::optional<Manifest> readManifest(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) {
            *error = "cannot open " + path;
        }
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parseManifest(ss.str(), error);
}

}  // namespace content
