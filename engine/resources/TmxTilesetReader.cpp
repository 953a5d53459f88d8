// <tileset> elements, embedded in the map or in an external .tsx.

#include <algorithm>
#include <cstring>

#include "engine/resources/FileUtils.h"
#include "engine/resources/TmxReadDetail.h"
#include "engine/resources/TmxTilesetCache.h"

namespace eng::tmxdetail {

namespace {
// Resolves a picture named inside `containingFile`; refusals and misses are errors.
bool resolvePicture(const std::string& containingFile, const std::string& name, std::string& out,
                    std::string& error) {
    bool refused = false;
    out = FileUtils::getInstance().resolveContentPath(containingFile, name, &refused);
    if (refused) {
        error = "picture path \"" + name + "\" is refused: it must stay inside the resource root";
        return false;
    }
    if (out.empty()) {
        error = "picture \"" + name + "\" not found";
        return false;
    }
    return true;
}

bool readTiles(const pugi::xml_node& node, const std::string& containingFile, TmxTileset& ts,
               std::string& error) {
    auto isTile = [](const pugi::xml_node& n) { return std::strcmp(n.name(), "tile") == 0; };
    // Counted first: growing the list would move every tile (and its properties) again.
    std::size_t count = 0;
    for (pugi::xml_node t = node.first_child(); t; t = t.next_sibling()) count += isTile(t);
    std::vector<TmxTile> tiles;
    tiles.reserve(count);
    for (pugi::xml_node t = node.first_child(); t; t = t.next_sibling()) {
        if (!isTile(t))
            continue;
        // Read in place (a failure discards the whole tileset).
        TmxTile& tile = tiles.emplace_back();
        // One walk over the attributes and one over the children instead of a search for
        // each (the first of a name counts, as a search would find it).
        pugi::xml_attribute idAttribute, classAttribute, typeAttribute;
        for (pugi::xml_attribute a = t.first_attribute(); a; a = a.next_attribute()) {
            const char* key = a.name();
            if (!idAttribute && std::strcmp(key, "id") == 0)
                idAttribute = a;
            else if (!classAttribute && std::strcmp(key, "class") == 0)
                classAttribute = a;
            else if (!typeAttribute && std::strcmp(key, "type") == 0)
                typeAttribute = a;
        }
        pugi::xml_node image, animation, properties;
        for (pugi::xml_node c = t.first_child(); c; c = c.next_sibling()) {
            const char* name = c.name();
            if (!properties && std::strcmp(name, "properties") == 0)
                properties = c;
            else if (!image && std::strcmp(name, "image") == 0)
                image = c;
            else if (!animation && std::strcmp(name, "animation") == 0)
                animation = c;
        }
        int id = -1;
        if (!intAttribute(t, idAttribute, id, error))
            return false;
        if (id < 0) {
            error = "<tile> without a valid id";
            return false;
        }
        tile.id = static_cast<std::uint32_t>(id);
        tile.className = classAttribute ? classAttribute.value() : typeAttribute.value();
        if (!readPropertyList(properties, tile.properties, error))
            return false;
        if (image) {
            if (!resolvePicture(containingFile, image.attribute("source").value(), tile.image,
                                error))
                return false;
            if (!intAttribute(image, "width", tile.imageWidth, error) ||
                !intAttribute(image, "height", tile.imageHeight, error))
                return false;
        }
        for (pugi::xml_node frame = animation ? animation.child("frame") : pugi::xml_node(); frame;
             frame = frame.next_sibling("frame")) {
            TmxAnimationFrame f;
            int frameId = 0;
            if (!intAttribute(frame, "tileid", frameId, error) ||
                !intAttribute(frame, "duration", f.durationMs, error))
                return false;
            f.tileId = static_cast<std::uint32_t>(std::max(frameId, 0));
            tile.animation.push_back(f);
        }
    }
    // Files may list tiles in any order; lookups rely on sorted ids.
    auto byId = [](const TmxTile& a, const TmxTile& b) { return a.id < b.id; };
    if (!std::is_sorted(tiles.begin(), tiles.end(), byId))
        std::stable_sort(tiles.begin(), tiles.end(), byId);
    ts.tiles = TmxTileList(std::move(tiles));
    return true;
}

bool readTilesetBody(const pugi::xml_node& node, const std::string& containingFile, TmxTileset& ts,
                     std::string& error) {
    ts.name = node.attribute("name").value();
    if (!intAttribute(node, "tilewidth", ts.tileWidth, error) ||
        !intAttribute(node, "tileheight", ts.tileHeight, error) ||
        !intAttribute(node, "spacing", ts.spacing, error) ||
        !intAttribute(node, "margin", ts.margin, error) ||
        !intAttribute(node, "tilecount", ts.tileCount, error) ||
        !intAttribute(node, "columns", ts.columns, error))
        return false;
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0) {
        error = "tileset \"" + ts.name + "\" has no tile size";
        return false;
    }
    // The tile grid is derived from them; negative ones would divide by zero or overflow.
    if (ts.spacing < 0 || ts.margin < 0) {
        error =
            "tileset \"" + ts.name + "\" has a negative " + (ts.spacing < 0 ? "spacing" : "margin");
        return false;
    }
    if (pugi::xml_node offset = node.child("tileoffset")) {
        if (!floatAttribute(offset, "x", ts.tileOffset.x, error) ||
            !floatAttribute(offset, "y", ts.tileOffset.y, error))
            return false;
    }
    if (pugi::xml_node image = node.child("image")) {
        if (!resolvePicture(containingFile, image.attribute("source").value(), ts.image, error))
            return false;
        if (!intAttribute(image, "width", ts.imageWidth, error) ||
            !intAttribute(image, "height", ts.imageHeight, error))
            return false;
        if (ts.columns <= 0 && ts.imageWidth > 0) {
            // Wide arithmetic: the attributes are any int the file holds.
            const long long across =
                (static_cast<long long>(ts.imageWidth) - 2LL * ts.margin + ts.spacing) /
                (static_cast<long long>(ts.tileWidth) + ts.spacing);
            ts.columns = static_cast<int>(std::clamp(across, 1LL, 1LL << 24));
        }
    }
    if (!readProperties(node, ts.properties, error))
        return false;
    return readTiles(node, containingFile, ts, error);
}
}  // namespace

