// Every way Tiled can store a tile layer must give the same cells.

#include <gtest/gtest.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "engine/resources/TmxLoader.h"

using namespace eng;

namespace {
const std::vector<std::uint32_t> kRaw = {
    1, 0x80000002u, 0x40000003u, 0x20000004u,  // H, V, D flips
    4, 0,           0xE0000001u, 0x10000002u,  // all three; hexagonal bit only
    2, 2,           3,           4,
};

std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t g : gids) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(g >> (8 * k)));
    }
    return out;
}

std::vector<std::uint8_t> deflateWith(const std::vector<std::uint8_t>& in, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<std::uint8_t> zstdOf(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

std::string csvOf(const std::vector<std::uint32_t>& gids) {
    std::string out = "\n";
    for (std::size_t i = 0; i < gids.size(); ++i) {
        out += std::to_string(gids[i]);
        if (i + 1 < gids.size())
            out += (i % 4 == 3) ? ",\n" : ",";
    }
    return out + "\n";
}

std::string tilesOf(const std::vector<std::uint32_t>& gids) {
    std::string out;
    for (std::uint32_t g : gids) out += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    return out;
}

std::string mapWithData(const std::string& dataElement) {
    return R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="4" height="3" tilewidth="64" tileheight="64">
 <tileset firstgid="1" name="t" tilewidth="64" tileheight="64" tilecount="4" columns="2">
  <image source="tiles.png" width="128" height="128"/>
 </tileset>
 <layer name="floor" width="4" height="3">)" +
           dataElement + R"(</layer>
</map>)";
}

struct EncodingCase {
    const char* name;
    std::string data;
};

std::vector<EncodingCase> encodingCases() {
    const auto bytes = littleEndian(kRaw);
    return {
        {"csv", "<data encoding=\"csv\">" + csvOf(kRaw) + "</data>"},
        {"xml tiles", "<data>" + tilesOf(kRaw) + "</data>"},
        {"base64", "<data encoding=\"base64\">\n   " + base64(bytes) + "\n  </data>"},
        {"base64 zlib", "<data encoding=\"base64\" compression=\"zlib\">" +
                            base64(deflateWith(bytes, 15)) + "</data>"},
        {"base64 gzip", "<data encoding=\"base64\" compression=\"gzip\">" +
                            base64(deflateWith(bytes, 31)) + "</data>"},
        {"base64 zstd",
         "<data encoding=\"base64\" compression=\"zstd\">" + base64(zstdOf(bytes)) + "</data>"},
    };
}
}  // namespace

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
            EXPECT_EQ(layer->cells[i].gid, kRaw[i] & 0x0FFFFFFFu) << "cell " << i;
            EXPECT_EQ(layer->cells[i].flags, (kRaw[i] >> 29) & 7u) << "cell " << i;
        }
        EXPECT_TRUE(layer->cellAt(1, 0).flippedHorizontally());
        EXPECT_FALSE(layer->cellAt(1, 0).flippedVertically());
        EXPECT_TRUE(layer->cellAt(2, 0).flippedVertically());
        EXPECT_TRUE(layer->cellAt(3, 0).flippedDiagonally());
        // The hexagonal bit is dropped on orthogonal maps, leaving an unflipped tile.
        EXPECT_EQ(layer->cellAt(3, 1), (TmxCell{2, 0}));
        EXPECT_EQ(layer->cellAt(4, 0), TmxCell{});
    }
}

TEST(TmxEncoding, WrongCountsAndBrokenDataAreRefusedWithTheLayerNamed) {
    test::TempResourceRoot root;
    root.writePicture("data/tiles.png", 128, 128);
    std::vector<std::uint32_t> shortList(kRaw.begin(), kRaw.end() - 1);
    std::vector<std::uint32_t> longList = kRaw;
    longList.push_back(1);
    auto bytes = littleEndian(kRaw);
    auto truncatedZlib = deflateWith(bytes, 15);
    truncatedZlib.resize(truncatedZlib.size() / 2);
    auto corruptZstd = zstdOf(bytes);
    corruptZstd[corruptZstd.size() / 2] ^= 0xFF;
    corruptZstd[corruptZstd.size() - 1] ^= 0xFF;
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
        EXPECT_NE(r.error.find("gen.tmx"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("layer \"floor\""), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}
