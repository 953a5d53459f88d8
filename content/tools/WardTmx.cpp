/*
 * Loads a Tiled tileset and writes a parsed Design as the text of a TMX map. Tileset indexes tiles
 * in two ways: those with an "img" property by their full property set, the others by the comment
 * in front of them. The writer first resolves the basic floor and wall tiles, then computes the
 * floor and prop cells, and finally emits the tile layers and object groups in a fixed order. Tile
 * ids are zero-based inside and become map cells by adding 1, since 0 is an empty cell. Problems
 * go to the shared error list, and any found during the run means no text is returned.
 */
#include "WardTmx.h"

#include <cstdint>
#include <sstream>

#include <pugixml.hpp>

namespace ward {

std::optional<Tileset> Tileset::load(const std::string& path, std::string& error) {
    pugi::xml_document doc;
    // pugixml drops comments by default, and the tile labels are comments, so they have to be
    // asked for.
    const auto result = doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!result) {
        error = path + ": " + result.description();
        return std::nullopt;
    }
    const pugi::xml_node root = doc.child("tileset");
    if (!root) {
        error = path + ": not a tileset";
        return std::nullopt;
    }
    Tileset t;
    const auto slash = path.find_last_of('/');
    // Only the file name goes into the map, so the map refers to a tileset lying in its own
    // directory.
    t.source = slash == std::string::npos ? path : path.substr(slash + 1);
    t.tileSize = root.attribute("tilewidth").as_int(64);
    // The art build writes each tile's label as a comment just before it.
    std::string label;
    for (pugi::xml_node n : root.children()) {
        if (n.type() == pugi::node_comment) {
            label = n.value();
            const auto b = label.find_first_not_of(' ');
            const auto e = label.find_last_not_of(' ');
            // An all-blank comment has no first character to cut from, so it becomes an empty
            // label, which is not indexed.
            label = b == std::string::npos ? "" : label.substr(b, e - b + 1);
            continue;
        }
        if (std::string(n.name()) != "tile")
            continue;
        const int id = n.attribute("id").as_int(-1);
        std::map<std::string, std::string> props;
        for (pugi::xml_node p : n.child("properties").children("property"))
            props[p.attribute("name").value()] = p.attribute("value").value();
        // A tile with "img" is found by its properties, and a label in front of it is not used.
        if (props.count("img"))
            t.props_.emplace_back(props, id);
        else if (!label.empty())
            t.labels_.emplace(label, id);
        // A label belongs to one tile; left in place it would also name the next tile that has no
        // comment of its own.
        label.clear();
    }
    return t;
}

// The label must match exactly, apart from the outer spaces removed while loading.
std::optional<int> Tileset::labelled(const std::string& label) const {
    const auto it = labels_.find(label);
    if (it == labels_.end())
        return std::nullopt;
    return it->second;
}

// The whole property set has to be equal, not just contained: asking for "main_chair" without
// extras does not find the tile that also has offset=2. Among equal sets the first in the file
// wins.
std::optional<int> Tileset::prop(const std::string& img,
                                 const std::map<std::string, std::string>& extras) const {
    std::map<std::string, std::string> wanted = extras;
    wanted["img"] = img;
    for (const auto& [props, id] : props_)
        if (props == wanted)
            return id;
    return std::nullopt;
}

