// The stage design compiler: a design's grids, legend and groups become the map the world
// reads, and every mistake a map author can make is named with its line.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "WardMap.h"
#include "WardTmx.h"

namespace ward {
namespace {

namespace fs = std::filesystem;

// A tileset in the art build's shape: a label comment before each tile.
const char* kTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset name="t" tilewidth="64" tileheight="64" tilecount="9" columns="3">
 <!-- floor -->
 <tile id="0"><properties><property name="move" value="true"/></properties></tile>
 <!-- floor cracked -->
 <tile id="1"><properties><property name="move" value="true"/></properties></tile>
 <!-- floor stained -->
 <tile id="2"><properties><property name="move" value="true"/></properties></tile>
 <!-- wall top -->
 <tile id="3"><properties><property name="move" value="false"/></properties></tile>
 <!-- wall face -->
 <tile id="4"><properties><property name="move" value="false"/></properties></tile>
 <!-- void -->
 <tile id="5"><properties><property name="move" value="false"/></properties></tile>
 <!-- main_key -->
 <tile id="6"><properties><property name="img" value="main_key"/></properties></tile>
 <!-- main_side_window flipX=true -->
 <tile id="7"><properties><property name="flipX" value="true"/><property name="img" value="main_side_window"/></properties></tile>
 <!-- room darkness -->
 <tile id="8"/>
 <!-- room door, starts closed -->
 <tile id="9"><properties><property name="img" value="main_door_1"/></properties></tile>
 <!-- thunder flash -->
 <tile id="10"/>
</tileset>
)";

// Holds the tileset and the errors of the latest compile. The tests pass design text to compile()
// and read the resulting map back with pugixml, so they check what a map reader would see.
class WardMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path path =
            fs::temp_directory_path() / ("mw_ward_" + std::to_string(::getpid()) + ".tsx");
        std::ofstream(path) << kTileset;
        std::string error;
        auto t = Tileset::load(path.string(), error);
        // Removed before the assertion, which leaves SetUp on failure and would otherwise leave
        // the file behind.
        fs::remove(path);
        ASSERT_TRUE(t) << error;
        tiles_ = *t;
    }

    // Runs both steps, parsing and writing. Either can add to errors_ and either can end in
    // nullopt. The list is cleared first, so a case does not see the errors of the one before it.
    std::optional<std::string> compile(const std::string& text) {
        errors_.clear();
        auto design = parseDesign("test.ward", text, errors_);
        if (!design)
            return std::nullopt;
        return writeTmx(*design, tiles_, errors_);
    }

    std::string allErrors() const {
        std::string s;
        for (const Error& e : errors_) s += e.text() + "\n";
        return s;
    }

    // Reads a layer's comma-separated gids in row order, so a cell's index is row * width +
    // column. Commas and line breaks become spaces for the stream to split on. A layer that is not
    // there gives an empty vector, which the size assertion on the floor would catch.
    std::vector<int> layerCells(const pugi::xml_document& doc, const char* name) {
        std::vector<int> out;
        for (pugi::xml_node l : doc.child("map").children("layer")) {
            if (std::string(l.attribute("name").value()) != name)
                continue;
            std::string text = l.child("data").text().get();
            for (char& c : text)
                if (c == ',' || c == '\n')
                    c = ' ';
            std::istringstream in(text);
            for (int v; in >> v;) out.push_back(v);
        }
        return out;
    }

    Tileset tiles_;
    std::vector<Error> errors_;
};

TEST_F(WardMapTest, GridsBecomeFloorTerrainRoomAndThunderLayers) {
    const auto tmx = compile(R"(// a small room
seed 3
cells
  ####
  w.K#   // a window in the left wall
  #..#
  ####
end
room
  ....
  .xx.
  ..D.
  ....
end
thunder enable=true delay=12
  ....
  .*..
  ....
  ....
end
player 1 2
)");
    ASSERT_TRUE(tmx) << allErrors();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tmx->c_str()));
    const pugi::xml_node map = doc.child("map");
    EXPECT_EQ(map.attribute("width").as_int(), 4);
    EXPECT_EQ(map.attribute("height").as_int(), 4);

    // The map is 4 cells wide, so index 6 is row 1, column 2, where the design has its key.
    const std::vector<int> floor = layerCells(doc, "floor");
    ASSERT_EQ(floor.size(), 16u);
    // Walls with floor below show their face; the others their top. gids are ids + 1.
    EXPECT_EQ(floor[1], 5) << "wall above floor: face";
    // Below cell 0 stands the window, which counts as wall, so the cell shows the wall top: id 3,
    // gid 4. Cell 1 has floor below it and gets the face: id 4, gid 5.
    EXPECT_EQ(floor[0], 4) << "wall above wall: top";
    EXPECT_EQ(floor[4], 4) << "the window stands in a wall with a wall below it";
    // The three floor tiles have ids 0 to 2, hence gids 1 to 3. The test leaves open which variant
    // the seed picks.
    for (int i : {5, 9, 10})
        EXPECT_LE(floor[i], 3) << "floor variants only under walkable cells, cell " << i;

    const std::vector<int> terrain = layerCells(doc, "terrain");
    // The flipped window is tile 7 and the key is tile 6, each one higher as a gid. Gid 0 is the
    // TMX mark for an empty cell, as under the plain floor at index 5.
    EXPECT_EQ(terrain[4], 8) << "flipped window";
    EXPECT_EQ(terrain[6], 7) << "key";
    EXPECT_EQ(terrain[5], 0);

    const std::vector<int> room = layerCells(doc, "room");
    // The first x of the room grid, at row 1, column 1, becomes the darkness tile (id 8), and the
    // D at row 2, column 2 becomes the door (id 9).
    EXPECT_EQ(room[5], 9);
    EXPECT_EQ(room[10], 10);
    EXPECT_EQ(layerCells(doc, "thunder")[5], 11);

    // The design says delay=12 without a decimal point, yet the property must be typed as float.
    bool delayIsFloat = false;
    for (pugi::xml_node l : map.children("layer"))
        for (pugi::xml_node p : l.child("properties").children("property"))
            if (std::string(p.attribute("name").value()) == "delay")
                delayIsFloat = std::string(p.attribute("type").value()) == "float";
    EXPECT_TRUE(delayIsFloat);
}

