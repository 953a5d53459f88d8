/*
 * Loads an XML property list with pugixml and walks the children of its top-level dict in pairs, a
 * key and then its value, into a map. A break in that alternation or a repeated key throws instead
 * of being skipped.
 */
#include "PlistFile.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace content_test {

std::map<std::string, PlistValue> readPlistDict(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        throw std::runtime_error(path + ": " + parsed.description());
    }
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        throw std::runtime_error(path + ": no plist dict");
    }
    std::map<std::string, PlistValue> out;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (std::string(n.name()) != "key") {
            throw std::runtime_error(std::string("expected a key, found ") + n.name());
        }
        const pugi::xml_node value = n.next_sibling();
        if (!value || std::string(value.name()) == "key") {
            throw std::runtime_error(std::string("key without value: ") + n.text().get());
        }
        // The element name becomes the type, so a value such as <true/> has empty text and is told
        // apart by type alone.
        if (!out.emplace(n.text().get(), PlistValue{value.name(), value.text().get()}).second) {
            throw std::runtime_error(std::string("duplicate key: ") + n.text().get());
        }
        // Together with the loop's own next_sibling this advances by two nodes, onto the next key.
        n = value;
    }
    return out;
}

}  // namespace content_test
