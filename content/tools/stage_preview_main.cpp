// stage_preview <resource-root> <out-dir> <map.tmx>...: draws each map the way a stage starts,
// to look at as a player: floor, props at the anchors the world gives them, room darkness and
// doors, the player at the start, and a second picture under the darkness mask.

#include <cairo.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasBuilder.h"
#include "AtlasPlist.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTile = 64;  // pixels

// Owns the pictures of all loaded atlases under one set of frame names. get() lends a pointer that
// lasts as long as the entry, or null for an unknown name, which place() accepts and draws as
// nothing.
struct Frames {
    std::map<std::string, content::SurfacePtr> pictures;
    cairo_surface_t* get(const std::string& name) {
        auto it = pictures.find(name);
        return it == pictures.end() ? nullptr : it->second.get();
    }
};

// Adds one atlas to the shared set. One that cannot be read is passed over without a message, and
// its frames are then simply not drawn. A name already present is replaced by the later atlas.
void loadAtlas(const fs::path& plist, Frames& out) {
    auto d = content::readAtlasPlist(plist.string(), nullptr);
    if (!d) {
        return;
    }
    auto texture = content::loadPng((plist.parent_path() / d->textureFileName).string());
    if (!texture) {
        return;
    }
    for (const auto& [name, f] : d->frames) {
        out.pictures[name] = content::extractFrame(texture.get(), f);
    }
}

// Reads a layer's comma-separated tile numbers row by row. With w = 10, entry 23 lands in row 2,
// column 3. Missing entries stay 0, which means an empty cell, and surplus ones are ignored. Line
// breaks between rows do no harm, as stol skips leading white space.
std::vector<std::vector<int>> cells(pugi::xml_node layer, int w, int h) {
    std::vector<std::vector<int>> grid(h, std::vector<int>(w, 0));
    std::istringstream in(layer.child("data").child_value());
    std::string cell;
    for (int i = 0; i < w * h && std::getline(in, cell, ','); ++i) {
        // Tiled keeps flip flags in the top bits of a tile number. The mask drops them, so
        // 0x80000005 becomes 5.
        grid[i / w][i % w] = static_cast<int>(std::stol(cell) & 0x0fffffff);
    }
    return grid;
}

