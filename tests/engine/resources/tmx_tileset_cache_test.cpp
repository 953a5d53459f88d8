/*
 * Checks that tilesets read from external files are kept between map loads and reused, yet never
 * at the price of stale or wrong data. Each test writes small maps and a tileset into a temporary
 * resource root, loads them, and reads either the tile property "move" or the growth of the hit
 * count. The property tells which text of the tileset was used, the count whether the kept copy
 * answered. The cache and its settle time are shared by the whole process, so the fixture resets
 * both around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ResourceTestSupport.h"
#include "engine/resources/TmxLoader.h"
#include "engine/resources/TmxTilesetCache.h"

using namespace eng;

namespace {
namespace fs = std::filesystem;

// The text given for the property also sets the file's length, which the edit test uses to make
// files of equal or different size.
std::string tileset(const std::string& move) {
    return "<?xml version=\"1.0\"?><tileset name=\"ward\" tilewidth=\"64\" tileheight=\"64\" "
           "tilecount=\"4\" columns=\"2\"><image source=\"tiles.png\" width=\"128\" "
           "height=\"128\"/><tile id=\"1\"><properties><property name=\"move\" value=\"" +
           move + "\"/></properties></tile></tileset>";
}

// The cells are global tile ids, so they must fit the first id: with 5, the cells 5,6,7,8 mean the
// tileset's tiles 0 to 3.
std::string map(int firstGid, const std::string& layer = "1,2,3,4") {
    return "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"2\" height=\"2\" "
           "tilewidth=\"64\" tileheight=\"64\"><tileset firstgid=\"" +
           std::to_string(firstGid) +
           "\" source=\"ward.tsx\"/><layer name=\"floor\" width=\"2\" height=\"2\"><data "
           "encoding=\"csv\">" +
           layer + "</data></layer></map>";
}

// The "move" property of the tileset's tile 1 as the map reads it.
std::string moveOf(const TmxLoadResult& result) {
    // A global id is the first id plus the tile's own number: tile 1 is 2 in a map starting at 1,
    // and 6 in a map starting at 5.
    const TmxPropertyTable* props =
        result.map.getPropertiesForGid(result.map.tilesets.at(0).firstGid + 1);
    // A tile without properties and a table without the name both give an empty string.
    return props && props->findValue("move") ? props->findValue("move")->asString() : "";
}

class TmxTilesetCache : public ::testing::Test {
  protected:
    void SetUp() override {
        clearTmxTilesetCache();
        // Files written by the test are kept at once; the default window has its own case.
        tmxdetail::setTilesetSettleNanoseconds(0);
        root.write("data/ward.tsx", tileset("true"));
        root.write("data/tiles.png", "picture");
        root.write("data/a.tmx", map(1));
        root.write("data/b.tmx", map(5, "5,6,7,8"));
    }
    // Each test gets a new fixture that reads the settle time as its default, so a zero left
    // behind here would become the default of the next test.
    void TearDown() override {
        tmxdetail::setTilesetSettleNanoseconds(settleDefault);
        clearTmxTilesetCache();
    }
    // A failed load is recorded as a test failure and the result is still returned; tests that
    // expect failure call loadTmxFile themselves.
    TmxLoadResult load(const std::string& name) {
        TmxLoadResult result = loadTmxFile(name);
        EXPECT_TRUE(result.ok) << result.error;
        return result;
    }
    // Tests compare this with a value taken earlier, so loads made before that point do not
    // matter.
    std::size_t hits() const { return tmxTilesetCacheStats().hits; }

    // Set while the fixture is constructed, before SetUp changes the settle time to zero.
    const std::int64_t settleDefault = tmxdetail::tilesetSettleNanoseconds();
    test::TempResourceRoot root;
};

TEST_F(TmxTilesetCache, MapsSharingATilesetReadItOnceWithTheirOwnFirstGid) {
    const TmxLoadResult a = load("a.tmx");
    const std::size_t before = hits();
    const TmxLoadResult b = load("b.tmx");
    EXPECT_EQ(hits(), before + 1);
    ASSERT_EQ(b.map.tilesets.size(), 1u);
    EXPECT_EQ(a.map.tilesets[0].firstGid, 1u);
    EXPECT_EQ(b.map.tilesets[0].firstGid, 5u);
    EXPECT_EQ(moveOf(b), "true");
    EXPECT_EQ(b.map.tilesets[0].source, root.full("data/ward.tsx"));
    EXPECT_EQ(b.map.tilesets[0].image, root.full("data/tiles.png"));
    // Both maps hold the one kept copy of the tiles, not a copy each.
    EXPECT_TRUE(b.map.tilesets[0].tiles.sharesTilesWith(a.map.tilesets[0].tiles));

    // The kept tileset is the one a first read gives.
    clearTmxTilesetCache();
    // The first map still holds its tiles after the cache is cleared, which leaves both copies
    // alive to compare.
    const TmxLoadResult fresh = load("b.tmx");
    const TmxTileset& kept = b.map.tilesets[0];
    const TmxTileset& read = fresh.map.tilesets[0];
    EXPECT_EQ(kept.firstGid, read.firstGid);
    EXPECT_EQ(kept.name, read.name);
    EXPECT_EQ(kept.columns, read.columns);
    EXPECT_EQ(kept.tileCount, read.tileCount);
    ASSERT_EQ(kept.tiles.size(), read.tiles.size());
    EXPECT_EQ(kept.tiles[0].properties, read.tiles[0].properties);
    // Proves that the second load really read the file again; otherwise the comparisons above
    // would set one copy against itself.
    EXPECT_FALSE(read.tiles.sharesTilesWith(kept.tiles));
    EXPECT_EQ(b.map.layers.at(0).cells, fresh.map.layers.at(0).cells);
}

TEST_F(TmxTilesetCache, AnEditedTilesetShowsOnTheNextLoad) {
    const std::string path = root.full("data/ward.tsx");
    const struct {
        const char* what;
        std::string move;
        void (*edit)(const std::string& path, const std::string& text);
    } cases[] = {
        {"rewritten with another size", "false",
         [](const std::string& p, const std::string& text) { std::ofstream(p) << text; }},
        {"rewritten in place with the same size, its time set back as a copy keeps it", "fals0",
         [](const std::string& p, const std::string& text) {
             // The time is taken before the write and put back after it, so neither size nor
             // modification time gives the edit away.
             const auto time = fs::last_write_time(p);
             std::ofstream(p) << text;
             fs::last_write_time(p, time);
         }},
        {"replaced by another file of the same size and time", "fals1",
         [](const std::string& p, const std::string& text) {
             // The new file is written beside the old one and renamed over it, so the path leads
             // to a different file while size and time stay as they were.
             const auto time = fs::last_write_time(p);
             std::ofstream(p + ".new") << text;
             fs::last_write_time(p + ".new", time);
             fs::rename(p + ".new", p);
         }},
    };
    // The order of the cases matters, as each starts from the text the last one left. "false" is a
    // letter longer than "true" and changes the size; "fals0" and "fals1" have the length of
    // "false" and keep it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load("a.tmx");  // kept now
        // Past a tick of the file system's clock, as the settle time leaves a real edit.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.edit(path, tileset(c.move));
        // The map that was not loaded just before the edit goes first, then the one that was; both
        // must see the new text.
        EXPECT_EQ(moveOf(load("b.tmx")), c.move);
        EXPECT_EQ(moveOf(load("a.tmx")), c.move);
    }
}

TEST_F(TmxTilesetCache, AKeptTilesetStillFailsAsAFirstReadWouldOnceItsFilesAreGone) {
    const struct {
        const char* what;
        void (*change)(const test::TempResourceRoot& root);
        const char* error;
    } cases[] = {
        {"tileset removed",
         [](const test::TempResourceRoot& r) { fs::remove(r.full("data/ward.tsx")); },
         "tileset \"ward.tsx\" not found"},
        {"tileset broken",
         [](const test::TempResourceRoot& r) { r.write("data/ward.tsx", "<tileset name=\"x\""); },
         "XML error"},
        {"picture removed",
         [](const test::TempResourceRoot& r) { fs::remove(r.full("data/tiles.png")); },
         "picture \"tiles.png\" not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back what the previous case removed or broke, so that the load below succeeds and
        // the tileset is kept before the change.
        root.write("data/ward.tsx", tileset("true"));
        root.write("data/tiles.png", "picture");
        load("a.tmx");
        c.change(root);
        const TmxLoadResult result = loadTmxFile("a.tmx");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

TEST_F(TmxTilesetCache, AnotherMapsFailedLoadLeavesTheKeptTileset) {
    root.write("data/bad_layer.tmx", map(1, "1,2,3"));  // a cell short
    root.write("data/bad_tileset.tmx",
               "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"64\" "
               "tileheight=\"64\"><tileset firstgid=\"1\" source=\"missing.tsx\"/></map>");
    load("a.tmx");
    EXPECT_FALSE(loadTmxFile("bad_layer.tmx").ok);
    EXPECT_FALSE(loadTmxFile("bad_tileset.tmx").ok);
    // Counted after the failed loads, since the map with the short layer names the good tileset
    // and may itself score a hit.
    const std::size_t before = hits();
    EXPECT_EQ(moveOf(load("b.tmx")), "true");
    EXPECT_EQ(hits(), before + 1);
}

TEST_F(TmxTilesetCache, AFileJustWrittenIsReadEveryTimeUntilItSettles) {
    // Undoes the zero from SetUp, so the tileset written next is still too fresh to be kept.
    tmxdetail::setTilesetSettleNanoseconds(settleDefault);
    root.write("data/ward.tsx", tileset("true"));
    const std::size_t before = hits();
    load("a.tmx");
    load("b.tmx");
    EXPECT_EQ(hits(), before);
    EXPECT_EQ(tmxTilesetCacheStats().entries, 0u);
    // An edit within the same tick of the file system's clock is seen all the same.
    root.write("data/ward.tsx", tileset("fals0"));
    EXPECT_EQ(moveOf(load("a.tmx")), "fals0");
}

// A map beside the tileset finds it kept without resolving its name; one naming it another
// way (from a folder below) finds the same kept tileset once the name is resolved; one whose
// own folder holds a tileset of that name gets that one, not the kept one.
TEST_F(TmxTilesetCache, EveryWayOfNamingTheKeptTilesetFindsTheRightFile) {
    std::string below = map(1);
    // The 17 characters are the whole of source="ward.tsx": 8 up to and including the opening
    // quote, 8 for the name and 1 for the closing quote.
    below.replace(below.find("source=\"ward.tsx\""), 17, "source=\"../ward.tsx\"");
    root.write("data/sub/up.tmx", below);
    root.write("data/other/a.tmx", map(1));
    load("a.tmx");
    std::size_t before = hits();
    EXPECT_EQ(moveOf(load("a.tmx")), "true");
    EXPECT_EQ(moveOf(load(root.full("data/sub/up.tmx"))), "true");
    EXPECT_EQ(hits(), before + 2);
    // From here the map in this folder has a tileset of its own beside it, with the same name as
    // the kept one.
    root.write("data/other/ward.tsx", tileset("other"));
    root.write("data/other/tiles.png", "picture");
    before = hits();
    EXPECT_EQ(moveOf(load(root.full("data/other/a.tmx"))), "other");
    EXPECT_EQ(hits(), before);
    EXPECT_EQ(moveOf(load("a.tmx")), "true");
    // Reading the namesake did not push out the first tileset, which still answers with its own
    // text.
    EXPECT_EQ(hits(), before + 1);
}

TEST_F(TmxTilesetCache, AnotherResourceRootFindsItsOwnFiles) {
    load("a.tmx");
    const std::size_t before = hits();
    FileUtils& files = FileUtils::getInstance();
    const std::vector<std::string> paths = files.getSearchPaths();
    files.setSearchPaths({"data"});
    load("a.tmx");
    // FileUtils is a single shared instance, so the search paths are restored before anything is
    // checked.
    files.setSearchPaths(paths);
    EXPECT_EQ(hits(), before);  // looked up afresh: pictures could resolve elsewhere
}
}  // namespace