bool readTileset(const pugi::xml_node& node, const std::string& mapPath, TmxTileset& ts,
                 std::string& error) {
    int firstGid = 1;
    if (!intAttribute(node, "firstgid", firstGid, error))
        return false;
    if (firstGid < 1) {
        error = "tileset with firstgid " + std::to_string(firstGid);
        return false;
    }
    ts.firstGid = static_cast<std::uint32_t>(firstGid);
    const std::string source = node.attribute("source").value();
    if (source.empty())
        return readTilesetBody(node, mapPath, ts, error);

    // A tileset beside its map is kept under the path the two names spell: a kept one is
    // found without resolving the name again (most of a retry's tileset cost). Any other
    // spelling ("..", "./", a search-path fallback) matches no kept path and is resolved.
    if (const std::size_t slash = mapPath.rfind('/'); slash != std::string::npos) {
        const std::string beside = mapPath.substr(0, slash + 1) + source;
        if (findTilesetKeptAt(beside, ts)) {
            ts.firstGid = static_cast<std::uint32_t>(firstGid);
            return true;
        }
    }
    bool refused = false;
    ts.source = FileUtils::getInstance().resolveContentPath(mapPath, source, &refused);
    if (ts.source.empty()) {
        error = refused ? "tileset path \"" + source +
                              "\" is refused: it must stay inside the "
                              "resource root"
                        : "tileset \"" + source + "\" not found";
        return false;
    }
    // Taken before the read: an edit between the two leaves a stamp that no longer matches.
    const std::optional<FileStamp> stamp = stampOf(ts.source);
    if (stamp && findCachedTileset(ts.source, *stamp, ts)) {
        ts.firstGid = static_cast<std::uint32_t>(firstGid);
        return true;
    }
    // The path is resolved and checked already.
    std::optional<FileText> text = readFileText(ts.source);
    if (!text) {
        error = "cannot read tileset \"" + source + "\"";
        return false;
    }
    // Parsed in place: the text outlives the document.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(text->bytes.get(), text->size);
    if (!parsed) {
        error = "tileset \"" + source + "\": XML error at byte " + std::to_string(parsed.offset) +
                ": " + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.child("tileset");
    if (!root) {
        error = "tileset \"" + source + "\" has no <tileset> element";
        return false;
    }
    std::string why;
    if (!readTilesetBody(root, ts.source, ts, why)) {
        error = "tileset \"" + source + "\": " + why;
        return false;
    }
    if (stamp)
        cacheTileset(ts.source, *stamp, ts);
    return true;
}

}  // namespace eng::tmxdetail