// Places a picture so that its anchor (fractions from the lower-left corner) lands on the
// point (x, y), y down, pixels.
void place(cairo_t* cr, cairo_surface_t* pic, double x, double y, double ax, double ay, bool flip) {
    if (!pic) {
        return;
    }
    const double w = content::surfaceWidth(pic), h = content::surfaceHeight(pic);
    cairo_save(cr);
    // Turns the anchor into the upper-left corner cairo draws from. With ay = 0 a picture 64 high
    // at y = 128 starts at 64 and stands on the point. A negative ax moves it right, and a
    // negative ay lifts it off the point.
    cairo_translate(cr, x - ax * w, y - (1 - ay) * h);
    if (flip) {
        // A flipped sprite keeps its box and mirrors what is inside it.
        cairo_translate(cr, w, 0);
        // Mirroring alone would draw to the left of the box. With the shift by w, the picture's
        // left edge lands on the box's right edge.
        cairo_scale(cr, -1, 1);
    }
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Matches by prefix, so every variant of a trap, goal, item or key shares one picture. Other names
// map straight to their own frame.
std::string propFrame(const std::string& img) {
    if (img.rfind("main_trap", 0) == 0) {
        return "main_trap_goal_1a.png";
    }
    if (img.rfind("main_goal", 0) == 0) {
        return "main_goal_1a.png";
    }
    if (img.rfind("main_item", 0) == 0) {
        return "main_item_1.png";
    }
    if (img.rfind("main_key", 0) == 0) {
        return "main_key_1.png";
    }
    return img + ".png";
}

// Draws the layers, then the player, and saves that picture. The darkness is then painted over the
// same surface for the second one, so the order of these steps matters.
int preview(const fs::path& mapPath, Frames& frames, const fs::path& outDir) {
    pugi::xml_document doc;
    if (!doc.load_file(mapPath.c_str())) {
        std::fprintf(stderr, "%s: not readable\n", mapPath.c_str());
        return 1;
    }
    pugi::xml_node map = doc.child("map");
    const int w = map.attribute("width").as_int(), h = map.attribute("height").as_int();
    pugi::xml_node ts = map.child("tileset");
    // Paths are chained: the tileset is found relative to the map, and its image relative to the
    // tileset.
    const fs::path tsxPath = mapPath.parent_path() / ts.attribute("source").value();
    const int firstGid = ts.attribute("firstgid").as_int();
    pugi::xml_document tsx;
    tsx.load_file(tsxPath.c_str());
    // Properties by local tile id, the number used inside the tileset before firstgid is added.
    std::map<int, std::map<std::string, std::string>> props;
    for (pugi::xml_node t : tsx.child("tileset").children("tile")) {
        for (pugi::xml_node p : t.child("properties").children("property")) {
            props[t.attribute("id").as_int()][p.attribute("name").value()] =
                p.attribute("value").value();
        }
    }
    auto tiles = content::loadPng(
        (tsxPath.parent_path() / tsx.child("tileset").child("image").attribute("source").value())
            .string());
    const int columns = tsx.child("tileset").attribute("columns").as_int();

    auto out = content::makeSurface(w * kTile, h * kTile);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Layers are painted in file order, so later ones cover earlier ones.
    for (pugi::xml_node layer : map.children("layer")) {
        const std::string name = layer.attribute("name").value();
        auto grid = cells(layer, w, h);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const int gid = grid[r][c];
                if (gid == 0) {
                    continue;
                }
                // With firstgid 1, map number 5 is local tile 4.
                const int id = gid - firstGid;
                // A tile without properties gets an empty entry here, so p can be used below
                // without a check.
                auto& p = props[id];
                // Takes every layer except terrain, room and thunder. The thunder layer matches no
                // branch and is not drawn.
                if (name == "floor" || (name != "terrain" && name != "room" && name != "thunder")) {
                    cairo_save(cr);
                    cairo_rectangle(cr, c * kTile, r * kTile, kTile, kTile);
                    cairo_clip(cr);
                    // Shifts the whole tileset image so that the wanted tile falls on this cell,
                    // and the clip hides the rest. With 8 columns, tile 21 is column 5, row 2; for
                    // cell column 3 the image starts at 192 - 320 = -128.
                    cairo_set_source_surface(cr, tiles.get(), c * kTile - (id % columns) * kTile,
                                             r * kTile - (id / columns) * kTile);
                    cairo_paint(cr);
                    cairo_restore(cr);
                } else if (name == "terrain" && p.count("img")) {
                    const std::string img = p["img"];
                    const double x = c * kTile, y = r * kTile;  // the cell's upper-left corner
                    if (img == "main_locker_1") {
                        for (const char* side : {"left", "right"}) {
                            if (p.count(side) && p[side] != "none") {
                                // An anchor of -1 moves the right-hand locker one picture width to
                                // the right.
                                const double ax = std::string(side) == "left" ? 0 : -1;
                                place(cr, frames.get("main_locker_1.png"), x, y, ax, 1.0 / 3,
                                      false);
                                // The second picture is centred at x + 16 for the left side and x
                                // + 48 for the right, the middles of the cell's two halves.
                                place(cr, frames.get("main_locker_2.png"), x - ax * 32 + 16,
                                      y + 32 - 2, 0.5, 0, false);
                            }
                        }
                        continue;
                    }
                    cairo_surface_t* pic = frames.get(propFrame(img));
                    if (!pic) {
                        continue;
                    }
                    const double hp = content::surfaceHeight(pic) / 2.0;  // points
                    // The default depends on height, measured from the cell's upper edge. A
                    // picture 32 pixels high floats 16 above that edge, centred in the tile above.
                    // One of 64 stands on the edge. One of 128 is centred on it and covers both
                    // tiles. The cases below override this for particular props.
                    double ax = 0, ay = hp <= 16 ? -0.5 : hp <= 32 ? 0 : 0.5;
                    const bool flip = p["flipX"] == "true";
                    if (img == "main_side_window" || img == "main_side_thunder") {
                        ax = flip ? 0 : -1;
                        ay = 2.0 / 3;
                    } else if (img == "main_chair") {
                        ax = 0;
                        // Offsets 2 and 3 both lift the chair by 0.6 of its height; 3 also moves
                        // it right by half its width.
                        ay = p["offset"] == "2" ? -0.6 : p["offset"] == "3" ? -0.6 : 0;
                        ax = p["offset"] == "3" ? -0.5 : 0;
                    } else if (img == "main_art" && p["offset"] == "2") {
                        ax = -0.5;
                        ay = -1;
                    } else if (img == "main_mirror_1" || img == "main_mirror_2") {
                        ax = -0.3;
                        ay = -0.1;
                    } else if (img == "main_blood_1") {
                        ax = 0;
                        ay = 1.0 / 3;
                    } else if (img == "main_blood_2") {
                        ax = -1.0 / 3;
                        ay = 0;
                    }
                    place(cr, pic, x, y, ax, ay, flip);
                } else if (name == "room") {
                    const std::string img = p.count("img") ? p["img"] : "";
                    if (img == "main_door_1" || img == "main_door_2") {
                        // Doors and darkness stand on the cell's lower edge, hence r + 1: in row 2
                        // that is y = 192.
                        place(cr, frames.get(img + ".png"), c * kTile, (r + 1) * kTile, 0, 0,
                              false);
                    } else if (img.empty()) {
                        // A room tile without an image is darkness. One with an image other than
                        // the two doors draws nothing.
                        place(cr, frames.get("main_dark.png"), c * kTile, (r + 1) * kTile, 0, 0,
                              false);
                    }
                }
            }
        }
    }
    // The player at the start object's centre.
    double px = 0, py = h * kTile;
    for (pugi::xml_node g : map.children("objectgroup")) {
        if (std::string(g.attribute("name").value()) != "player") {
            continue;
        }
        for (pugi::xml_node o : g.children("object")) {
            if (std::string(o.attribute("name").value()) == "start") {
                // Without a start object the player stays at the map's lower-left corner, as set
                // above.
                px = o.attribute("x").as_double() + o.attribute("width").as_double() / 2;
                py = o.attribute("y").as_double() + o.attribute("height").as_double() / 2;
            }
        }
    }
    place(cr, frames.get("main_player_5.png"), px, py, 0.5, 0.5, false);
    cairo_surface_flush(out.get());
    const std::string stem = mapPath.stem().string();
    content::writePng(out.get(), (outDir / (stem + ".png")).string());
    // Under the darkness: the mask centred on the player, black beyond it.
    cairo_surface_t* mask = frames.get("main_mask.png");
    // Without a mask frame only the first picture is written.
    if (mask) {
        const double mw = content::surfaceWidth(mask), mh = content::surfaceHeight(mask);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 0, 0, w * kTile, h * kTile);
        cairo_rectangle(cr, px - mw / 2, py - mh / 2, mw, mh);
        // Under the even-odd rule the area inside both rectangles stays unfilled. Black therefore
        // covers the map except for the mask's box, which the mask itself fills next.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_source_surface(cr, mask, px - mw / 2, py - mh / 2);
        cairo_paint(cr);
        content::writePng(out.get(), (outDir / (stem + "_dark.png")).string());
    }
    cairo_destroy(cr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Cairo keeps font caches for the process; hand them back so leak checks see only ours.
    struct ReleaseCairoCaches {
        // Frames is declared after this object, so its surfaces are released before cairo's static
        // data is reset.
        ~ReleaseCairoCaches() { cairo_debug_reset_static_data(); }
    } releaseCaches;
    if (argc < 4) {
        std::fprintf(stderr, "usage: stage_preview <resource-root> <out-dir> <map.tmx>...\n");
        return 2;
    }
    const fs::path root = argv[1];
    Frames frames;
    // The atlases are loaded once and shared by every map.
    for (int i = 1; i <= 5; ++i) {
        loadAtlas(root / "images" / ("main_gameimage_" + std::to_string(i) + ".plist"), frames);
    }
    fs::create_directories(argv[2]);
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        // A map that fails does not stop the rest, but the exit code keeps the failure.
        status |= preview(root / "data" / argv[i], frames, argv[2]);
    }
    return status;
}
