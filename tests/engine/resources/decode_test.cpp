/*
 * Exercises three readers: base64 text to bytes, compressed bytes to plain ones, and property
 * lists to a tree of values. Good input is compared with known results; broken input must come
 * back without a value or not ok, with an error text where the reader offers one.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/resources/Base64.h"
#include "engine/resources/Decompress.h"
#include "engine/resources/PlistReader.h"

using namespace eng;

TEST(Base64, DecodesWithWhitespaceAndRejectsBrokenInput) {
    // Blanks, tabs and line breaks are skipped, inside the text as well as round it.
    auto bytes = decodeBase64(" SGVs\nbG8=\t");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "Hello");
    // Six characters hold 36 bits, enough for the 4 bytes of "Hell". One character holds only 6
    // bits and cannot make a byte, so "S" is refused below.
    EXPECT_EQ(decodeBase64("SGVsbA")->size(), 4u);  // unpadded
    EXPECT_FALSE(decodeBase64("SGV*"));
    EXPECT_FALSE(decodeBase64("S"));
    EXPECT_FALSE(decodeBase64("SG=x"));
    EXPECT_TRUE(decodeBase64("")->empty());
}

TEST(Decompress, OutputIsBoundedAndCorruptionIsReported) {
    std::string plain(100000, 'a');
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(plain.data()),
             static_cast<uLong>(plain.size()));
    packed.resize(size);
    std::string error;
    // The limit is inclusive: 100000 bytes fit a limit of exactly 100000, while 1000 is refused.
    auto ok = decompress(Compression::Zlib, packed.data(), packed.size(), plain.size(), &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->size(), plain.size());
    EXPECT_FALSE(decompress(Compression::Zlib, packed.data(), packed.size(), 1000, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (Compression kind : {Compression::Zlib, Compression::Gzip, Compression::Zstd}) {
        EXPECT_FALSE(decompress(kind, junk, sizeof junk, 1 << 20, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Plist, ReadsTheValueKindsAndRefusesMalformedFiles) {
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>a &amp; b</string>
  <key>count</key><integer>-3</integer>
  <key>big</key><integer>5000000000</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>
  <key>blob</key><data>AAEC</data>
</dict></plist>)";
    PlistResult r = readPlist(text);
    ASSERT_TRUE(r.ok) << r.error;
    const ValueMap& m = r.root.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "a & b");
    EXPECT_EQ(m.at("count").asInt(), -3);
    // 5000000000 does not fit 32 bits, so it is read as a double.
    EXPECT_DOUBLE_EQ(m.at("big").asDouble(), 5e9);
    EXPECT_DOUBLE_EQ(m.at("ratio").asDouble(), 0.25);
    EXPECT_TRUE(m.at("on").asBool());
    EXPECT_EQ(m.at("off").getType(), Value::Type::Bool);
    EXPECT_EQ(m.at("list").asValueVector().at(1).asValueMap().at("k").asString(), "v");
    // A data element keeps its base64 text undecoded.
    EXPECT_EQ(m.at("blob").asString(), "AAEC");

    for (const char* bad :
         {"<plist><dict><key>a</key></dict></plist>",
          "<plist><dict><string>a</string></dict></plist>", "<plist><integer>x</integer></plist>",
          "<plist><blob/></plist>", "<plist/>", "<dict/>", "<plist><dict>"}) {
        // In turn: a key with no value, a value with no key, an integer that is not a number, an
        // unknown element, no root value, a root that is not plist, and text that ends early.
        SCOPED_TRACE(bad);
        PlistResult b = readPlist(bad);
        EXPECT_FALSE(b.ok);
        EXPECT_FALSE(b.error.empty());
    }
}
