/*
 * Turns a TMX document into a TmxMap by walking its XML once, in document order. Both load
 * functions parse their text and end in readParsedMap, which runs a MapReader over the root
 * element. The map's header and tilesets are read first, because layers and objects need the
 * scale, the map height and the tile sizes. Groups are flattened: what they set is passed down to
 * the layers inside them. The first failure stops the walk, and its message gains the names of the
 * enclosing elements on the way out.
 */
#include "engine/resources/TmxLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxReadDetail.h"

namespace eng {

using namespace tmxdetail;

namespace {
// Far beyond any stage map, counted over all its layers together: stops a hostile file from
// asking for gigabytes of cells, one layer at a time or all at once.
constexpr long long kMaxCells = 4ll << 20;
// A map file larger than this is not read at all.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
// Bounds the recursion of readChildren. The map itself is depth 0, so 32 groups inside one another
// are read and a 33rd fails.
constexpr int kMaxGroupDepth = 32;

// What a group hands down to the layers inside it.
struct Inherited {
    bool visible = true;
    float opacity = 1.0f;
    Vec2 offsetPixels;  // y down, as in the file
    TmxPropertyTable properties;
};

// Writes into the caller's map and error string, which must both outlive it. One reader serves one
// map, since cells_ is a running total that nothing resets.
class MapReader {
  public:
    MapReader(TmxMap& map, std::string& error) : map_(map), error_(error) {}

    bool read(const pugi::xml_node& root);

