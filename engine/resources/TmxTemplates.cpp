// Object templates (.tx): the instance in the map overrides what the template sets.

#include <cstring>

#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxReadDetail.h"

namespace eng::tmxdetail {

namespace {
// Rectangles and tile objects have no such child element, so an instance of that kind does not
// count as bringing its own shape.
bool isShape(const pugi::xml_node& node) {
    for (const char* name : {"ellipse", "point", "polygon", "polyline", "text"}) {
        if (std::strcmp(node.name(), name) == 0)
            return true;
    }
    return false;
}

// Removing the old attribute first keeps the name single, since append_copy would add a second one
// beside it.
void setAttribute(pugi::xml_node& node, const pugi::xml_attribute& attr) {
    node.remove_attribute(attr.name());
    node.append_copy(attr);
}
}  // namespace

// Starts from a copy of the template's object and lays the instance over it, so later steps
// override earlier ones. After a false return `merged` may already hold a partly built object and
// must not be used.
bool mergeTemplate(const pugi::xml_node& instance, const TmxMap& map, pugi::xml_document& merged,
                   std::string& error) {
    const std::string name = instance.attribute("template").value();
    bool refused = false;
    const std::string path =
        FileUtils::getInstance().resolveContentPath(map.source, name, &refused);
    if (path.empty()) {
        error = refused ? "template path \"" + name +
                              "\" is refused: it must stay inside the "
                              "resource root"
                        : "template \"" + name + "\" not found";
        return false;
    }
    auto data = FileUtils::getInstance().getDataFromFile(path);
    pugi::xml_document doc;
    if (!data || !doc.load_buffer(data->data(), data->size())) {
        error = "template \"" + name + "\" is not valid XML";
        return false;
    }
    const pugi::xml_node root = doc.child("template");
    const pugi::xml_node source = root.child("object");
    if (!source) {
        error = "template \"" + name + "\" has no <object>";
        return false;
    }
    // A deep copy, so `merged` stays valid after the template's document is destroyed on return.
    pugi::xml_node object = merged.append_copy(source);
    object.remove_attribute("template");

    // A tile template's gid counts in the template's own tileset reference.
    if (pugi::xml_attribute gid = source.attribute("gid"); gid && !instance.attribute("gid")) {
        const pugi::xml_node tsRef = root.child("tileset");
        const std::string tsPath =
            FileUtils::getInstance().resolveContentPath(path, tsRef.attribute("source").value());
        // Tilesets are matched by full path. The check for an empty path keeps an unresolved
        // reference from matching an embedded tileset, whose source is empty too.
        const TmxTileset* found = nullptr;
        for (const auto& ts : map.tilesets) {
            if (!tsPath.empty() && ts.source == tsPath)
                found = &ts;
        }
        const std::uint32_t raw = gid.as_uint(0);
        const std::uint32_t local = raw & ~kTmxGidFlagMask;
        const std::uint32_t first = tsRef.attribute("firstgid").as_uint(1);
        if (!found || local < first) {
            error = "template \"" + name + "\" uses a tileset the map does not have";
            return false;
        }
        // With firstgid 1 in the template and 101 in the map, gid 5 becomes 5 - 1 + 101 = 105. The
        // flag bits are taken off for the sum and put back unchanged.
        object.attribute("gid").set_value((raw & kTmxGidFlagMask) |
                                          (local - first + found->firstGid));
    }

    // The template attribute is left out, so the merged object does not name a template itself.
    for (pugi::xml_attribute attr : instance.attributes()) {
        if (std::strcmp(attr.name(), "template") != 0)
            setAttribute(object, attr);
    }
    bool instanceHasShape = false;
    for (pugi::xml_node child : instance.children()) instanceHasShape |= isShape(child);
    // A shape is replaced as a whole: a polygon in the instance drops the template's ellipse,
    // which would otherwise remain beside it. With no shape in the instance, the template's stays.
    if (instanceHasShape) {
        for (pugi::xml_node child = object.first_child(); child;) {
            // Fetched before the removal, as a removed node can no longer lead to its sibling.
            pugi::xml_node next = child.next_sibling();
            if (isShape(child))
                object.remove_child(child);
            child = next;
        }
        for (pugi::xml_node child : instance.children()) {
            if (isShape(child))
                object.append_copy(child);
        }
    }
    pugi::xml_node props = object.child("properties");
    if (!props)
        props = object.append_child("properties");
    // Properties merge by name: those the instance does not mention keep the template's value.
    for (pugi::xml_node prop : instance.child("properties").children("property")) {
        for (pugi::xml_node old : props.children("property")) {
            if (std::strcmp(old.attribute("name").value(), prop.attribute("name").value()) == 0) {
                props.remove_child(old);
                // The loop must end here, because its current node has just been removed.
                break;
            }
        }
        props.append_copy(prop);
    }
    return true;
}

}  // namespace eng::tmxdetail
