/*
 * Turns plist XML text into a tree of Value objects. readPlist has pugixml parse the text, finds
 * the first element inside <plist> and hands it to readNode, which calls itself for the contents
 * of dicts and arrays and builds the tree from the leaves up. One error string is passed by
 * reference through the whole walk, so the first failure ends it and its message arrives unchanged
 * in the result.
 */
#include "engine/resources/PlistReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {
// Deeper nesting than any real atlas has; bounds recursion on hostile input.
constexpr int kMaxDepth = 64;

// Writes `out` only once the whole element has been read; a false return leaves it as it was and
// puts the reason in `error`.
bool readNode(const pugi::xml_node& node, Value& out, std::string& error, int depth) {
    // The top element has depth 0, so one at depth 64 is still read and one at 65 is refused.
    if (depth > kMaxDepth) {
        error = "nesting too deep";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "key") != 0) {
                error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
                return false;
            }
            std::string key = child.text().get();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element)
                valueNode = valueNode.next_sibling();
            if (!valueNode) {
                error = "key \"" + key + "\" has no value";
                return false;
            }
            Value v;
            if (!readNode(valueNode, v, error, depth + 1))
                return false;
            // A key that occurs twice keeps its later value.
            map[std::move(key)] = std::move(v);
            // Step onto the value, so that the loop's next_sibling() lands on the following key;
            // otherwise the value itself would be taken for a key and refused.
            child = valueNode;
        }
        out = Value(std::move(map));
    } else if (std::strcmp(name, "array") == 0) {
        ValueVector vec;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            Value v;
            if (!readNode(child, v, error, depth + 1))
                return false;
            vec.push_back(std::move(v));
        }
        out = Value(std::move(vec));
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
               std::strcmp(name, "data") == 0) {
        // Dates and data stay as their text; base64 is not decoded here.
        out = Value(std::string(node.text().get()));
    } else if (std::strcmp(name, "integer") == 0) {
        const char* text = node.text().get();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // turn a small number into a double.
        errno = 0;
        const long long v = std::strtoll(text, &end, 10);
        // No digits at all, as in an empty element; text after a number is ignored, so "12px"
        // reads as 12.
        if (end == text) {
            error = std::string("bad integer \"") + text + "\"";
            return false;
        }
        // Whole numbers outside int become doubles: 3000000000 is stored as 3e9 instead of
        // wrapping.
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN)
            out = Value(static_cast<double>(std::strtod(text, nullptr)));
        else
            out = Value(static_cast<int>(v));
    } else if (std::strcmp(name, "real") == 0) {
        const char* text = node.text().get();
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        if (end == text) {
            error = std::string("bad real \"") + text + "\"";
            return false;
        }
        out = Value(v);
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        error = std::string("unknown plist element <") + name + ">";
        return false;
    }
    return true;
}
}  // namespace

PlistResult readPlist(std::string_view xml) {
    PlistResult result;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        result.error = std::string("XML error at byte ") + std::to_string(parsed.offset) + ": " +
                       parsed.description();
        return result;
    }
    pugi::xml_node plist = doc.child("plist");
    if (!plist) {
        result.error = "no <plist> element";
        return result;
    }
    // Only the first element counts; siblings after it are not read.
    pugi::xml_node top = plist.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        result.error = "empty <plist>";
        return result;
    }
    result.ok = readNode(top, result.root, result.error, 0);
    if (!result.ok)
        result.root = Value();
    return result;
}

}  // namespace eng
