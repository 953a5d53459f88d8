/*
 * Holds the table of map tiles and writes it out twice, as a picture sheet and as the Tiled file
 * that describes it. writeTileset registers all the game's pictures, paints each tile into the
 * cell given by its id, saves the PNG, then lists the properties in the .tsx. Both passes read the
 * same table, so picture and properties agree through the id. Ids must run from 0 without gaps,
 * because the sheet's size comes from the number of entries and the cell from the id.
 */
#include "Tileset.h"

#include <algorithm>
#include <fstream>

#include "DrawKit.h"
#include "Registry.h"
#include "Render.h"

namespace art {

namespace {

// Adds the picture name to the properties and builds the label from the rest, in the map's key
// order. Tile 18 becomes "main_locker_1 left=key right=none". An "img" passed in extra would be
// overwritten.
TileDef prop(int id, const std::string& img, std::map<std::string, std::string> extra = {}) {
    extra["img"] = img;
    std::string label = img;
    for (const auto& [k, v] : extra) {
        if (k != "img") {
            label += " " + k + "=" + v;
        }
    }
    return {id, TileKind::Prop, label, extra};
}

// Maps made in Tiled refer to tiles by id, so new tiles belong at the end; renumbering would
// change what existing maps show. Ids 0 to 5 also choose the drawing variant in drawTile.
std::vector<TileDef> makeDefs() {
    std::vector<TileDef> d;
    d.push_back({0, TileKind::Floor, "floor", {{"move", "true"}}});
    d.push_back({1, TileKind::Floor, "floor cracked", {{"move", "true"}}});
    d.push_back({2, TileKind::Floor, "floor stained", {{"move", "true"}}});
    d.push_back({3, TileKind::Wall, "wall top", {{"move", "false"}}});
    d.push_back({4, TileKind::Wall, "wall face", {{"move", "false"}}});
    d.push_back({5, TileKind::Wall, "void", {{"move", "false"}}});
    d.push_back(prop(6, "main_bed"));
    d.push_back(prop(7, "main_chair"));
    d.push_back(prop(8, "main_chair", {{"offset", "2"}}));
    d.push_back(prop(9, "main_operating_1"));
    d.push_back(prop(10, "main_operating_2"));
    d.push_back(prop(11, "main_operating_3"));
    d.push_back(prop(12, "main_plant"));
    d.push_back(prop(13, "main_plant", {{"ghost", "true"}}));
    d.push_back(prop(14, "main_goal"));
    d.push_back(prop(15, "main_trap"));
    d.push_back(prop(16, "main_item"));
    d.push_back(prop(17, "main_key"));
    d.push_back(prop(18, "main_locker_1", {{"left", "key"}, {"right", "none"}}));
    d.push_back(prop(19, "main_locker_1", {{"left", "none"}, {"right", "key"}}));
    d.push_back(prop(20, "main_locker_1", {{"left", "mob"}, {"right", "none"}}));
    d.push_back(prop(21, "main_locker_1", {{"left", "empty"}, {"right", "empty"}}));
    d.push_back(prop(22, "main_locker_1", {{"left", "enemy_1"}, {"right", "empty"}}));
    d.push_back(prop(23, "main_mirror_1"));
    d.push_back(prop(24, "main_mouth_1"));
    d.push_back(prop(25, "main_hand_1"));
    d.push_back(prop(26, "main_blood_1"));
    d.push_back(prop(27, "main_blood_2"));
    d.push_back(prop(28, "main_side_window"));
    d.push_back(prop(29, "main_side_window", {{"flipX", "true"}}));
    d.push_back(prop(30, "main_side_thunder"));
    d.push_back(prop(31, "main_side_thunder", {{"flipX", "true"}}));
    d.push_back(prop(32, "main_art"));
    d.push_back(prop(33, "main_art", {{"offset", "2"}}));
    d.push_back(prop(34, "main_stretcher"));
    d.push_back(prop(35, "main_ghost_face"));
    d.push_back(prop(36, "main_switch_hint_1"));
    d.push_back(prop(37, "main_switch_hint_2"));
    d.push_back({38, TileKind::RoomDoor, "room door, starts closed", {{"img", "main_door_1"}}});
    d.push_back({39, TileKind::RoomDoor, "room door, starts open", {{"img", "main_door_2"}}});
    // This tile and the thunder tile have no properties, so drawTile must not look up "img" for
    // them.
    d.push_back({40, TileKind::RoomDark, "room darkness", {}});
    d.push_back({41, TileKind::Thunder, "thunder flash", {}});
    d.push_back(prop(42, "main_chair", {{"offset", "3"}}));
    d.push_back(prop(43, "main_chair", {{"flipX", "true"}}));
    // Lockers standing in the right half of their cell, and a pair that both hide something.
    d.push_back(prop(44, "main_locker_1", {{"left", "none"}, {"right", "mob"}}));
    d.push_back(prop(45, "main_locker_1", {{"left", "mob"}, {"right", "mob"}}));
    return d;
}

void drawFloor(cairo_t* cr, int variant) {
    // A seed fixed per variant gives the same specks each time the sheet is written.
    Rng rng(static_cast<std::uint32_t>(100 + variant));
    cairo_rectangle(cr, 0, 0, 32, 32);
    fillColor(cr, pal::kFloor);
    // Four linoleum squares with dark seams.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // A checkerboard: squares (0,0) and (1,1) get weight 0.1, the other two 0.35.
            const auto c = mix(pal::kFloor, pal::kFloorDark, (i + j) % 2 ? 0.35 : 0.1);
            cairo_rectangle(cr, i * 16 + 0.5, j * 16 + 0.5, 15, 15);
            fillColor(cr, c);
        }
    }
    grime(cr, rng, 0, 0, 32, 32, 40, 0x05070a, 0.6);
    if (variant == 1) {
        cairo_move_to(cr, 4, 28);
        cairo_line_to(cr, 12, 20);
        cairo_line_to(cr, 15, 22);
        cairo_line_to(cr, 26, 9);
        strokeColor(cr, pal::kFloorDark, 0.8);
    }
    if (variant == 2) {
        bloodSplat(cr, rng, 18, 17, 6, false, 0.8);
    }
}