  private:
    bool readChildren(const pugi::xml_node& parent, const Inherited& inherited, int depth);
    bool readCommon(const pugi::xml_node& node, const Inherited& inherited, Inherited& out,
                    const char* what);
    bool readTileLayer(const pugi::xml_node& node, const Inherited& inherited);
    bool readObjectGroup(const pugi::xml_node& node, const Inherited& inherited);
    bool readObject(const pugi::xml_node& node, Vec2 offsetPixels, TmxObject& object);
    // Returns false so that a caller can store the message and leave in one statement.
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    TmxMap& map_;
    std::string& error_;
    // Set by read() before any object is read; turns the file's y, measured down from the top,
    // into y measured up from the bottom. In a map 320 points high, a tile object at y 100 gets
    // its bottom edge at 220, while a rectangle at y 100 with height 40 gets 320 - 100 - 40 = 180.
    float mapHeightPoints_ = 0.0f;
    long long cells_ = 0;  // in the layers read so far
};

bool MapReader::read(const pugi::xml_node& root) {
    const std::string orientation = root.attribute("orientation").value();
    if (orientation != "orthogonal")
        return fail("orientation \"" + orientation + "\" is not supported (orthogonal only)");
    if (root.attribute("infinite").as_int(0) != 0)
        return fail("infinite maps are not supported");
    int tileWidth = 0, tileHeight = 0;
    if (!intAttribute(root, "width", map_.width, error_) ||
        !intAttribute(root, "height", map_.height, error_) ||
        !intAttribute(root, "tilewidth", tileWidth, error_) ||
        !intAttribute(root, "tileheight", tileHeight, error_))
        return false;
    // Must come before the cell limit below: two negative sizes would multiply to a positive count
    // and pass it.
    if (map_.width <= 0 || map_.height <= 0 || tileWidth <= 0 || tileHeight <= 0)
        return fail("map size and tile size must be positive");
    // Widened before multiplying, as the product of two large ints would overflow an int.
    if (static_cast<long long>(map_.width) * map_.height > kMaxCells)
        return fail("map is too large: more than " + std::to_string(kMaxCells) + " cells");
    map_.tileSize = Size(static_cast<float>(tileWidth) / map_.contentScale,
                         static_cast<float>(tileHeight) / map_.contentScale);
    mapHeightPoints_ = static_cast<float>(map_.height) * map_.tileSize.height;
    if (!readProperties(root, map_.properties, error_))
        return false;

    // All tilesets are read ahead of the layers, wherever they stand in the file, because a tile
    // object without a size of its own looks it up in its tileset.
    for (pugi::xml_node node : root.children("tileset")) {
        TmxTileset ts;
        if (!readTileset(node, map_.source, ts, error_))
            return false;
        map_.tilesets.push_back(std::move(ts));
    }
    // Ordered by first GID whatever the file's order; tilesets that share one keep their file
    // order.
    std::stable_sort(
        map_.tilesets.begin(), map_.tilesets.end(),
        [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
    return readChildren(root, Inherited{}, 0);
}

// Handles layers, object groups and groups in the order they stand in the file. A group adds no
// entry of its own to the map: it becomes an Inherited for the call one level deeper.
bool MapReader::readChildren(const pugi::xml_node& parent, const Inherited& inherited, int depth) {
    if (depth > kMaxGroupDepth)
        return fail("groups nested too deep");
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        const char* name = node.name();
        if (std::strcmp(name, "layer") == 0) {
            if (!readTileLayer(node, inherited))
                return false;
        } else if (std::strcmp(name, "objectgroup") == 0) {
            if (!readObjectGroup(node, inherited))
                return false;
        } else if (std::strcmp(name, "group") == 0) {
            Inherited inner;
            if (!readCommon(node, inherited, inner, "group") ||
                !readChildren(node, inner, depth + 1))
                return false;
        }
        // Image layers and elements of newer Tiled versions are not ours to draw.
    }
    return true;
}

// Combines a node's own attributes with what the groups around it hand down, and leaves the result
// in `out`. Serves layers, object groups and groups alike; `what` is the word for the node in
// error messages.
bool MapReader::readCommon(const pugi::xml_node& node, const Inherited& inherited, Inherited& out,
                           const char* what) {
    float opacity = 1.0f;
    Vec2 offset;
    std::string why;
    if (!floatAttribute(node, "opacity", opacity, why) ||
        !floatAttribute(node, "offsetx", offset.x, why) ||
        !floatAttribute(node, "offsety", offset.y, why))
        return fail(std::string(what) + " \"" + node.attribute("name").value() + "\": " + why);
    // A missing attribute counts as visible. A hidden group hides everything inside it, even a
    // layer that says visible="1".
    out.visible = inherited.visible && node.attribute("visible").as_int(1) != 0;
    // Opacities multiply: a layer at 0.5 inside a group at 0.5 ends at 0.25.
    out.opacity = inherited.opacity * opacity;
    // Offsets add up in file pixels with y down; the sign and the scale change later, once, when a
    // layer or object group stores its own.
    out.offsetPixels = inherited.offsetPixels + offset;
    TmxPropertyTable own;
    if (!readProperties(node, own, why))
        return fail(std::string(what) + " \"" + node.attribute("name").value() + "\": " + why);
    if (inherited.properties.empty()) {
        out.properties = std::move(own);  // outside any group with properties: most layers
        return true;
    }
    out.properties = inherited.properties;
    // A layer's own properties win over those of the groups around it.
    out.properties.merge(std::move(own));
    return true;
}

bool MapReader::readTileLayer(const pugi::xml_node& node, const Inherited& inherited) {
    Inherited own;
    if (!readCommon(node, inherited, own, "layer"))
        return false;
    TmxLayer layer;
    layer.name = node.attribute("name").value();
    layer.width = map_.width;
    layer.height = map_.height;
    std::string why;
    if (!intAttribute(node, "width", layer.width, why) ||
        !intAttribute(node, "height", layer.height, why))
        return fail("layer \"" + layer.name + "\": " + why);
    if (layer.width != map_.width || layer.height != map_.height)
        return fail("layer \"" + layer.name + "\" is not the size of the map");
    layer.visible = own.visible;
    layer.opacity = own.opacity;
    // From pixels with y down to points with y up: an offsety of 64 at scale 2 becomes -32.
    layer.offset = Vec2(own.offsetPixels.x, -own.offsetPixels.y) / map_.contentScale;
    layer.properties = std::move(own.properties);
    pugi::xml_node data = node.child("data");
    if (!data)
        return fail("layer \"" + layer.name + "\" has no data");
    // Checked before the layer's cells are allocated.
    cells_ += static_cast<long long>(layer.width) * layer.height;
    // A running total, so many layers cannot pass where one huge one would fail. A 2048 by 2048
    // map has exactly 4194304 cells, the limit: its first layer passes and a second one fails.
    if (cells_ > kMaxCells)
        return fail("map is too large: its layers hold more than " + std::to_string(kMaxCells) +
                    " cells in all (at layer \"" + layer.name + "\")");
    if (!readLayerData(data, layer.width, layer.height, layer.cells, why))
        return fail("layer \"" + layer.name + "\": " + why);
    // The size before the push is the index the layer is about to get, so this line has to stay
    // ahead of the next.
    map_.order.push_back({TmxMap::LayerRef::Kind::Tiles, map_.layers.size()});
    map_.layers.push_back(std::move(layer));
    return true;
}

bool MapReader::readObjectGroup(const pugi::xml_node& node, const Inherited& inherited) {
    Inherited own;
    if (!readCommon(node, inherited, own, "object group"))
        return false;
    TmxObjectGroup group;
    group.name = node.attribute("name").value();
    group.visible = own.visible;
    group.opacity = own.opacity;
    group.offset = Vec2(own.offsetPixels.x, -own.offsetPixels.y) / map_.contentScale;
    group.properties = std::move(own.properties);
    for (pugi::xml_node o : node.children("object")) {
        TmxObject object;
        // The offset goes down to the objects in pixels, so their positions already include it,
        // although group.offset holds it too. On failure error_ is the object's own message: it is
        // read to build the longer one before fail() replaces it.
        if (!readObject(o, own.offsetPixels, object))
            return fail("object group \"" + group.name + "\": " + error_);
        group.objects.push_back(std::move(object));
    }
    map_.order.push_back({TmxMap::LayerRef::Kind::Objects, map_.objectGroups.size()});
    map_.objectGroups.push_back(std::move(group));
    return true;
}

// Fills `object` from its attributes and child elements. The shape decides how the position is
// read: a gid comes first, then a polygon or polyline, then the remaining shapes.
bool MapReader::readObject(const pugi::xml_node& node, Vec2 offsetPixels, TmxObject& object) {
    // An object made from a template is first merged with it into a small document of its own,
    // then read like any other by calling this method again. `merged` has to live until that call
    // returns, since its nodes are handles into it.
    if (node.attribute("template")) {
        pugi::xml_document merged;
        std::string why;
        if (!mergeTemplate(node, map_, merged, why))
            return fail("object \"" + std::string(node.attribute("name").value()) + "\": " + why);
        return readObject(merged.first_child(), offsetPixels, object);
    }
    // One walk over the attributes instead of a search for each (the first of a name counts,
    // as a search would find it).
    pugi::xml_attribute name, className, type, visible, id, xAttr, yAttr, width, height, rotation,
        gid;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* key = a.name();
        auto take = [&](pugi::xml_attribute& slot, const char* wanted) {
            if (!slot && std::strcmp(key, wanted) == 0) {
                slot = a;
                return true;
            }
            return false;
        };
        // The first letter picks the one name worth comparing. A new attribute must go under its
        // own first letter, or it is never matched.
        switch (key[0]) {
            case 'n':
                take(name, "name");
                break;
            case 'c':
                take(className, "class");
                break;
            case 't':
                take(type, "type");
                break;
            case 'v':
                take(visible, "visible");
                break;
            case 'i':
                take(id, "id");
                break;
            case 'x':
                take(xAttr, "x");
                break;
            case 'y':
                take(yAttr, "y");
                break;
            case 'w':
                take(width, "width");
                break;
            case 'h':
                take(height, "height");
                break;
            case 'r':
                take(rotation, "rotation");
                break;
            case 'g':
                take(gid, "gid");
                break;
            default:
                break;
        }
    }
    // One walk over the children instead of a search for each shape and the properties.
    pugi::xml_node ellipse, point, textShape, polygon, polyline, properties;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        const char* name = c.name();
        auto take = [&](pugi::xml_node& slot, const char* wanted) {
            if (!slot && std::strcmp(name, wanted) == 0)
                slot = c;
        };
        switch (name[0]) {
            case 'e':
                take(ellipse, "ellipse");
                break;
            case 't':
                take(textShape, "text");
                break;
            case 'p':
                // Four names share this letter, so each is tried in turn; at most one of them can
                // match.
                take(properties, "properties");
                take(point, "point");
                take(polygon, "polygon");
                take(polyline, "polyline");
                break;
            default:
                break;
        }
    }
    object.name = name.value();
    // Tests whether the attribute is there, not whether it has text: an empty class still wins
    // over type.
    object.className = className ? className.value() : type.value();
    object.visible = visible.as_int(1) != 0;
    float x = 0, y = 0, w = 0, h = 0;
    std::string why;
    if (!intAttribute(node, id, object.id, why) || !floatAttribute(node, xAttr, x, why) ||
        !floatAttribute(node, yAttr, y, why) || !floatAttribute(node, width, w, why) ||
        !floatAttribute(node, height, h, why) ||
        !floatAttribute(node, rotation, object.rotation, why) ||
        !readPropertyList(properties, object.properties, why))
        return fail("object \"" + object.name + "\": " + why);
    const float scale = map_.contentScale;
    // The offset is in pixels like x, so it is added before the division: x 100 with offset 28 at
    // scale 2 gives 64.
    x = (x + offsetPixels.x) / scale;
    y = (y + offsetPixels.y) / scale;
    w /= scale;
    h /= scale;

