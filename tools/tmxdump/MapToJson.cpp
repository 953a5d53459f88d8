/*
 * Turns a loaded map into a Json tree, with one builder per kind of part and mapToJson putting
 * their results together. Custom properties of every part go through the same recursive value
 * converter, which sorts their keys. The builders only read the map and write its numbers as
 * stored, without applying the content scale, which is exported beside them. Json objects keep
 * insertion order, so the order of the emplace_back calls is the order of the keys in the output.
 */
#include "MapToJson.h"

#include <algorithm>

namespace tmxdump {

namespace {
// Recurses through lists and maps, so properties nested to any depth come out with the same
// nesting. Float and double share one case and both leave as double.
Json valueToJson(const eng::Value& v) {
    using T = eng::Value::Type;
    switch (v.getType()) {
        case T::Null:
            return Json();
        case T::Bool:
            return Json(v.asBool());
        case T::Int:
            return Json(v.asInt());
        case T::Float:
        case T::Double:
            return Json(v.asDouble());
        case T::String:
            return Json(v.asString());
        case T::Vector: {
            Json::Array a;
            for (const auto& item : v.asValueVector()) a.push_back(valueToJson(item));
            return Json(std::move(a));
        }
        case T::Map:
            // Maps are the one kind that leaves the switch; the others have returned by now, so
            // the code below may treat the value as a map.
            break;
    }
    // Property maps are unordered; sorted keys keep the output stable.
    std::vector<const std::pair<const std::string, eng::Value>*> entries;
    for (const auto& entry : v.asValueMap()) entries.push_back(&entry);
    // Sorting pointers avoids moving the entries themselves. Keys are compared byte by byte, so
    // "Zone" comes before "area".
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    Json::Object o;
    for (const auto* e : entries) o.emplace_back(e->first, valueToJson(e->second));
    return Json(std::move(o));
}

Json pair(float a, float b) {
    Json::Array array;
    array.push_back(Json(a));
    array.push_back(Json(b));
    return Json(std::move(array));
}

// Wrapping the table as a map value reuses the sorting and nesting of valueToJson. An empty table
// still gives an object, printed as {}, so readers find the "properties" key in every part that
// calls this.
Json properties(const eng::TmxPropertyTable& table) {
    return valueToJson(eng::Value(table.toValueMap()));
}

// The switch has no default, so a compiler can warn when a new shape is added without a name. The
// "?" after it covers a value that matches none of the cases.
const char* shapeName(eng::TmxObjectShape shape) {
    switch (shape) {
        case eng::TmxObjectShape::Rectangle:
            return "rectangle";
        case eng::TmxObjectShape::Ellipse:
            return "ellipse";
        case eng::TmxObjectShape::Point:
            return "point";
        case eng::TmxObjectShape::Polygon:
            return "polygon";
        case eng::TmxObjectShape::Polyline:
            return "polyline";
        case eng::TmxObjectShape::Text:
            return "text";
        case eng::TmxObjectShape::Tile:
            return "tile";
    }
    return "?";
}

Json tilesetToJson(const eng::TmxTileset& ts) {
    Json::Array tiles;
    for (const auto& tile : ts.tiles) {
        Json::Object t;
        t.emplace_back("id", Json(tile.id));
        // Class, image and animation are written only when the tile has them, so a reader must
        // take a missing key to mean none.
        if (!tile.className.empty())
            t.emplace_back("class", tile.className);
        if (!tile.image.empty())
            t.emplace_back("image", tile.image);
        t.emplace_back("properties", properties(tile.properties));
        if (!tile.animation.empty()) {
            Json::Array frames;
            // Frames keep their stored order, which together with the durations is what makes up
            // the animation.
            for (const auto& f : tile.animation) {
                Json::Object frame;
                frame.emplace_back("tileId", Json(f.tileId));
                frame.emplace_back("durationMs", Json(f.durationMs));
                frames.push_back(Json(std::move(frame)));
            }
            t.emplace_back("animation", std::move(frames));
        }
        tiles.push_back(Json(std::move(t)));
    }
    Json::Object o;
    o.emplace_back("name", Json(ts.name));
    o.emplace_back("firstGid", Json(ts.firstGid));
    o.emplace_back("source", Json(ts.source));
    o.emplace_back("image", Json(ts.image));
    o.emplace_back("imageWidth", Json(ts.imageWidth));
    o.emplace_back("imageHeight", Json(ts.imageHeight));
    o.emplace_back("tileWidth", Json(ts.tileWidth));
    o.emplace_back("tileHeight", Json(ts.tileHeight));
    o.emplace_back("spacing", Json(ts.spacing));
    o.emplace_back("margin", Json(ts.margin));
    o.emplace_back("columns", Json(ts.columns));
    o.emplace_back("tileCount", Json(ts.tileCount));
    o.emplace_back("properties", properties(ts.properties));
    o.emplace_back("tiles", Json(std::move(tiles)));
    return Json(std::move(o));
}

Json layerToJson(const eng::TmxLayer& layer) {
    // Two grids of the same shape are filled side by side, so flips[row][col] belongs to
    // gids[row][col]. A layer 3 wide and 2 high gives two rows of three numbers in each. Keeping
    // the flags apart leaves the gids as plain tile numbers.
    Json::Array gids, flips;
    for (int row = 0; row < layer.height; ++row) {
        Json::Array g, f;
        for (int col = 0; col < layer.width; ++col) {
            const eng::TmxCell cell = layer.cellAt(col, row);
            g.push_back(Json(cell.gid));
            f.push_back(Json(static_cast<int>(cell.flags)));
        }
        // Rows are added as arrays of their own rather than joined into one list, and that is what
        // lets the printer put each map row on one line.
        gids.push_back(Json(std::move(g)));
        flips.push_back(Json(std::move(f)));
    }
    Json::Object o;
    o.emplace_back("name", Json(layer.name));
    o.emplace_back("kind", Json("tiles"));
    o.emplace_back("width", Json(layer.width));
    o.emplace_back("height", Json(layer.height));
    o.emplace_back("visible", Json(layer.visible));
    o.emplace_back("opacity", Json(layer.opacity));
    o.emplace_back("offset", pair(layer.offset.x, layer.offset.y));
    o.emplace_back("properties", properties(layer.properties));
    o.emplace_back("gids", Json(std::move(gids)));
    o.emplace_back("flips", Json(std::move(flips)));
    return Json(std::move(o));
}

Json objectToJson(const eng::TmxObject& o) {
    Json::Object j;
    j.emplace_back("id", Json(o.id));
    j.emplace_back("name", Json(o.name));
    j.emplace_back("class", Json(o.className));
    j.emplace_back("shape", Json(shapeName(o.shape)));
    j.emplace_back("x", Json(o.rect.origin.x));
    j.emplace_back("y", Json(o.rect.origin.y));
    j.emplace_back("width", Json(o.rect.size.width));
    j.emplace_back("height", Json(o.rect.size.height));
    j.emplace_back("rotation", Json(o.rotation));
    j.emplace_back("visible", Json(o.visible));
    // Only tile objects have a gid and flips in the output. For the other shapes the keys are left
    // out rather than written as 0.
    if (o.shape == eng::TmxObjectShape::Tile) {
        j.emplace_back("gid", Json(o.tile.gid));
        j.emplace_back("flips", static_cast<int>(o.tile.flags));
    }
    if (!o.points.empty()) {
        Json::Array points;
        // Points are written as they are stored. The object's x and y are not added to them.
        for (const auto& p : o.points) points.push_back(pair(p.x, p.y));
        j.emplace_back("points", std::move(points));
    }
    j.emplace_back("properties", properties(o.properties));
    return Json(std::move(j));
}

Json groupToJson(const eng::TmxObjectGroup& group) {
    Json::Array objects;
    for (const auto& o : group.objects) objects.push_back(objectToJson(o));
    Json::Object o;
    o.emplace_back("name", Json(group.name));
    o.emplace_back("kind", Json("objects"));
    o.emplace_back("visible", Json(group.visible));
    o.emplace_back("opacity", Json(group.opacity));
    o.emplace_back("properties", properties(group.properties));
    o.emplace_back("objects", Json(std::move(objects)));
    return Json(std::move(o));
}
}  // namespace

Json mapToJson(const eng::TmxMap& map) {
    // Tile layers and object groups go into separate lists, which loses how they were interleaved
    // in the map. The "order" list keeps that: layer A, group B, layer C is written as three
    // entries naming A, B and C in turn.
    Json::Array tilesets, layers, groups, order;
    for (const auto& ts : map.tilesets) tilesets.push_back(tilesetToJson(ts));
    for (const auto& layer : map.layers) layers.push_back(layerToJson(layer));
    for (const auto& group : map.objectGroups) groups.push_back(groupToJson(group));
    for (const auto& ref : map.order) {
        // The kind decides which list the index counts in, so index 0 can mean the first layer or
        // the first group. The index must lie within that list, as the lookups below do not check
        // it.
        const bool tiles = ref.kind == eng::TmxMap::LayerRef::Kind::Tiles;
        Json::Object entry;
        entry.emplace_back("kind", Json(tiles ? "tiles" : "objects"));
        entry.emplace_back(
            "name", Json(tiles ? map.layers[ref.index].name : map.objectGroups[ref.index].name));
        order.push_back(Json(std::move(entry)));
    }
    Json::Object o;
    o.emplace_back("file", Json(map.source));
    o.emplace_back("width", Json(map.width));
    o.emplace_back("height", Json(map.height));
    o.emplace_back("tileWidth", Json(map.tileSize.width));
    o.emplace_back("tileHeight", Json(map.tileSize.height));
    o.emplace_back("contentScale", Json(map.contentScale));
    o.emplace_back("properties", properties(map.properties));
    // The lists are moved into the result, so they are empty shells from here on and anything that
    // needs them has to come earlier.
    o.emplace_back("tilesets", Json(std::move(tilesets)));
    o.emplace_back("layers", Json(std::move(layers)));
    o.emplace_back("objectGroups", Json(std::move(groups)));
    o.emplace_back("order", Json(std::move(order)));
    return Json(std::move(o));
}

}  // namespace tmxdump
