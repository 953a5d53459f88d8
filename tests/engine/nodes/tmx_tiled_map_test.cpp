/*
 * Loads tile maps, draws them on a recording backend and compares the recorded quads with what the
 * cells should look like. A layer draws its cells from a batch it keeps between frames; fetching a
 * tile turns that cell into a sprite of its own, which must look the same while the batch leaves
 * the cell out. Smaller tests use the sample map from the fixtures, and the drawing tests generate
 * large filled maps to count visited cells and batch rebuilds. Changes show in the recorded draws
 * only after another frame, so checks on them follow `advanceFrames`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/TMXTiledMap.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/TmxLoader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/resources/ResourceTestSupport.h"

using namespace eng;

namespace {
struct Corner {
    float x, y, u, v;
    // Exact ordering is used for sorting only, while equality below allows a small error.
    // `quadCorners` rounds its values first, so that noise such as 31.99999 against 32 cannot
    // change the sorted order.
    bool operator<(const Corner& o) const {
        return std::tie(x, y, u, v) < std::tie(o.x, o.y, o.u, o.v);
    }
    bool operator==(const Corner& o) const {
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        return near(x, o.x) && near(y, o.y) && near(u, o.u) && near(v, o.v);
    }
};

// The four distinct corners (position and texture coordinate) of the quad at `index` in a
// draw, whatever order its triangles list them in.
std::vector<Corner> quadCorners(const RecordedDraw& draw, std::size_t index) {
    // A quad is six vertices in two triangles that share an edge, so two corners appear twice.
    // Dropping repeats leaves four, and sorting by x and then y gives lower-left, upper-left,
    // lower-right, upper-right for an upright cell, the order of the expected lists in the tests.
    std::vector<Corner> corners;
    for (std::size_t k = index * 6; k < index * 6 + 6; ++k) {
        const Vertex& v = draw.vertices.at(k);
        Corner c{std::round(v.position.x * 100) / 100, std::round(v.position.y * 100) / 100,
                 std::round(v.texCoord.x * 1000) / 1000, std::round(v.texCoord.y * 1000) / 1000};
        if (std::find(corners.begin(), corners.end(), c) == corners.end())
            corners.push_back(c);
    }
    std::sort(corners.begin(), corners.end());
    return corners;
}

class TmxNode : public ::testing::Test {
  protected:
    void SetUp() override {
        root.installFixtures();
        map = TMXTiledMap::create("maps/sample.tmx");
        // A failed assertion here ends the setup and keeps the test body from running, so tests
        // can use `map` without checking it.
        ASSERT_NE(map, nullptr) << TMXTiledMap::getLastLoadError();
        scene = Scene::create();
        scene->addChild(map);
        harness.runScene(scene);
    }
    // Draws of the last frame that use the floor tileset's picture.
    std::vector<const RecordedDraw*> floorDraws() {
        // The pointers refer to the backend's own list for the last frame, so use them before
        // advancing again.
        std::vector<const RecordedDraw*> out;
        for (const auto& d : harness.backend().getDraws()) {
            if (d.texture && d.texture->getKey() == root.full("data/maps/tilesets/floor.png"))
                out.push_back(&d);
        }
        return out;
    }
    // Every quad of those draws, in drawing order.
    std::vector<std::vector<Corner>> floorQuads() {
        std::vector<std::vector<Corner>> out;
        for (const RecordedDraw* d : floorDraws())
            for (std::size_t q = 0; q < d->vertices.size() / 6; ++q)
                out.push_back(quadCorners(*d, q));
        return out;
    }

    TestHarness harness;
    test::TempResourceRoot root;
    TMXTiledMap* map = nullptr;
    Scene* scene = nullptr;
};
}  // namespace

TEST_F(TmxNode, LayersAreNamedChildNodesInFileOrder) {
    // Four columns and three rows of 32-point tiles give 128 x 96 points.
    EXPECT_EQ(map->getContentSize(), Size(128, 96));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    const auto layers = map->getLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->getLayerName(), "floor");
    EXPECT_EQ(layers[1]->getLayerName(), "terrain");
    EXPECT_LT(layers[0]->getLocalZOrder(), layers[1]->getLocalZOrder());
    EXPECT_FALSE(map->getLayer("terrain")->isVisible());
    // Asking for a layer name that does not exist gives null.
    EXPECT_EQ(map->getLayer("thunder"), nullptr);
    EXPECT_EQ(map->getChildByName("floor"), layers[0]);
    EXPECT_EQ(map->getLayer("floor")->getProperty("kind").asString(), "ground");
    EXPECT_TRUE(map->getPropertiesForGID(4).asValueMap().at("solid").asBool());
    // A tile without properties gives a null value rather than an empty map, so callers check
    // before reading it.
    EXPECT_TRUE(map->getPropertiesForGID(1).isNull());
    EXPECT_EQ(map->getObjectGroup("enemy")->getObject("sensor")->rect, Rect(32, 48, 64, 32));

    TMXLayer* floor = map->getLayer("floor");
    TmxCell cell;
    // The plain gid is returned and the flip flags come back separately through `cell`, so a
    // flipped tile still compares equal to 6.
    EXPECT_EQ(floor->getTileGIDAt(Vec2(2, 1), &cell), 6u);
    EXPECT_EQ(cell.flags, kTmxFlipHorizontal | kTmxFlipVertical | kTmxFlipDiagonal);
    // A position outside the map reads as gid 0, the same as an empty cell.
    EXPECT_EQ(floor->getTileGIDAt(Vec2(9, 9)), 0u);
    // Rows count from the top while y grows upwards: row 0 of 3 has its lower edge at (3 - 1 - 0)
    // * 32 = 64.
    EXPECT_EQ(floor->getPositionAt(Vec2(1, 0)), Vec2(32, 64));
}

TEST_F(TmxNode, CellsAreDrawnFlippedAsTiledStoresThem) {
    // Floor tileset cells in row order: (0,0) 1, (1,0) 2 H, (2,0) 3 V, (3,0) 4 D, (3,1) 1, row 2.
    const auto quads = floorQuads();
    ASSERT_EQ(quads.size(), 9u) << harness.backend().describeFrame();
    // Cell (1,0): x 32..64, y 64..96, moved 2 points down by the tile offset; tile 1 of a
    // 2-column 128-pixel picture is u 0.5..1, v 0..0.5, mirrored left to right.
    const std::vector<Corner> mirrored = {
        {32, 62, 1, 0.5f}, {32, 94, 1, 0}, {64, 62, 0.5f, 0.5f}, {64, 94, 0.5f, 0}};
    // In the mirrored cell the left edge, x 32, takes u 1 and the right edge, x 64, takes u 0.5; v
    // is unchanged.
    EXPECT_EQ(quads[1], mirrored);
    // Cell (3,0), tile 3 (u, v 0.5..1), flipped diagonally: the picture's top-right corner
    // lands at the cell's lower-left.
    const std::vector<Corner> diagonal = {
        {96, 62, 1, 0.5f}, {96, 94, 0.5f, 0.5f}, {128, 62, 1, 1}, {128, 94, 0.5f, 1}};
    EXPECT_EQ(quads[3], diagonal);
}

TEST_F(TmxNode, CellsAreDrawnInMapOrderWithACallPerRunOfOneTileset) {
    // Row 0 is floor, row 1 holds the two wall cells between floor cells: tiles
    // may reach past their cell, so the walls must not move behind the floor drawn later.
    const auto& draws = harness.backend().getDraws();
    // The 11 filled cells split into runs of 4 floor, 2 wall and 5 floor. Merging the two floor
    // runs would save a call but break the drawing order.
    ASSERT_EQ(draws.size(), 3u) << harness.backend().describeFrame();
    EXPECT_EQ(draws[0].texture, draws[2].texture);
    EXPECT_NE(draws[0].texture, draws[1].texture);
    EXPECT_EQ(draws[0].vertices.size(), 4u * 6);
    EXPECT_EQ(draws[1].vertices.size(), 2u * 6);
    EXPECT_EQ(draws[2].vertices.size(), 5u * 6);
}

TEST_F(TmxNode, EveryFlipOfAFetchedSpriteMatchesItsCell) {
    // Quads are recorded while the batch still draws every cell, so they serve as the reference
    // for the sprites that replace them below.
    std::vector<std::vector<Corner>> expected;
    for (const auto& d : harness.backend().getDraws()) {
        for (std::size_t q = 0; q < d.vertices.size() / 6; ++q)
            expected.push_back(quadCorners(d, q));
    }
    ASSERT_EQ(expected.size(), 11u);
    TMXLayer* floor = map->getLayer("floor");
    // Fetching has the side effect wanted here: each filled cell becomes a sprite, so the returned
    // pointers are not needed. The one empty cell of the twelve gives none.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            floor->getTileAt(Vec2(static_cast<float>(column), static_cast<float>(row)));
    }
    harness.advanceFrames(1);
    std::size_t quads = 0;
    for (const auto& d : harness.backend().getDraws()) {
        for (std::size_t q = 0; q < d.vertices.size() / 6; ++q, ++quads) {
            const auto quad = quadCorners(d, q);
            // The search ignores position in the list, because sprites need not be drawn in the
            // order the batch used.
            EXPECT_NE(std::find(expected.begin(), expected.end(), quad), expected.end())
                << "sprite at " << quad[0].x << "," << quad[0].y << " differs from its cell";
        }
    }
    EXPECT_EQ(quads, 11u);  // one per sprite, nothing left for the layer's batch
}

TEST_F(TmxNode, FetchedTileSpritesLookLikeTheCellsTheyReplace) {
    TMXLayer* floor = map->getLayer("floor");
    const auto before = floorQuads();
    ASSERT_EQ(before.size(), 9u);
    // The first four floor quads are row 0, the cells fetched in the loop below.
    const std::vector<std::vector<Corner>> expected(before.begin(), before.begin() + 4);

    for (int column = 0; column < 4; ++column) {
        Sprite* sprite = floor->getTileAt(Vec2(static_cast<float>(column), 0));
        ASSERT_NE(sprite, nullptr);
        // Fetching a cell again returns the sprite made the first time, so changes made to it are
        // not lost.
        EXPECT_EQ(floor->getTileAt(Vec2(static_cast<float>(column), 0)), sprite);
        const Rect box = sprite->getBoundingBox();
        EXPECT_NEAR(box.origin.x, 32.0f * column, 1e-3f);
        // Row 0 starts at y 64, and the tileset's offset moves the picture 2 points down to 62.
        EXPECT_NEAR(box.origin.y, 62.0f, 1e-3f);
        EXPECT_NEAR(box.size.width, 32.0f, 1e-3f);
        EXPECT_NEAR(box.size.height, 32.0f, 1e-3f);
    }
    EXPECT_EQ(floor->getTileAt(Vec2(1, 1)), nullptr);  // empty cell
    // A column outside the map gives null, just like an empty cell.
    EXPECT_EQ(floor->getTileAt(Vec2(-1, 0)), nullptr);
    harness.advanceFrames(1);
    // The layer's own batch keeps 5 cells, drawn first; each sprite then draws one of the
    // fetched four (the same picture, so they may share the layer's call).
    const auto after = floorQuads();
    ASSERT_EQ(after.size(), 9u);
    // Skipping the 5 quads of the batch leaves those of the sprites. Without the skip, a cell
    // still drawn by the batch could satisfy the search in place of its sprite.
    const std::vector<std::vector<Corner>> drawn(after.begin() + 5, after.end());
    for (const auto& quad : expected) {
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), quad), drawn.end())
            << "cell at x " << quad[0].x << " drawn differently by its sprite";
    }

    // Hiding a sprite hides its cell; removing the tile empties it.
    floor->getTileAt(Vec2(0, 0))->setVisible(false);
    // Removal clears the gid as well as the sprite, so the next fetch gives null instead of making
    // the tile anew.
    floor->removeTileAt(Vec2(1, 0));
    EXPECT_EQ(floor->getTileGIDAt(Vec2(1, 0)), 0u);
    EXPECT_EQ(floor->getTileAt(Vec2(1, 0)), nullptr);
    harness.advanceFrames(1);
    // One cell is hidden and one removed, so 9 - 2 = 7 floor quads remain.
    EXPECT_EQ(floorQuads().size(), 7u);
}

TEST_F(TmxNode, GidsPastTheirTilesetsLastTileDrawNothing) {
    TMXLayer* floor = map->getLayer("floor");
    // The walls tileset holds gids 5 to 8; the largest gid also overflows the tile row.
    floor->setTileGID(9, Vec2(0, 0));
    floor->setTileGID(0x0FFFFFFF, Vec2(1, 1));
    // A gid that no tileset covers is treated as having no picture, so no sprite is made for it.
    EXPECT_EQ(floor->getTileAt(Vec2(0, 0)), nullptr);
    EXPECT_EQ(floor->getTileAt(Vec2(1, 1)), nullptr);
    harness.advanceFrames(1);
    std::size_t quads = 0;
    for (const auto& d : harness.backend().getDraws()) quads += d.vertices.size() / 6;
    // Cell (0,0) loses its tile and (1,1) was empty before, so 11 - 1 = 10 quads are left.
    EXPECT_EQ(quads, 10u) << harness.backend().describeFrame();
}

TEST_F(TmxNode, LayersCanBeHiddenAndRemoved) {
    map->getLayer("floor")->setVisible(false);
    harness.advanceFrames(1);
    // The terrain layer is hidden already, so hiding the floor leaves nothing to draw.
    EXPECT_TRUE(harness.backend().getDraws().empty()) << harness.backend().describeFrame();
    map->removeChild(map->getLayer("floor"));
    // A layer removed as an ordinary child also disappears from the map's lookup by name and from
    // its layer list.
    EXPECT_EQ(map->getLayer("floor"), nullptr);
    EXPECT_EQ(map->getLayers().size(), 1u);
}

TEST(TmxNodeLoading, LayerOpacityOutsideZeroToOneIsClamped) {
    TestHarness harness;
    test::TempResourceRoot root;
    std::string xml =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"64\" "
        "tileheight=\"64\">";
    // The "nan" entry matters because comparisons with NaN are false, so a clamp built on them can
    // let it through. It has to end as 0. For "half", 0.5 * 255 = 127.5 is rounded up to 128.
    const std::pair<const char*, const char*> layers[] = {
        {"over", "2"}, {"under", "-0.5"}, {"nan", "nan"}, {"half", "0.5"}};
    for (const auto& [name, opacity] : layers) {
        xml += std::string("<layer name=\"") + name + "\" width=\"1\" height=\"1\" opacity=\"" +
               opacity + "\"><data encoding=\"csv\">0</data></layer>";
    }
    // The path gives the in-memory text a place in the resource tree; the map has no tileset, so
    // no picture is looked up.
    TmxLoadResult loaded = loadTmxFromMemory(xml + "</map>", root.full("data/o.tmx"));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    TMXTiledMap* map = TMXTiledMap::createWithModel(std::move(loaded.map));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("over")->getOpacity(), 255);
    EXPECT_EQ(map->getLayer("under")->getOpacity(), 0);
    EXPECT_EQ(map->getLayer("nan")->getOpacity(), 0);
    EXPECT_EQ(map->getLayer("half")->getOpacity(), 128);
}

TEST(TmxNodeLoading, AMapThatCannotBeReadGivesNullAndTheMessage) {
    TestHarness harness;
    test::TempResourceRoot root;
    test::LogCapture log;
    EXPECT_EQ(TMXTiledMap::create("maps/none.tmx"), nullptr);
    // The text of the last error is kept by the class, since a failed create leaves no object to
    // ask.
    EXPECT_NE(TMXTiledMap::getLastLoadError().find("maps/none.tmx"), std::string::npos);
    EXPECT_EQ(log.count("maps/none.tmx"), 1);
}

namespace {
// A big map filled with one tile, so that every cell has something to draw.
TMXTiledMap* filledMap(const test::TempResourceRoot& root, int columns, int rows) {
    root.writePicture("data/one.png", 64, 64);
    std::string csv;
    // The comma goes before every entry but the first, so the list has no trailing separator.
    for (int i = 0; i < columns * rows; ++i) csv += i ? ",1" : "1";
    const std::string size =
        "width=\"" + std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\"";
    const std::string xml =
        "<map orientation=\"orthogonal\" " + size +
        " tilewidth=\"64\" tileheight=\"64\"><tileset firstgid=\"1\" name=\"t\" "
        "tilewidth=\"64\" tileheight=\"64\" tilecount=\"1\" columns=\"1\"><image "
        "source=\"one.png\" width=\"64\" height=\"64\"/></tileset><layer name=\"floor\" " +
        size + "><data encoding=\"csv\">" + csv + "</data></layer></map>";
    TmxLoadResult loaded = loadTmxFromMemory(xml, root.full("data/big.tmx"));
    // An `ASSERT` macro returns without a value and so cannot be used in a function that returns a
    // pointer; the failure is recorded here and passed on as null.
    EXPECT_TRUE(loaded.ok) << loaded.error;
    return loaded.ok ? TMXTiledMap::createWithModel(std::move(loaded.map)) : nullptr;
}
}  // namespace

TEST(TmxNodeDrawing, OnlyTheCellsInViewAreVisitedAndEveryCellInViewIsDrawn) {
    TestHarness harness;
    test::TempResourceRoot root;
    TMXTiledMap* map = filledMap(root, 300, 200);
    ASSERT_NE(map, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(map);
    harness.runScene(scene);
    TMXLayer* layer = map->getLayer("floor");
    const Rect view = Director::getInstance().getVisibleRect();
    // The map is 300 * 32 = 9600 by 200 * 32 = 6400 points, so the fourth case leaves its far
    // corner 160 points across and 240 up on the screen. The turned case makes the view cut across
    // rows and columns, and the 3.7 scale puts its edges between cells.
    const struct {
        const char* what;
        Vec2 position;
        float scale;
        float rotation;
    } cases[] = {
        {"the lower-left corner", {0, 0}, 1.0f, 0.0f},
        {"scrolled into the middle", {-4000, -3000}, 1.0f, 0.0f},
        {"zoomed out and turned", {-2000, -1000}, 0.5f, 30.0f},
        {"half off the map's far corner", {-9600 + 160, -6400 + 240}, 1.0f, 0.0f},
        {"zoomed in between cells", {-517.3f, -211.9f}, 3.7f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        map->setPosition(c.position);
        map->setScale(c.scale);
        map->setRotation(c.rotation);
        harness.advanceFrames(1);
        // Every cell whose quad reaches into the view, found by asking each cell.
        const AffineTransform toWorld = layer->getNodeToWorldTransform();
        std::size_t inView = 0;
        for (int row = 0; row < 200; ++row) {
            for (int column = 0; column < 300; ++column) {
                const Vec2 origin =
                    layer->getPositionAt(Vec2(static_cast<float>(column), static_cast<float>(row)));
                // The comparison adds 1 for a cell that touches the view and 0 otherwise. Testing
                // all cells is slow but does not depend on how the layer picks its range, so a
                // range one row or column short shows up as a lower quad count.
                inView += toWorld.apply(Rect(origin, Size(32, 32))).intersectsRect(view);
            }
        }
        std::size_t quads = 0;
        for (const auto& d : harness.backend().getDraws())
            if (d.texture && d.texture->getKey() == root.full("data/one.png"))
                quads += d.vertices.size() / 6;
        EXPECT_EQ(quads, inView);
        // Without this, a case that put the map out of view would pass with zero equal to zero.
        EXPECT_GT(quads, 0u);
        // The walk stays near what is drawn, not the 60,000 cells of the layer.
        EXPECT_LE(layer->getCellsVisitedInLastDraw(), inView * 2 + 200);
    }
}

TEST(TmxNodeDrawing, TheKeptBatchIsRebuiltOnlyWhenTheViewCrossesACellOrTheLayerChanges) {
    TestHarness harness;
    test::TempResourceRoot root;
    TMXTiledMap* map = filledMap(root, 60, 40);
    ASSERT_NE(map, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(map);
    map->setPosition(-100, -100);
    harness.runScene(scene);
    TMXLayer* layer = map->getLayer("floor");
    // Gives the smallest x among all drawn vertices, or 1e9 if nothing was drawn, so it tells how
    // far the drawn cells have moved.
    auto leftmostDrawn = [&] {
        float x = 1e9f;
        for (const auto& d : harness.backend().getDraws())
            for (const Vertex& v : d.vertices) x = std::min(x, v.position.x);
        return x;
    };
    auto quadsDrawn = [&] {
        std::size_t quads = 0;
        for (const auto& d : harness.backend().getDraws()) quads += d.vertices.size() / 6;
        return quads;
    };
    // Declared before the table because two changes share it by reference: the fetch stores the
    // sprite when it runs, and the following case removes that same sprite.
    Sprite* fetched = nullptr;
    // The cases run in order on one map, each starting from the state the last one left, so their
    // order matters. The view's left edge is at 100 and then 101, both in the column from 96 to
    // 128; 130 lies in the next one. Likewise y goes from 100.5 to 140. Fetching a cell rebuilds
    // the batch to leave it out, and taking the sprite away rebuilds it to put the cell back.
    const struct {
        const char* what;
        std::function<void()> change;
        std::size_t rebuilds;
    } cases[] = {
        {"nothing changes", [] {}, 0},
        {"the camera moves within a cell", [&] { map->setPosition(-101, -100.5f); }, 0},
        {"the camera crosses a column", [&] { map->setPosition(-130, -100.5f); }, 1},
        {"the camera crosses a row", [&] { map->setPosition(-130, -140); }, 1},
        {"a cell is emptied", [&] { layer->setTileGID(0, Vec2(8, 30)); }, 1},
        {"the layer fades", [&] { layer->setOpacity(128); }, 1},
        {"the layer is tinted",
         [&] {
             layer->setColor({255, 0, 0});
         },
         1},
        {"a cell is fetched", [&] { fetched = layer->getTileAt(Vec2(9, 30)); }, 1},
        {"the fetched sprite is taken out by its user", [&] { fetched->removeFromParent(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float left = leftmostDrawn();
        // The counter runs on over the layer's life, so each case compares it with the value from
        // just before its change.
        const std::size_t before = layer->getBatchRebuilds();
        c.change();
        harness.advanceFrames(1);
        EXPECT_EQ(layer->getBatchRebuilds() - before, c.rebuilds);
        // The map moved from x -100 to -101, so the drawn cells must shift by one point even
        // though the batch was not rebuilt.
        if (std::string(c.what) == "the camera moves within a cell") {
            EXPECT_FLOAT_EQ(leftmostDrawn(), left - 1.0f) << "the kept cells follow the camera";
        }
    }
    // The taken-out sprite no longer hides its cell, and fetching the cell again makes a new
    // sprite in the layer.
    const std::size_t withCell = quadsDrawn();
    layer->setTileGID(1, Vec2(8, 30));
    harness.advanceFrames(1);
    EXPECT_EQ(quadsDrawn(), withCell + 1);
    // The removed sprite is not handed out again; the pointer in `fetched` is left alone because
    // the sprite may be gone.
    Sprite* again = layer->getTileAt(Vec2(9, 30));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getParent(), layer);

    // A layer faded out draws nothing at all, its fetched sprites fading with it.
    layer->setOpacity(0);
    harness.advanceFrames(1);
    EXPECT_TRUE(harness.backend().getDraws().empty()) << harness.backend().describeFrame();
}