// The variant is the tile id less 3: 0 is the top, 1 the face, 2 the void.
void drawWall(cairo_t* cr, int variant) {
    Rng rng(static_cast<std::uint32_t>(200 + variant));
    // Returns early so that the void stays one flat colour, without gradient or grime.
    if (variant == 2) {
        cairo_rectangle(cr, 0, 0, 32, 32);
        fillColor(cr, 0x050608);
        return;
    }
    if (variant == 0) {
        verticalGradient(cr, 0, 0, 32, 32, pal::kWallDark, pal::kWall);
        for (int i = 0; i < 4; ++i) {
            // Lines at 0.5, 8.5, 16.5 and 24.5 keep their spacing of 8 across the border when
            // tiles are stacked.
            cairo_move_to(cr, 0, i * 8 + 0.5);
            cairo_line_to(cr, 32, i * 8 + 0.5);
            strokeColor(cr, pal::kWallDark, 0.5, 0.8);
        }
    } else {
        // The face of a wall: tiles above, a rusted skirting board at the floor.
        verticalGradient(cr, 0, 0, 32, 26, pal::kWallLight, pal::kWall);
        for (int i = 0; i < 4; ++i) {
            // Two rows of four tiles, 0.5 to 12.5 and 13 to 25, end just above the skirting at 26.
            cairo_rectangle(cr, i * 8 + 0.5, 0.5, 7, 12);
            strokeColor(cr, pal::kWallDark, 0.4, 0.7);
            cairo_rectangle(cr, i * 8 + 0.5, 13, 7, 12);
            strokeColor(cr, pal::kWallDark, 0.4, 0.7);
        }
        cairo_rectangle(cr, 0, 26, 32, 6);
        fillColor(cr, pal::kRustDark);
        rust(cr, rng, 0, 26, 32, 6, 10);
    }
    grime(cr, rng, 0, 0, 32, 32, 30, 0x1a2018, 0.5);
}

void markCorner(cairo_t* cr, std::uint32_t color) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 9, 0);
    cairo_line_to(cr, 0, 9);
    cairo_close_path(cr);
    fillColor(cr, color, 0.9);
}