    // Returns before the shape elements are considered, so an object with a gid is a tile whatever
    // children it has.
    if (gid) {
        object.shape = TmxObjectShape::Tile;
        object.tile = TmxCell::fromRaw(gid.as_uint(0));
        if (!width || !height) {
            // Fills in just the missing side or sides from the tile's picture area. The local id
            // counts from the tileset's first GID: 105 in a tileset starting at 101 is tile 4.
            // When no tileset is found, the size stays as read.
            if (const TmxTileset* ts = map_.getTilesetForGid(object.tile.gid)) {
                const Rect r = ts->rectForLocalId(object.tile.gid - ts->firstGid);
                if (!width)
                    w = r.size.width / scale;
                if (!height)
                    h = r.size.height / scale;
            }
        }
        // Tile objects are already placed by their bottom-left corner.
        object.rect = Rect(x, mapHeightPoints_ - y, w, h);
        return true;
    }
    if (ellipse)
        object.shape = TmxObjectShape::Ellipse;
    else if (point)
        object.shape = TmxObjectShape::Point;
    else if (textShape)
        object.shape = TmxObjectShape::Text;
    // Overrides an ellipse, point or text found above; a polygon wins if both lists are present.
    if (const pugi::xml_node poly = polygon ? polygon : polyline) {
        object.shape = polygon ? TmxObjectShape::Polygon : TmxObjectShape::Polyline;
        const char* text = poly.attribute("points").value();
        const char* p = text;
        // Reads "x,y" pairs separated by spaces. At scale 2, "0,0 32,-16" puts the second point at
        // (16, 8), as y is flipped. Points stay relative to the object's position, so neither the
        // offset nor the map height is applied to them. An empty list leaves the object without
        // points and is no error.
        while (*p) {
            char* end = nullptr;
            const float px = std::strtof(p, &end);
            // When strtof finds no number it leaves `end` at the start, which would otherwise
            // repeat the loop forever or yield a made-up zero.
            if (end == p || *end != ',')
                return fail("object \"" + object.name + "\": bad points \"" + text + "\"");
            p = end + 1;
            const float py = std::strtof(p, &end);
            if (end == p)
                return fail("object \"" + object.name + "\": bad points \"" + text + "\"");
            object.points.emplace_back(px / scale, -py / scale);
            p = end;
            while (*p == ' ') ++p;
        }
        // The rectangle holds just the position; the extent is in the points, and any width or
        // height given is dropped.
        object.rect = Rect(x, mapHeightPoints_ - y, 0, 0);
        return true;
    }
    if (object.shape == TmxObjectShape::Point) {
        object.rect = Rect(x, mapHeightPoints_ - y, 0, 0);
        return true;
    }
    // Rectangles, ellipses and text are placed by their top-left corner with y down.
    object.rect = Rect(x, mapHeightPoints_ - y - h, w, h);
    return true;
}

// Text loaded from memory may come without a path; its messages then start with "map".
std::string displayName(const std::string& path) {
    return path.empty() ? std::string("map") : path;
}

TmxLoadResult readParsedMap(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed,
                            const std::string& path, float contentScale) {
    TmxLoadResult result;
    result.map.source = path;
    // Zero, a negative number and NaN all fail this comparison and become 1, so the divisions by
    // the scale further on need no check.
    result.map.contentScale = contentScale > 0.0f ? contentScale : 1.0f;
    if (!parsed) {
        result.error = displayName(path) + ": XML error at byte " + std::to_string(parsed.offset) +
                       ": " + parsed.description();
        return result;
    }
    pugi::xml_node root = doc.child("map");
    if (!root) {
        result.error = displayName(path) + ": no <map> element";
        return result;
    }
    std::string why;
    MapReader reader(result.map, why);
    if (!reader.read(root)) {
        result.error = displayName(path) + ": " + why;
        // Drops whatever was read before the failure, so that a caller never gets half a map.
        result.map = TmxMap{};
        return result;
    }
    result.ok = true;
    return result;
}
}  // namespace

