/*
 * Turns a fixed list of twelve tile ids into map files, one per way of storing the layer. The ids
 * go straight to decimal text or tile elements, or they become bytes, are compressed if the case
 * asks for it, and then pass through base64. encodingCases() joins these steps into data elements,
 * and mapWithData() wraps one in a map whose size and tileset fit the ids.
 */
#pragma once

// One 4 x 3 tile layer written in every encoding Tiled offers, for the loader tests and the
// independent-reader check.

#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

// The low bits number the tile and the high bits are flags, so 0x80000002 is tile 2 flipped; 0 is
// an empty cell.
inline const std::vector<std::uint32_t> kRaw = {
    1, 0x80000002u, 0x40000003u, 0x20000004u,  // H, V, D flips
    4, 0,           0xE0000001u, 0x10000002u,  // all three; hexagonal bit only
    2, 2,           3,           4,
};

// Missing input bytes count as zero bits and their characters become '='. The bytes 48 69 give
// 0x486900, whose groups 18, 6 and 36 encode as "SGk=".
inline std::string base64(const std::vector<std::uint8_t>& bytes) {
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

// Shifting fixes the byte order whatever the host's is: 0x80000002 becomes 02 00 00 80.
inline std::vector<std::uint8_t> littleEndian(const std::vector<std::uint32_t>& gids) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t g : gids) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(g >> (8 * k)));
    }
    return out;
}

// windowBits picks the wrapper too: 15 writes a zlib header and 31, which is 15 + 16, a gzip one.
inline std::vector<std::uint8_t> deflateWith(const std::vector<std::uint8_t>& in, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // A single Z_FINISH call has to write the whole stream, so the buffer starts at zlib's worst
    // case and is cut to total_out afterwards.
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

inline std::vector<std::uint8_t> zstdOf(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out(ZSTD_compressBound(in.size()));
    out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
    return out;
}

// Flags stay in the number, so 0x80000002 prints as 2147483650. The last id gets no comma.
inline std::string csvOf(const std::vector<std::uint32_t>& gids) {
    std::string out = "\n";
    for (std::size_t i = 0; i < gids.size(); ++i) {
        out += std::to_string(gids[i]);
        if (i + 1 < gids.size())
            out += (i % 4 == 3) ? ",\n" : ",";
    }
    return out + "\n";
}

inline std::string tilesOf(const std::vector<std::uint32_t>& gids) {
    std::string out;
    for (std::uint32_t g : gids) out += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    return out;
}

// dataElement goes in unescaped, so it must already be XML, with 12 cells to match the 4 x 3
// layer.
inline std::string mapWithData(const std::string& dataElement) {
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

inline std::vector<EncodingCase> encodingCases() {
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
}  // namespace eng::test