// Props show their own picture shrunk into the tile, so maps read in the editor.
void drawPropIcon(cairo_t* cr, const Registry& reg, const std::string& frameName) {
    // Searches the frames of all atlases by name alone, and the first match wins. If none matches,
    // nothing is drawn and no error is raised, so the tile keeps just its plate and corner mark.
    for (const FrameSpec& f : reg.frames()) {
        if (f.name != frameName) {
            continue;
        }
        auto s = renderFrame(f);
        // Fits the picture into 30 x 30 units with its proportions kept. A 60 x 40 frame gets
        // scale 0.5, becomes 30 x 20 and starts at (1, 6).
        const double scale = std::min(30.0 / f.w, 30.0 / f.h);
        cairo_save(cr);
        cairo_translate(cr, 16 - f.w * scale / 2, 16 - f.h * scale / 2);
        // The rendered surface has two pixels per point, so the scale is divided by that factor;
        // otherwise the icon would come out twice as large.
        cairo_scale(cr, scale / kContentScale, scale / kContentScale);
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
}

// Prefix-matched names and the locker frame have no frame of their own name.
std::string iconFrameFor(const std::string& img) {
    if (img == "main_goal") {
        return "main_goal_1a.png";
    }
    if (img == "main_trap") {
        return "main_trap_goal_1a.png";
    }
    // For example, "main_key" gives "main_key_1.png", while a plain name such as "main_bed" falls
    // through to "main_bed.png".
    if (img == "main_item" || img == "main_key") {
        return img + "_1.png";
    }
    if (img == "main_locker_1") {
        return "main_locker_2.png";
    }
    return img + ".png";
}

// Draws in a 32 x 32 unit square at the origin and relies on the caller to place, clip and scale
// it.
void drawTile(cairo_t* cr, const Registry& reg, const TileDef& t) {
    switch (t.kind) {
        case TileKind::Floor:
            drawFloor(cr, t.id);
            break;
        case TileKind::Wall:
            // Floors are ids 0 to 2 and walls 3 to 5, so wall id 4 becomes variant 1.
            drawWall(cr, t.id - 3);
            break;
        case TileKind::Prop:
        case TileKind::RoomDoor:
            cairo_rectangle(cr, 0, 0, 32, 32);
            fillColor(cr, 0x20242c, 0.6);
            // The lookup throws if "img" is absent. prop() sets it for props, and the two door
            // entries carry it themselves.
            drawPropIcon(cr, reg, iconFrameFor(t.props.at("img")));
            markCorner(cr, t.kind == TileKind::Prop ? 0xc0a030 : 0x30a0c0);
            if (t.props.size() > 1) {
                // Variants carry a small tag so they can be told apart in the editor.
                std::string tag;
                for (const auto& [k, v] : t.props) {
                    if (k != "img") {
                        // Only the values are shown, in key order, so left=key and right=none read
                        // "key none".
                        tag += (tag.empty() ? "" : " ") + v;
                    }
                }
                label(cr, tag, 16, 28, 4.5, 0xffe070);
            }
            break;
        case TileKind::RoomDark:
            cairo_rectangle(cr, 0, 0, 32, 32);
            fillColor(cr, 0x000000, 0.85);
            label(cr, "dark", 16, 16, 7, 0x606060);
            break;
        case TileKind::Thunder:
            cairo_rectangle(cr, 0, 0, 32, 32);
            fillColor(cr, 0x9fc8ff, 0.35);
            cairo_move_to(cr, 18, 3);
            cairo_line_to(cr, 11, 17);
            cairo_line_to(cr, 17, 17);
            cairo_line_to(cr, 13, 29);
            cairo_line_to(cr, 22, 13);
            cairo_line_to(cr, 16, 13);
            cairo_close_path(cr);
            fillColor(cr, 0xe0f0ff);
            break;
    }
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<TileDef>& tileDefs() {
    static const std::vector<TileDef> defs = makeDefs();
    return defs;
}

// Returns false if the PNG can't be written, and the .tsx is then left untouched. The directory
// must already exist, since opening a file stream doesn't create it.
bool writeTileset(const std::string& dataDir) {
    Registry reg;
    addEverything(reg);
    const auto& defs = tileDefs();
    // Rounds up to whole rows: 46 tiles in 8 columns give 53 / 8 = 6 rows, a sheet of 512 x 384
    // pixels.
    const int rows = (static_cast<int>(defs.size()) + kTilesetColumns - 1) / kTilesetColumns;
    auto sheet = content::makeSurface(kTilesetColumns * kTilePx, rows * kTilePx);
    cairo_t* cr = cairo_create(sheet.get());
    for (const TileDef& t : defs) {
        cairo_save(cr);
        // Tile 45 lands in column 5, row 5, at pixel (320, 320).
        cairo_translate(cr, (t.id % kTilesetColumns) * kTilePx, (t.id / kTilesetColumns) * kTilePx);
        cairo_rectangle(cr, 0, 0, kTilePx, kTilePx);
        // Keeps a tile's strokes and text out of its neighbours. A clip can only shrink, so the
        // save and restore around each tile are needed to open it again for the next one.
        cairo_clip(cr);
        cairo_scale(cr, kContentScale, kContentScale);
        drawTile(cr, reg, t);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    if (!content::writePng(sheet.get(), dataDir + "/" + kTilesetImage)) {
        return false;
    }
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream tsx(dataDir + "/" + kTilesetFile, std::ios::binary);
    tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"midnight_ward\" tilewidth=\""
        << kTilePx << "\" tileheight=\"" << kTilePx << "\" tilecount=\"" << defs.size()
        << "\" columns=\"" << kTilesetColumns << "\">\n"
        << " <image source=\"" << kTilesetImage << "\" width=\"" << kTilesetColumns * kTilePx
        << "\" height=\"" << rows * kTilePx << "\"/>\n";
    for (const TileDef& t : defs) {
        // Labels and values go out unescaped, so the table's text must stay free of XML special
        // characters and of double hyphens.
        tsx << " <!-- " << t.label << " -->\n";
        if (t.props.empty()) {
            // Listed all the same, so tools can find the tile by its label.
            tsx << " <tile id=\"" << t.id << "\"/>\n";
            continue;
        }
        tsx << " <tile id=\"" << t.id << "\">\n  <properties>\n";
        for (const auto& [k, v] : t.props) {
            // Tiled takes a property without a type as a string, so "offset" alone is marked as a
            // number.
            tsx << "   <property name=\"" << k << "\"" << (k == "offset" ? " type=\"int\"" : "")
                << " value=\"" << v << "\"/>\n";
        }
        tsx << "  </properties>\n </tile>\n";
    }
    tsx << "</tileset>\n";
    // A failed open leaves the stream in its failed state through all the writes, so it comes back
    // as false here.
    return static_cast<bool>(tsx);
}

}  // namespace art
