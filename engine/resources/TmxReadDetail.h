#pragma once

// Pieces of the TMX reader shared by its source files; not for use outside the loader.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Value.h"
#include "engine/resources/TmxMap.h"

namespace eng::tmxdetail {

// The whole of a file, or none when it cannot be opened or read, or holds more than
// `maxBytes` (`tooLarge` then tells so). The text is parsed in place; a NUL follows its bytes.
struct FileText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};
std::optional<FileText> readFileText(const std::string& path, std::uintmax_t maxBytes = UINTMAX_MAX,
                                     bool* tooLarge = nullptr);

// Typed where Tiled types them: int, float, bool, object (an id, int), class (a ValueMap);
// string, color and file stay text. False with `error` set on a value of the wrong form.
// `out` is empty before.
bool readProperties(const pugi::xml_node& parent, TmxPropertyTable& out, std::string& error);
// The same for a <properties> element already found (null: none), by a reader that walks the
// parent's children anyway.
bool readPropertyList(const pugi::xml_node& list, TmxPropertyTable& out, std::string& error);

// The cells of a <data> element: width x height of them, or false with `error` set.
bool readLayerData(const pugi::xml_node& data, int width, int height, std::vector<TmxCell>& cells,
                   std::string& error);

// A <tileset> of the map: embedded, or loaded from its .tsx (resolved against `mapPath`).
bool readTileset(const pugi::xml_node& node, const std::string& mapPath, TmxTileset& out,
                 std::string& error);

// Integer and float attributes; a present attribute of the wrong form is an error.
bool intAttribute(const pugi::xml_node& node, const char* name, int& out, std::string& error);
bool floatAttribute(const pugi::xml_node& node, const char* name, float& out, std::string& error);
// The same for an attribute already found (none: nothing read, no error).
bool intAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attr, int& out,
                  std::string& error);
bool floatAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attr, float& out,
                    std::string& error);

}  // namespace eng::tmxdetail

namespace eng::tmxdetail {

// An object that names a template (.tx): fills `merged` with one <object> that is the
// template's object with the instance's attributes, shape and properties on top. A gid taken
// from the template is renumbered into the map's gids through the tileset both refer to.
bool mergeTemplate(const pugi::xml_node& instance, const TmxMap& map, pugi::xml_document& merged,
                   std::string& error);

}  // namespace eng::tmxdetail