namespace {

// Properties Tiled should show as numbers; every other value is text, as booleans are.
const char* propertyType(const std::string& name) {
    if (name == "type" || name == "num" || name == "rotate" || name == "offset")
        return "int";
    if (name == "veloc" || name == "force" || name == "duration" || name == "delay")
        return "float";
    // No type attribute is written in this case, and Tiled then takes the value as a string.
    return nullptr;
}

void writeProperties(std::ostream& out, const std::map<std::string, std::string>& props,
                     const std::string& indent) {
    // An empty set writes nothing at all, so callers need not test for it.
    if (props.empty())
        return;
    out << indent << "<properties>\n";
    for (const auto& [k, v] : props) {
        out << indent << " <property name=\"" << k << "\"";
        if (const char* type = propertyType(k))
            out << " type=\"" << type << "\"";
        out << " value=\"" << v << "\"/>\n";
    }
    out << indent << "</properties>\n";
}

// A few cracked and stained floor tiles, always the same ones for the same seed.
std::uint32_t cellHash(int seed, int col, int row) {
    // Unsigned arithmetic wraps by definition, so overflow here is intended and gives the same
    // result on every platform. A map written again from the same design therefore keeps its
    // floor.
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 2654435761u;
    h ^= static_cast<std::uint32_t>(col) * 40503u + static_cast<std::uint32_t>(row) * 9973u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

class Writer {
  public:
    Writer(const Design& d, const Tileset& t, std::vector<Error>& errors)
        : d_(d), t_(t), errors_(errors) {}

    std::optional<std::string> run() {
        const std::size_t before = errors_.size();
        // All six are looked up before the check below, so one run names every missing tile. Past
        // it, these fields hold real ids and no -1.
        floor_ = need("floor");
        cracked_ = need("floor cracked");
        stained_ = need("floor stained");
        wallTop_ = need("wall top");
        wallFace_ = need("wall face");
        void_ = need("void");
        if (errors_.size() != before)
            return std::nullopt;

        std::vector<int> floor, terrain;
        buildCells(floor, terrain);
        std::ostringstream out;
        const int w = d_.width(), h = d_.height();
        int layerId = 0;
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            << "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
               "renderorder=\"right-down\" width=\""
            << w << "\" height=\"" << h << "\" tilewidth=\"" << t_.tileSize << "\" tileheight=\""
            << t_.tileSize << "\" infinite=\"0\" nextlayerid=\"" << layerCount() + 1
            << "\" nextobjectid=\"" << objectCount() + 1 << "\">\n"
            << " <tileset firstgid=\"1\" source=\"" << t_.source << "\"/>\n";
        // Each call takes the next layer id, and layerCount() must agree with the number of calls,
        // because nextlayerid is already written above. With two rooms, a thunder grid and three
        // groups the ids run from 1 to 8 and nextlayerid is 9.
        layer(out, ++layerId, "floor", {}, floor);
        layer(out, ++layerId, "terrain", {}, terrain);
        for (const Grid& room : d_.rooms)
            layer(out, ++layerId, "room", room.properties, roomCells(room));
        if (d_.thunder)
            layer(out, ++layerId, "thunder", d_.thunder->properties, thunderCells(*d_.thunder));
        // Passed by reference through the groups, so object ids keep rising and stay unique across
        // the map.
        int objectId = 0;
        for (const Group& g : d_.groups) group(out, ++layerId, g, objectId);
        out << "</map>\n";
        // Missing props, bad room characters and objects off the map are noticed only while
        // writing, so the finished text is dropped if any turned up.
        if (errors_.size() != before)
            return std::nullopt;
        return out.str();
    }

  private:
    // Returns -1 after reporting, so the caller can carry on; the recorded error keeps that value
    // from reaching a returned map.
    int need(const std::string& label) {
        if (auto id = t_.labelled(label))
            return *id;
        errors_.push_back({d_.file, 0, "the tileset has no tile \"" + label + "\""});
        return -1;
    }

    int layerCount() const {
        return 2 + static_cast<int>(d_.rooms.size()) + (d_.thunder ? 1 : 0) +
               static_cast<int>(d_.groups.size());
    }

    int objectCount() const {
        int n = 0;
        for (const Group& g : d_.groups) n += static_cast<int>(g.objects.size());
        return n;
    }

    // Rows above and below the map count as wall, so a wall in the bottom row shows its top and
    // not its face. Void counts as well, which does the same for a wall just above it. The column
    // is not checked and must lie within the map.
    bool isWall(int col, int row) const {
        if (row < 0 || row >= d_.height())
            return true;
        const char c = d_.cells.rows[row][col];
        if (c == '#' || c == '_')
            return true;
        const auto it = d_.legend.find(c);
        return it != d_.legend.end() && it->second.onWall;
    }

    int wallTile(int col, int row) const {
        // Walls show their face where floor lies in front of them (below, on screen).
        return isWall(col, row + 1) ? wallTop_ : wallFace_;
    }

    int floorTile(int col, int row) const {
        const std::uint32_t h = cellHash(d_.seed, col, row) % 100;
        // Remainders 0 to 5 give a cracked tile, 6 to 8 a stained one and 9 to 99 the plain one:
        // about 6, 3 and 91 in a hundred.
        return h < 6 ? cracked_ : h < 9 ? stained_ : floor_;
    }

    // Fills both lists row by row from the left, the order in which layer() writes them. `floor`
    // gets what lies under a cell and `terrain` the prop on it, so a window symbol puts a wall
    // tile in one and the window in the other.
    void buildCells(std::vector<int>& floor, std::vector<int>& terrain) {
        for (int r = 0; r < d_.height(); ++r) {
            for (int c = 0; c < d_.width(); ++c) {
                const char ch = d_.cells.rows[r][c];
                int under = 0, prop = -1;
                if (ch == '#')
                    under = wallTile(c, r);
                else if (ch == '_')
                    under = void_;
                else if (ch == '.')
                    under = floorTile(c, r);
                else {
                    // at() throws for an unknown symbol; parseDesign has already refused designs
                    // that contain one.
                    const Symbol& s = d_.legend.at(ch);
                    under = s.onWall ? wallTile(c, r) : floorTile(c, r);
                    if (auto id = t_.prop(s.img, s.extras))
                        prop = *id;
                    else
                        errors_.push_back({d_.file, d_.cells.rowLines[r],
                                           std::string("symbol '") + ch + "' (" + s.img +
                                               describe(s.extras) + ") is not in the tileset"});
                }
                floor.push_back(under + 1);
                // Without a prop, -1 + 1 gives 0, the empty cell.
                terrain.push_back(prop + 1);
            }
        }
    }

    static std::string describe(const std::map<std::string, std::string>& extras) {
        std::string s;
        for (const auto& [k, v] : extras) s += " " + k + "=" + v;
        return s;
    }

    std::vector<int> roomCells(const Grid& g) {
        // Looked up here and not in run(), so a design without rooms does not need this tile.
        const int dark = need("room darkness");
        const auto closed = t_.prop("main_door_1", {});
        const auto open = t_.prop("main_door_2", {});
        std::vector<int> out;
        for (const std::string& row : g.rows) {
            for (char c : row) {
                // Stays -1 for '.', which leaves the cell empty and lets the layers below show
                // through.
                int id = -1;
                if (c == 'x')
                    id = dark;
                else if (c == 'D' && closed)
                    id = *closed;
                else if (c == 'd' && open)
                    id = *open;
                else if (c != '.')
                    errors_.push_back({d_.file, g.line,
                                       std::string("a room grid holds x (dark), D (closed door), "
                                                   "d (open door) or '.', not '") +
                                           c + "'"});
                out.push_back(id + 1);
            }
        }
        return out;
    }

    std::vector<int> thunderCells(const Grid& g) {
        // Needed only by designs with a thunder grid, like the darkness tile for rooms.
        const int flash = need("thunder flash");
        std::vector<int> out;
        for (const std::string& row : g.rows) {
            for (char c : row) {
                if (c != '*' && c != '.')
                    errors_.push_back(
                        {d_.file, g.line,
                         std::string("the thunder grid holds * or '.', not '") + c + "'"});
                out.push_back(c == '*' ? flash + 1 : 0);
            }
        }
        return out;
    }

    void layer(std::ostream& out, int id, const std::string& name,
               const std::map<std::string, std::string>& props, const std::vector<int>& cells) {
        const int w = d_.width();
        out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << w << "\" height=\""
            << d_.height() << "\">\n";
        writeProperties(out, props, "  ");
        out << "  <data encoding=\"csv\">\n";
        // A comma follows every value but the last, also at the end of a row, and a line break
        // follows every w values. Six cells at width 3 come out as "1,1,2," and then "1,1,1".
        for (std::size_t i = 0; i < cells.size(); ++i) {
            out << cells[i];
            if (i + 1 < cells.size())
                out << ',';
            if ((i + 1) % static_cast<std::size_t>(w) == 0)
                out << '\n';
        }
        out << "</data>\n </layer>\n";
    }

    void group(std::ostream& out, int id, const Group& g, int& objectId) {
        const double s = t_.tileSize;
        out << " <objectgroup id=\"" << id << "\" name=\"" << g.name << "\">\n";
        writeProperties(out, g.properties, "  ");
        for (const Object& o : g.objects) {
            // A rectangle may touch the border: on a map 20 cells wide, column 18 with width 2
            // ends at 20 and passes, while width 3 is reported.
            if (o.col < 0 || o.row < 0 || o.col + o.w > d_.width() || o.row + o.h > d_.height())
                errors_.push_back({d_.file, o.line, "object \"" + o.name + "\" lies off the map"});
            out << "  <object id=\"" << ++objectId << "\" name=\"" << o.name << "\"";
            const bool point = o.w == 0 && o.h == 0;
            // With 64-pixel tiles the point (3, 4) lands at x = 3.5 * 64 = 224 and y = 4.5 * 64 =
            // 288.
            if (point) {
                // A point stands at the centre of its cell, where actors stand.
                out << " x=\"" << (o.col + 0.5) * s << "\" y=\"" << (o.row + 0.5) * s << "\"";
            } else {
                // A rectangle scales from its upper-left corner without the half cell: 4 7 2 1
                // becomes x 256, y 448, width 128, height 64.
                out << " x=\"" << o.col * s << "\" y=\"" << o.row * s << "\" width=\"" << o.w * s
                    << "\" height=\"" << o.h * s << "\"";
            }
            // Only a rectangle without properties can close its tag at once; a point always needs
            // a body for its <point/> element.
            if (o.properties.empty() && !point) {
                out << "/>\n";
                continue;
            }
            out << ">\n";
            writeProperties(out, o.properties, "   ");
            if (point)
                out << "   <point/>\n";
            out << "  </object>\n";
        }
        out << " </objectgroup>\n";
    }

    // Design, tileset and error list are held by reference and must outlive the writer, which here
    // exists only for the length of one writeTmx call.
    const Design& d_;
    const Tileset& t_;
    std::vector<Error>& errors_;
    // Zero-based tile ids, set at the start of run(); wallTile and floorTile return them as they
    // are, and buildCells adds the 1.
    int floor_ = 0, cracked_ = 0, stained_ = 0, wallTop_ = 0, wallFace_ = 0, void_ = 0;
};

}  // namespace

// Expects a design that came out of parseDesign, since row lengths and symbols are not checked
// again. On failure the reasons are appended to `errors`.
std::optional<std::string> writeTmx(const Design& design, const Tileset& tiles,
                                    std::vector<Error>& errors) {
    return Writer(design, tiles, errors).run();
}

}  // namespace ward
