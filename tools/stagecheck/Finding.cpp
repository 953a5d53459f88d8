/*
 * Turns findings into output, as one text line each or as a JSON array for all of them, and tells
 * whether a list holds an error. Both forms share the severity names, and strings in the JSON go
 * through one escaping function.
 */
#include "Finding.h"

#include <algorithm>
#include <cstdio>

namespace stagecheck {

namespace {

const char* severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // char may be signed, and without the cast the bytes of a UTF-8 letter would be
                // negative and be taken for control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string formatText(const Finding& f) {
    std::string where;
    // Skips empty parts, so a finding without a place or object leaves no stray comma.
    auto add = [&where](const std::string& part) {
        if (part.empty())
            return;
        if (!where.empty())
            where += ", ";
        where += part;
    };
    add(f.place);
    add(f.object);
    if (f.cell)
        add("cell (" + std::to_string(f.cell->column) + ", " + std::to_string(f.cell->row) + ")");
    // With all parts set, a line reads: a.tmx: error: layer "terrain", cell (3, 6): message
    // [key-locker].
    std::string line = f.file + ": " + severityName(f.severity) + ": ";
    if (!where.empty())
        line += where + ": ";
    return line + f.message + " [" + f.code + "]";
}

std::string formatJson(const std::vector<Finding>& findings) {
    std::string out = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out += i ? ",\n " : "\n ";
        out += "{\"severity\": " + jsonString(severityName(f.severity));
        out += ", \"code\": " + jsonString(f.code);
        out += ", \"file\": " + jsonString(f.file);
        out += ", \"place\": " + jsonString(f.place);
        out += ", \"object\": " + jsonString(f.object);
        out += ", \"cell\": ";
        out += f.cell
                   ? "[" + std::to_string(f.cell->column) + ", " + std::to_string(f.cell->row) + "]"
                   : std::string("null");
        out += ", \"message\": " + jsonString(f.message) + "}";
    }
    // An empty list gives [] on one line, which is still a valid array.
    out += findings.empty() ? "]\n" : "\n]\n";
    return out;
}

// Warnings do not count, and an empty list gives false.
bool hasErrors(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace stagecheck
