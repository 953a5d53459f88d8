/*
 * Loads a sample map from fixtures and small maps built as text, and checks the structures the
 * loader fills. Positions and sizes of the map and its objects are converted from pixels to points
 * by the content scale, which halves them by default, and the y axis is turned to point up, while
 * tilesets keep pixels. The later tests join header, kTileset and further elements into a map and
 * look at the result or at the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ResourceTestSupport.h"
#include "engine/resources/TmxLoader.h"

using namespace eng;

namespace {
// Installs the fixtures before loading, because the map name is looked up in the temporary root. A
// failed load in SetUp is fatal, so googletest skips the test body and map() is not read from a
// failed result.
class TmxSample : public ::testing::Test {
  protected:
    void SetUp() override {
        root.installFixtures();
        result = loadTmxFile("maps/sample.tmx");
        ASSERT_TRUE(result.ok) << result.error;
    }
    const TmxMap& map() const { return result.map; }

    test::TempResourceRoot root;
    TmxLoadResult result;
};
}  // namespace

TEST_F(TmxSample, HeaderIsInPointsAndTilesetsStayInPixels) {
    EXPECT_EQ(map().width, 4);
    EXPECT_EQ(map().height, 3);
    // The file's tiles are 64 px; at the default scale of 2 that is 32 points. The tilesets below
    // keep 64, as their rectangles cut pixels out of a picture.
    EXPECT_EQ(map().tileSize, Size(32, 32));
    EXPECT_EQ(map().source, root.full("data/maps/sample.tmx"));
    ASSERT_EQ(map().tilesets.size(), 2u);
    const TmxTileset& floor = map().tilesets[0];
    EXPECT_EQ(floor.name, "floor");
    EXPECT_EQ(floor.tileWidth, 64);
    // The external tileset's picture is found beside the .tsx, in its subfolder.
    EXPECT_EQ(floor.source, root.full("data/maps/tilesets/floor.tsx"));
    EXPECT_EQ(floor.image, root.full("data/maps/tilesets/floor.png"));
    EXPECT_EQ(floor.tileOffset, Vec2(0, 4));
    const TmxTileset& walls = map().tilesets[1];
    EXPECT_EQ(walls.firstGid, 5u);
    EXPECT_EQ(walls.image, root.full("images/walls.png"));
    // Local id 3 is column 1, row 1 in a tileset of two columns, so each axis starts at 1 + 1 *
    // (64 + 2) = 67.
    EXPECT_EQ(walls.rectForLocalId(3), Rect(67, 67, 64, 64));  // margin 1, spacing 2
    EXPECT_EQ(floor.rectForLocalId(3), Rect(64, 64, 64, 64));
}

TEST_F(TmxSample, TilePropertiesAreTypedAndFoundByGid) {
    // The tilesets begin at gids 1 and 5, so gid 4 is still in the first, as local id 3, and gid 5
    // is local id 0 of the second.
    EXPECT_EQ(map().getTilesetForGid(4)->name, "floor");
    EXPECT_EQ(map().getTilesetForGid(5)->name, "walls");
    EXPECT_EQ(map().getTilesetForGid(0), nullptr);
    // Tiles listed out of order in the file are still found.
    const TmxPropertyTable* special = map().getPropertiesForGid(4);
    ASSERT_NE(special, nullptr);
    // String values keep their spelling, so code that compares "move" meets both "True" here and
    // "true" on gid 2.
    EXPECT_EQ(special->at("move").asString(), "True");
    EXPECT_EQ(special->at("solid").getType(), Value::Type::Bool);
    EXPECT_TRUE(special->at("solid").asBool());
    EXPECT_FLOAT_EQ(special->at("weight").asFloat(), 1.5f);
    EXPECT_EQ(special->at("offset").getType(), Value::Type::Int);
    EXPECT_EQ(special->at("offset").asInt(), 3);
    EXPECT_EQ(special->at("tint").asString(), "#ff112233");
    EXPECT_EQ(special->at("door").asInt(), 12);
    EXPECT_EQ(special->at("extra").asValueMap().at("depth").asInt(), 2);
    EXPECT_EQ(map().getTilesetForGid(4)->getTile(3)->className, "special");
    EXPECT_EQ(map().getPropertiesForGid(2)->at("move").asString(), "true");
    // A tile without properties gives null and not an empty table, so callers must test the
    // pointer.
    EXPECT_EQ(map().getPropertiesForGid(1), nullptr);  // no properties
    EXPECT_EQ(map().getPropertiesForGid(5)->at("img").asString(), "main_plant");
    const TmxTile* animated = map().tilesets[0].getTile(1);
    ASSERT_EQ(animated->animation.size(), 2u);
    EXPECT_EQ(animated->animation[1].tileId, 2u);
    EXPECT_EQ(animated->animation[1].durationMs, 150);
}

TEST_F(TmxSample, MapAndLayerPropertiesAndLayerOrderAcrossGroups) {
    EXPECT_EQ(map().properties.at("title").asString(), "sample");
    EXPECT_EQ(map().properties.at("level").asInt(), 7);
    EXPECT_EQ(map().properties.at("note").asString(), "first line\nsecond line");

    ASSERT_EQ(map().order.size(), 5u);
    using Kind = TmxMap::LayerRef::Kind;
    const std::pair<Kind, std::string> expected[] = {{Kind::Tiles, "floor"},
                                                     {Kind::Tiles, "terrain"},
                                                     {Kind::Objects, "player"},
                                                     {Kind::Objects, "enemy"},
                                                     {Kind::Objects, "templated"}};
    for (std::size_t i = 0; i < map().order.size(); ++i) {
        // The index counts within layers or within objectGroups depending on kind, so kind has to
        // be looked at first. Only order keeps the sequence across both lists.
        const auto& ref = map().order[i];
        EXPECT_EQ(ref.kind, expected[i].first);
        const std::string& name = ref.kind == Kind::Tiles ? map().layers[ref.index].name
                                                          : map().objectGroups[ref.index].name;
        EXPECT_EQ(name, expected[i].second);
    }

    const TmxLayer* floor = map().getLayer("floor");
    EXPECT_EQ(floor->properties.at("kind").asString(), "ground");
    EXPECT_TRUE(floor->visible);
    EXPECT_EQ(floor->cellAt(1, 0), (TmxCell{2, kTmxFlipHorizontal}));
    EXPECT_EQ(floor->cellAt(2, 1),
              (TmxCell{6, kTmxFlipHorizontal | kTmxFlipVertical | kTmxFlipDiagonal}));

    // Inside the group: visibility and opacity combine, offsets add, own properties win.
    const TmxLayer* terrain = map().getLayer("terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_FALSE(terrain->visible);
    EXPECT_FLOAT_EQ(terrain->opacity, 0.25f);
    EXPECT_EQ(terrain->offset, Vec2(3, -4));
    EXPECT_EQ(terrain->properties.at("kind").asString(), "props");
    EXPECT_EQ(terrain->properties.at("zone").asString(), "a");
    EXPECT_EQ(terrain->cellAt(0, 0).gid, 5u);
    EXPECT_EQ(terrain->cellAt(3, 2).gid, 8u);
}

TEST_F(TmxSample, ObjectsAreInMapSpaceWithTheLowerLeftCorner) {
    const TmxObjectGroup* enemy = map().getObjectGroup("enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->properties.at("num").asInt(), 2);
    EXPECT_EQ(enemy->properties.at("follow").asString(), "true");
    EXPECT_FLOAT_EQ(enemy->properties.at("veloc").asFloat(), 42.5f);
    EXPECT_EQ(enemy->properties.at("hide").asString(), "false");
    ASSERT_EQ(enemy->objects.size(), 5u);

    // Map height 3 x 64 px = 96 points. 64,32 128x64 px -> 32,16 64x32 points, y flipped.
    const TmxObject* sensor = enemy->getObject("sensor");
    EXPECT_EQ(sensor->className, "area");
    EXPECT_EQ(sensor->shape, TmxObjectShape::Rectangle);
    // The top edge is at 16 points and the height is 32, so the lower edge is at 96 - 16 - 32 =
    // 48.
    EXPECT_EQ(sensor->rect, Rect(32, 48, 64, 32));
    EXPECT_EQ(sensor->properties.at("custom").asString(), "lock_door");

    const TmxObject* point = enemy->getObject("1");
    EXPECT_EQ(point->shape, TmxObjectShape::Point);
    EXPECT_EQ(point->rect, Rect(48, 48, 0, 0));

    // Tile objects sit on their bottom-left corner; the size comes from the tile.
    const TmxObject* lamp = enemy->getObject("lamp");
    EXPECT_EQ(lamp->shape, TmxObjectShape::Tile);
    EXPECT_EQ(lamp->tile, (TmxCell{5, kTmxFlipHorizontal}));
    EXPECT_EQ(lamp->rect, Rect(0, 0, 32, 32));

    const TmxObject* zone = enemy->getObject("zone");
    EXPECT_EQ(zone->className, "region");  // the Tiled 1.9 attribute
    EXPECT_EQ(zone->shape, TmxObjectShape::Ellipse);
    EXPECT_EQ(zone->rect, Rect(0, 64, 32, 32));

    const TmxObject* wall = enemy->getObject("wall");
    EXPECT_EQ(wall->shape, TmxObjectShape::Polygon);
    // A polygon keeps its start as origin and its points relative to it. For the points only the
    // direction of y is turned, so (32, -16) lies 16 points below the origin.
    EXPECT_EQ(wall->rect.origin, Vec2(16, 80));
    ASSERT_EQ(wall->points.size(), 3u);
    EXPECT_EQ(wall->points[2], Vec2(32, -16));

    const ValueMap asMap = tmxObjectToValueMap(*sensor);
    EXPECT_EQ(asMap.at("name").asString(), "sensor");
    EXPECT_EQ(asMap.at("type").asString(), "area");
    EXPECT_FLOAT_EQ(asMap.at("y").asFloat(), 48.0f);
    EXPECT_FLOAT_EQ(asMap.at("height").asFloat(), 32.0f);
    EXPECT_EQ(asMap.at("custom").asString(), "lock_door");
    // The gid comes without the flip flags, although lamp is flipped horizontally.
    EXPECT_EQ(tmxObjectToValueMap(*lamp).at("gid").asInt(), 5);

    // Group offsets (4,6 px) move the objects inside the group.
    const TmxObject* start = map().getObjectGroup("player")->getObject("start");
    // The offset is 2,3 points, so an object at 48,80 from the top left moves to 50,83, and 83 is
    // then taken from the map height of 96.
    EXPECT_EQ(start->rect, Rect(50, 96 - 83, 0, 0));
}

TEST_F(TmxSample, TemplatedObjectsTakeWhatTheInstanceDoesNotSet) {
    const TmxObjectGroup* group = map().getObjectGroup("templated");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->objects.size(), 2u);
    // Gid 4 in the template is local id 4 - 3 = 1 of its tileset, which this map numbers 1 + 1 =
    // 2; the flip flag is carried over apart from that sum.
    const TmxObject& plain = group->objects[0];
    EXPECT_EQ(plain.name, "lamp_t");
    EXPECT_EQ(plain.className, "light");
    // The template counts gids from 3 in its tileset; the map counts that tileset from 1.
    EXPECT_EQ(plain.tile, (TmxCell{2, kTmxFlipVertical}));
    EXPECT_EQ(plain.rect, Rect(32, 32, 32, 32));
    EXPECT_EQ(plain.properties.at("b").asString(), "2");
    const TmxObject& big = group->objects[1];
    EXPECT_EQ(big.name, "big");
    EXPECT_EQ(big.rect, Rect(0, 64, 64, 32));
    // Properties merge one by one: b is 3 here in place of the template's 2, while a is still
    // present.
    EXPECT_EQ(big.properties.at("a").asString(), "1");
    EXPECT_EQ(big.properties.at("b").asString(), "3");
}

TEST_F(TmxSample, AMissingLayerIsReportedByName) {
    std::string error;
    // Besides returning null, requireLayer fills an error that names both the layer and the map.
    EXPECT_EQ(map().requireLayer("thunder", error), nullptr);
    EXPECT_NE(error.find("\"thunder\""), std::string::npos) << error;
    EXPECT_NE(error.find("sample.tmx"), std::string::npos) << error;
    // Each lookup searches its own kind: floor is a tile layer and enemy an object group, so the
    // swapped lookups find nothing.
    EXPECT_EQ(map().getObjectGroup("floor"), nullptr);
    EXPECT_EQ(map().getLayer("enemy"), nullptr);
}

TEST_F(TmxSample, TheContentScaleIsAParameter) {
    TmxLoadResult one = loadTmxFile("maps/sample.tmx", 1.0f);
    ASSERT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.map.tileSize, Size(64, 64));
    // At scale 1 points equal pixels: the map is 3 * 64 = 192 high, so the lower edge is at 192 -
    // 32 - 64 = 96.
    EXPECT_EQ(one.map.getObjectGroup("enemy")->getObject("sensor")->rect, Rect(64, 96, 128, 64));
}

namespace {
// Leaves the map element open, so callers append the content and the closing tag.
std::string header(const std::string& attributes) {
    return "<?xml version=\"1.0\"?><map version=\"1.10\" " + attributes + ">";
}
// The picture name is relative to the folder of the map's path, so tests pass a path in data and
// write data/tiles.png first.
const char* kTileset =
    "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" columns=\"2\">"
    "<image source=\"tiles.png\" width=\"128\" height=\"128\"/></tileset>";
// One cell, so a matching layer holds exactly one gid. As a plain pointer it has to be turned into
// a std::string before other text can be added to it.
const char* kOrtho =
    "orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"64\" tileheight=\"64\"";
}  // namespace

TEST(TmxTilesetGeometry, LargeTileSizesAndMarginsDoNotOverflow) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    TmxLoadResult r = loadTmxFromMemory(
        header(kOrtho) +
            "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"2147483647\" "
            "tileheight=\"2147483647\" margin=\"2000000000\" spacing=\"1\">"
            "<image source=\"tiles.png\" width=\"128\" height=\"128\"/></tileset></map>",
        root.full("data/big.tmx"));
    ASSERT_TRUE(r.ok) << r.error;
    const TmxTileset& ts = r.map.tilesets.at(0);
    // No columns attribute is given, and the tile is far wider than the picture. The count still
    // has to be 1, since 0 columns would leave no way to split a local id into column and row.
    EXPECT_EQ(ts.columns, 1);
    // With one column, id 1 is column 0, row 1: x is the margin alone and y adds one step of
    // 2147483647 + 1. Neither that step nor the sum fits in a signed 32-bit int.
    const Rect second = ts.rectForLocalId(1);
    EXPECT_FLOAT_EQ(second.origin.x, 2e9f);
    EXPECT_FLOAT_EQ(second.origin.y, 2e9f + 2147483648.0f);
}

TEST(TmxRefusals, MapsTheReaderCannotRepresentFailWithFileAndReason) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    // This picture exists, so the absolute path further down is refused for its form and not for a
    // missing file.
    root.writePicture("outside.png", 4, 4);
    root.write("data/sets/bad.tsx", "<tileset name=\"b\" tilewidth=\"64\"");
    const std::string layer =
        "<layer name=\"floor\" width=\"1\" height=\"1\"><data "
        "encoding=\"csv\">1</data></layer>";
    // The reason is a piece of the message the map must produce. The huge map asks for 10000000000
    // cells, more than 32 bits can count. With a spacing of -64 the step between 64 px tiles is 0,
    // so no column count can be derived by division.
    const struct {
        const char* name;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"not XML", "<map", "XML error"},
        {"not a map", "<?xml version=\"1.0\"?><tileset/>", "no <map>"},
        {"isometric",
         header("orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"64\" "
                "tileheight=\"32\"") +
             "</map>",
         "isometric"},
        {"infinite", header(std::string(kOrtho) + " infinite=\"1\"") + "</map>", "infinite"},
        {"no size",
         header("orientation=\"orthogonal\" width=\"0\" height=\"1\" tilewidth=\"64\" "
                "tileheight=\"64\"") +
             "</map>",
         "positive"},
        {"bad number",
         header("orientation=\"orthogonal\" width=\"a\" height=\"1\" tilewidth=\"64\" "
                "tileheight=\"64\"") +
             "</map>",
         "bad width"},
        {"huge",
         header("orientation=\"orthogonal\" width=\"100000\" height=\"100000\" "
                "tilewidth=\"64\" tileheight=\"64\"") +
             "</map>",
         "too large"},
        {"layer without data", header(kOrtho) + kTileset + "<layer name=\"floor\"/></map>",
         "no data"},
        {"layer of another size",
         header(kOrtho) + kTileset +
             "<layer name=\"floor\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,1</data>"
             "</layer></map>",
         "not the size"},
        {"bad typed property",
         header(kOrtho) + "<properties><property name=\"n\" type=\"int\" value=\"x\"/>"
                          "</properties></map>",
         "property \"n\""},
        {"missing tileset file",
         header(kOrtho) + "<tileset firstgid=\"1\" source=\"sets/none.tsx\"/></map>", "not found"},
        {"malformed tileset file",
         header(kOrtho) + "<tileset firstgid=\"1\" source=\"sets/bad.tsx\"/></map>", "bad.tsx"},
        {"tileset escaping the root",
         header(kOrtho) + "<tileset firstgid=\"1\" source=\"../../../etc/x.tsx\"/></map>",
         "refused"},
        {"picture escaping the root",
         header(kOrtho) +
             "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\">"
             "<image source=\"../../outside.png\" width=\"4\" height=\"4\"/></tileset></map>",
         "refused"},
        {"missing template",
         header(kOrtho) + "<objectgroup name=\"g\"><object template=\"none.tx\"/></objectgroup>"
                          "</map>",
         "template \"none.tx\" not found"},
        {"template escaping the root",
         header(kOrtho) +
             "<objectgroup name=\"g\"><object template=\"../../t.tx\"/></objectgroup></map>",
         "refused"},
        // Without a columns attribute the column count is derived from the spacing.
        {"negative spacing",
         header(kOrtho) +
             "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" "
             "spacing=\"-64\"><image source=\"tiles.png\" width=\"128\" height=\"128\"/>"
             "</tileset></map>",
         "spacing"},
        {"negative margin",
         header(kOrtho) + "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" "
                          "margin=\"-2000000000\"><image source=\"tiles.png\" width=\"128\" "
                          "height=\"128\"/></tileset></map>",
         "margin"},
        {"absolute picture",
         header(kOrtho) +
             "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\">"
             "<image source=\"" +
             root.full("outside.png") + "\"/></tileset></map>",
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // No such file is written: the path names the map in errors and gives the folder for
        // relative paths.
        TmxLoadResult r = loadTmxFromMemory(c.xml, root.full("data/bad.tmx"));
        EXPECT_FALSE(r.ok);
        // Calling rfind with position 0 tests for a prefix, so the message has to start with the
        // map's path even when the fault is in a tileset or template.
        EXPECT_EQ(r.error.rfind(root.full("data/bad.tmx"), 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    // Sanity: the same skeleton with valid parts loads.
    TmxLoadResult good =
        loadTmxFromMemory(header(kOrtho) + kTileset + layer + "</map>", root.full("data/bad.tmx"));
    EXPECT_TRUE(good.ok) << good.error;
    TmxLoadResult missing = loadTmxFile("maps/none.tmx");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("maps/none.tmx"), std::string::npos);
}

// Whole numbers are read by hand and everything else by the C library: both must give what
// the C library alone gives, and refuse the same texts.
TEST(TmxNumbers, WholeNumbersReadByHandMatchTheLibrary) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    // The long texts have 15 and 16 digits, and a double still holds both exactly, as they are
    // below 2 to the power of 53. An exponent, a fraction, a plus sign and a space on either side
    // are accepted too.
    const char* const texts[] = {
        "0",   "-0",  "007", "-12", "123456789012345", "1234567890123456", "1e3",
        " 16", "2.5", "+4",  "16 "};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string t = text;
        TmxLoadResult r =
            loadTmxFromMemory(header(kOrtho) + kTileset +
                                  "<objectgroup name=\"g\"><object id=\"1\" name=\"o\" x=\"" + t +
                                  "\" y=\"0\">"
                                  "<properties><property name=\"f\" type=\"float\" value=\"" +
                                  t +
                                  "\"/>"
                                  "</properties></object></objectgroup></map>",
                              root.full("data/numbers.tmx"));
        ASSERT_TRUE(r.ok) << r.error;
        const TmxObject& object = r.map.objectGroups.at(0).objects.at(0);
        const double expected = std::strtod(text, nullptr);
        // The object's x is narrowed to float and halved by the content scale, while the property
        // is kept as an unscaled double.
        EXPECT_EQ(object.rect.origin.x, static_cast<float>(expected) / 2.0f);
        const Value& f = object.properties.at("f");
        EXPECT_EQ(f.asDouble(), expected);
        // 0 and -0 compare equal, so the sign of "-0" needs its own check.
        EXPECT_EQ(std::signbit(f.asDouble()), std::signbit(expected));
    }
    // On its own strtod would read 12 from "12a" and stop; the reader has to refuse what follows
    // the number, though a trailing space passes above.
    for (const char* text : {"", "-", "12a", "1-"}) {
        SCOPED_TRACE(text);
        TmxLoadResult r = loadTmxFromMemory(header(kOrtho) + kTileset +
                                                "<objectgroup name=\"g\"><object id=\"1\" x=\"" +
                                                text + "\"/></objectgroup></map>",
                                            root.full("data/numbers.tmx"));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("bad x"), std::string::npos) << r.error;
    }
}