TEST_F(WardMapTest, GroupsKeepTheirPropertiesPathOrderPointsAndRectangles) {
    const auto tmx = compile(R"(cells
  ######
  #....#
  #....#
  ######
end
group enemy type=3 hide=true veloc=40
  start 1 1
  path 1 1 / 4 1
  path 4 2
  sensor 2 1 2 2 custom=lock_2
end
)");
    ASSERT_TRUE(tmx) << allErrors();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(tmx->c_str()));
    const pugi::xml_node group = doc.child("map").child("objectgroup");
    EXPECT_STREQ(group.attribute("name").value(), "enemy");
    // Maps each property name to its type and value. A property without a type attribute gives an
    // empty string, which is what hide is expected to have.
    std::map<std::string, std::pair<std::string, std::string>> props;
    for (pugi::xml_node p : group.child("properties").children("property"))
        props[p.attribute("name").value()] = {p.attribute("type").value(),
                                              p.attribute("value").value()};
    EXPECT_EQ(props["type"], (std::pair<std::string, std::string>{"int", "3"}));
    // Both type=3 and veloc=40 are written as whole numbers, but the first becomes an int and the
    // second a float, so the look of the value does not decide the type.
    EXPECT_EQ(props["veloc"], (std::pair<std::string, std::string>{"float", "40"}));
    EXPECT_EQ(props["hide"], (std::pair<std::string, std::string>{"", "true"}));

    std::vector<std::string> names;
    for (pugi::xml_node o : group.children("object")) names.push_back(o.attribute("name").value());
    // Path points are named by a number that runs on across path lines: the first line gives 1 and
    // 2, and the second continues with 3.
    EXPECT_EQ(names, (std::vector<std::string>{"start", "1", "2", "3", "sensor"}));

    const pugi::xml_node third = group.find_child_by_attribute("object", "name", "3");
    EXPECT_TRUE(third.child("point")) << "path points are points";
    // Point 3 stands at column 4, row 2, and is placed at the middle of its cell: 4.5 * 64 = 288
    // across and 2.5 * 64 = 160 down.
    EXPECT_DOUBLE_EQ(third.attribute("x").as_double(), 4.5 * 64);
    EXPECT_DOUBLE_EQ(third.attribute("y").as_double(), 2.5 * 64);
    const pugi::xml_node sensor = group.find_child_by_attribute("object", "name", "sensor");
    // A rectangle starts at its cell's left edge, without the half cell that points get: column 2
    // gives 2 * 64 = 128, and a width of 2 cells gives 128 as well.
    EXPECT_DOUBLE_EQ(sensor.attribute("x").as_double(), 128);
    EXPECT_DOUBLE_EQ(sensor.attribute("width").as_double(), 128);
    EXPECT_STREQ(sensor.child("properties").child("property").attribute("value").value(), "lock_2");
}

// Each design holds one mistake, and the expected text need only occur somewhere in the collected
// errors, so some cases leave out the file and line.
TEST_F(WardMapTest, MistakesAreNamedWithTheirLine) {
    struct Case {
        const char* design;
        const char* expected;
    };
    const Case cases[] = {
        {"cells\n  ###\n  #?#\nend\n", "test.ward:3: unknown symbol '?' in row 1"},
        {"cells\n  ###\n  ##\nend\n", "row 1 is 2 wide, not 3"},
        {"cells\n  ###\nend\nroom\n  ...\n  ...\nend\n", "a \"room\" grid has 2 rows"},
        {"cells\n  ###\n", "\"cells\" has no \"end\""},
        {"walls\n", "test.ward:1: unknown statement \"walls\""},
        {"cells\n  #I#\nend\n", "symbol 'I' (main_item) is not in the tileset"},
        {"legend\n  K = main_key left=key\nend\ncells\n  #K#\nend\n",
         "symbol 'K' (main_key left=key) is not in the tileset"},
        {"legend\n  # = main_key\nend\ncells\n  #\nend\n", "test.ward:2: '#' cannot be redefined"},
        {"cells\n  ###\nend\ngroup enemy\n  start 1\nend\n",
         "test.ward:5: object \"start\" needs a column and a row"},
        {"cells\n  ###\nend\ngroup enemy\n  start 5 0\nend\n",
         "test.ward:5: object \"start\" lies off the map"},
        {"cells\n  ###\nend\ngroup enemy\n  path 1 0 / 2\nend\n", "each path point"},
        {"cells\n  ###\nend\ngroup enemy hide\nend\n", "expected key=value, found \"hide\""},
        {"cells\n  ...\nend\nroom\n  .Q.\nend\n", "not 'Q'"},
        {"", "no \"cells\" grid"},
    };
    for (const Case& c : cases) {
        // A mistake must stop the map from being written as well as being reported. Both checks
        // print the design, as the cases have no names of their own.
        EXPECT_FALSE(compile(c.design)) << c.design;
        EXPECT_NE(allErrors().find(c.expected), std::string::npos) << "design:\n"
                                                                   << c.design << "errors:\n"
                                                                   << allErrors();
    }
}

}  // namespace
}  // namespace ward
