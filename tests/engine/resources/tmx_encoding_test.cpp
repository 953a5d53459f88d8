// Every way Tiled can store a tile layer must give the same cells.

#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "TmxVariants.h"
#include "engine/resources/TmxLoader.h"

using namespace eng;
using namespace eng::test;

// Loads the same raw cells through each case of encodingCases and compares them with kRaw, so a
// fault in one decoder shows up under that case's name.
TEST(TmxEncoding, EveryEncodingAndCompressionGivesTheSameCellsWithFlagsSplitOff) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    for (const auto& c : encodingCases()) {
        SCOPED_TRACE(c.name);
        TmxLoadResult r = loadTmxFromMemory(mapWithData(c.data), root.full("data/gen.tmx"));
        ASSERT_TRUE(r.ok) << r.error;
        const TmxLayer* layer = r.map.getLayer("floor");
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->cells.size(), kRaw.size());
        for (std::size_t i = 0; i < kRaw.size(); ++i) {
            // The low 28 bits are the gid and the top three are the flip flags: raw 0x80000002
            // gives gid 2 and flags 4, which is the horizontal flip. Bit 28 belongs to neither and
            // is discarded.
            EXPECT_EQ(layer->cells[i].gid, kRaw[i] & 0x0FFFFFFFu) << "cell " << i;
            EXPECT_EQ(layer->cells[i].flags, (kRaw[i] >> 29) & 7u) << "cell " << i;
        }
        EXPECT_TRUE(layer->cellAt(1, 0).flippedHorizontally());
        EXPECT_FALSE(layer->cellAt(1, 0).flippedVertically());
        EXPECT_TRUE(layer->cellAt(2, 0).flippedVertically());
        EXPECT_TRUE(layer->cellAt(3, 0).flippedDiagonally());
        // The hexagonal bit is dropped on orthogonal maps, leaving an unflipped tile.
        EXPECT_EQ(layer->cellAt(3, 1), (TmxCell{2, 0}));
        // Column 4 lies past the end of a row of four and has to give an empty cell, not the first
        // cell of the next row.
        EXPECT_EQ(layer->cellAt(4, 0), TmxCell{});
    }
}