// load_buffer parses a copy of its own, so `xml` may be read-only, needs no terminating zero and
// need not outlast the call.
TmxLoadResult loadTmxFromMemory(std::string_view xml, const std::string& path, float contentScale) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    return readParsedMap(doc, parsed, path, contentScale);
}

TmxLoadResult loadTmxFile(const std::string& filename, float contentScale) {
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(filename);
    // Read by the path just found: looking it up again would search and check it twice.
    bool tooLarge = false;
    std::optional<tmxdetail::FileText> text =
        full.empty() ? std::nullopt : tmxdetail::readFileText(full, kMaxFileBytes, &tooLarge);
    // An empty path, a directory and a failed read all end here with the same "file not found";
    // the size limit alone has its own message.
    if (!text) {
        TmxLoadResult result;
        result.error = tooLarge ? full + ": map is too large: more than " +
                                      std::to_string(kMaxFileBytes) + " bytes"
                                : filename + ": file not found";
        return result;
    }
    // Parsed in place: the text outlives the document.
    pugi::xml_document doc;
    // The parser writes into this buffer and the nodes point into it. `doc` is declared after
    // `text` and so is destroyed first; keep that order.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(text->bytes.get(), text->size);
    return readParsedMap(doc, parsed, full, contentScale);
}

}  // namespace eng
