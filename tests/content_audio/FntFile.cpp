/*
 * Splits each line of a text font description into a leading tag and key=value pairs. A single
 * index moves left to right through the line, and the values stay strings until number() converts
 * one. Malformed pairs throw std::runtime_error, so a caller never receives a partly read list.
 */
#include "FntFile.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace content_test {

int FntLine::number(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) {
        throw std::out_of_range(tag + " has no " + key);
    }
    // std::stoi throws std::invalid_argument when the text does not start with a number, and
    // ignores what follows one: "12,3" gives 12.
    return std::stoi(it->second);
}

std::vector<FntLine> readFnt(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<FntLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        size_t i = 0;
        auto skipSpace = [&] {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
        };
        skipSpace();
        if (i == text.size()) {
            // Lines holding only whitespace, including the lone carriage return of a CRLF blank
            // line, produce no entry.
            continue;
        }
        FntLine line;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            line.tag += text[i++];
        }
        for (;;) {
            skipSpace();
            if (i >= text.size()) {
                break;
            }
            std::string key;
            while (i < text.size() && text[i] != '=' &&
                   !std::isspace(static_cast<unsigned char>(text[i]))) {
                key += text[i++];
            }
            skipSpace();
            if (i >= text.size() || text[i] != '=') {
                throw std::runtime_error("key without value: " + key);
            }
            ++i;
            skipSpace();
            std::string value;
            // Quoted values may contain spaces and equals signs; there is no escape for a quote
            // inside one.
            if (i < text.size() && text[i] == '"') {
                const size_t close = text.find('"', i + 1);
                if (close == std::string::npos) {
                    throw std::runtime_error("unterminated string in " + line.tag);
                }
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
                    value += text[i++];
                }
            }
            // A key repeated on the same line keeps its last value.
            line.values[key] = value;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace content_test