TEST(TmxEncoding, WrongCountsAndBrokenDataAreRefusedWithTheLayerNamed) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    // The map holds 12 cells, so these lists of 11 and 13 miss the right count by one on either
    // side.
    std::vector<std::uint32_t> shortList(kRaw.begin(), kRaw.end() - 1);
    std::vector<std::uint32_t> longList = kRaw;
    longList.push_back(1);
    auto bytes = littleEndian(kRaw);
    // A window size of 15 makes zlib write its own header and trailer, not those of gzip; the
    // mislabelled gzip case below relies on this.
    auto truncatedZlib = deflateWith(bytes, 15);
    // Half a stream still starts with a valid header, so the fault shows only when the data runs
    // out before the end of the stream.
    truncatedZlib.resize(truncatedZlib.size() / 2);
    auto corruptZstd = zstdOf(bytes);
    // XOR with 0xFF changes a byte whatever its value, so both the middle and the tail of the
    // frame are certain to differ.
    corruptZstd[corruptZstd.size() / 2] ^= 0xFF;
    corruptZstd[corruptZstd.size() - 1] ^= 0xFF;
    // The reason is a piece of text the error must contain. 4294967296 is 2 to the power of 32,
    // one more than 32 bits can hold; @@@@ has a valid base64 length but characters outside its
    // alphabet.
    const struct {
        const char* name;
        std::string data;
        const char* reason;
    } cases[] = {
        {"csv too short", "<data encoding=\"csv\">" + csvOf(shortList) + "</data>", "11 cells"},
        {"csv too long", "<data encoding=\"csv\">" + csvOf(longList) + "</data>", "13 cells"},
        {"csv garbage", "<data encoding=\"csv\">1,2,x</data>", "bad CSV"},
        {"csv gid beyond 32 bits", "<data encoding=\"csv\">4294967296</data>", "32 bits"},
        {"tiles too many", "<data>" + tilesOf(longList) + "</data>", "13 cells"},
        {"base64 too short",
         "<data encoding=\"base64\">" + base64(littleEndian(shortList)) + "</data>", "11 cells"},
        {"not base64", "<data encoding=\"base64\">@@@@</data>", "base64"},
        {"truncated zlib",
         "<data encoding=\"base64\" compression=\"zlib\">" + base64(truncatedZlib) + "</data>",
         "zlib"},
        {"gzip labelled but zlib inside",
         "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflateWith(bytes, 15)) +
             "</data>",
         "gzip"},
        {"corrupt zstd",
         "<data encoding=\"base64\" compression=\"zstd\">" + base64(corruptZstd) + "</data>",
         "zstd"},
        {"unknown compression", "<data encoding=\"base64\" compression=\"lzma\">AAAA</data>",
         "lzma"},
        {"unknown encoding", "<data encoding=\"hex\">00</data>", "hex"},
        {"chunks",
         "<data encoding=\"csv\"><chunk x=\"-16\" y=\"0\" width=\"4\" height=\"3\">" + csvOf(kRaw) +
             "</chunk></data>",
         "infinite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmxLoadResult r = loadTmxFromMemory(mapWithData(c.data), root.full("data/gen.tmx"));
        EXPECT_FALSE(r.ok);
        // The message has to name file, layer and cause together, since a map can have many
        // layers.
        EXPECT_NE(r.error.find("gen.tmx"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("layer \"floor\""), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

// Runs of empty cells and one- and two-digit cells take shortcuts through the CSV reader:
// wherever they fall (at a line break, at the very end), the cells and the refusals stay the
// same.
TEST(TmxEncoding, CsvRunsOfEmptyAndOneDigitCellsReadLikeAnyOther) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    const std::vector<std::uint32_t> zeros(12, 0);
    // Leading zeros count as plain decimals (00 is 0, 05 is 5), and spaces around a number and
    // line breaks are ignored. Rows that mix one, two and three digits make a shortcut stop in the
    // middle of a run.
    const struct {
        const char* csv;
        std::vector<std::uint32_t> cells;
    } good[] = {
        {"0,0,0,0,0,0,0,0,0,0,0,0", zeros},
        {"\n0,0,0,0,\n0,0,0,0,\n0,0,0,0\n", zeros},
        {"0,0,0,0,0,0,0,0,0,0,0,7", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        {"7,0,0,0,0,0,0,0,0,0,0,0", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7,8,9,0,00,10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10}},
        {"0, 0,0 ,0,0,0,0,0,0,0,0,3", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
        {"4,4,4,4,4,4,4,4,4,4,4,4", std::vector<std::uint32_t>(12, 4)},
        {"\n4,4,4,4,\n4,4,4,4,\n4,4,4,4\n", std::vector<std::uint32_t>(12, 4)},
        {"41,41,41,41,41,41,41,41,41,41,41,41", std::vector<std::uint32_t>(12, 41)},
        {"41,4,41,4,9,9,9,9,12,0,05,99", {41, 4, 41, 4, 9, 9, 9, 9, 12, 0, 5, 99}},
        {"1,2,3,4,12,34,5,6,7,8,99,100", {1, 2, 3, 4, 12, 34, 5, 6, 7, 8, 99, 100}},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.csv);
        TmxLoadResult r = loadTmxFromMemory(
            mapWithData(std::string("<data encoding=\"csv\">") + c.csv + "</data>"),
            root.full("data/gen.tmx"));
        ASSERT_TRUE(r.ok) << r.error;
        const TmxLayer* layer = r.map.getLayer("floor");
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->cells.size(), c.cells.size());
        // The expected number is split by fromRaw into gid and flags; values this small have no
        // flag bits, so a stray flag would show as a difference.
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(layer->cells[i], TmxCell::fromRaw(c.cells[i])) << "cell " << i;
    }
    // Sixteen cells are reported as 13 because reading stops at the first one too many. A comma
    // after the twelfth cell is its own error, not a thirteenth empty cell, and an x in that place
    // is bad CSV and not a wrong count, so the order of these checks matters.
    const struct {
        const char* csv;
        const char* reason;
    } bad[] = {
        {"0,0,0,0,0,0,0,0,0,0,0,0,0", "13 cells"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "13 cells"},
        {"1,1,1,1,1,1,1,1,1,1,1,1,1", "13 cells"},
        {"0,0,0,0,0,0,0,0,0,0,0", "11 cells"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,", "ends with a comma"},
        {"0,0,0,0,0,0,0,0,x,0,0,0", "bad CSV"},
        {"4,4,4,4,4,4,4,4,4,4,4,4,4", "13 cells"},
        {"4,4,4,4,4,4,4,4,4,4,4,4,", "ends with a comma"},
        {"41,41,41,41,41,41,41,41,41,41,41,41,41", "13 cells"},
        {"4,4,4,4,4,4,4,4,4,4,4,44,", "ends with a comma"},
        {"4,4,4,4,4,4,4,4,4,4,4,4,x", "bad CSV"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.csv);
        TmxLoadResult r = loadTmxFromMemory(
            mapWithData(std::string("<data encoding=\"csv\">") + c.csv + "</data>"),
            root.full("data/gen.tmx"));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}
