/*
 * Reads particle emitter property lists and checks the settings, the texture and the refusals. The
 * tests start from one template that has the numbers but no texture, and add their own keys to it.
 * The texture is either a file named beside the plist or a picture packed as gzip and base64 into
 * the plist itself, built here with the helpers of the tile layer variants.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ResourceTestSupport.h"
#include "TmxVariants.h"
#include "engine/resources/ParticleConfig.h"

using namespace eng;

namespace {
// extra goes in after the template's own keys. A case can therefore repeat a key such as
// emitterType, and the later value must win for the test to pass.
std::string particlePlist(const std::string& extra) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real>
<key>maxParticles</key><real>50</real>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>2</real>
<key>particleLifespanVariance</key><real>0.5</real>
<key>angle</key><real>90</real>
<key>angleVariance</key><real>10</real>
<key>speed</key><real>40</real>
<key>gravityx</key><real>0</real>
<key>gravityy</key><real>-20</real>
<key>sourcePositionVariancex</key><real>8</real>
<key>startParticleSize</key><real>16</real>
<key>finishParticleSize</key><real>4</real>
<key>startColorRed</key><real>1</real>
<key>startColorAlpha</key><real>0.75</real>
<key>finishColorVarianceBlue</key><real>0.25</real>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
<key>radialAccelVariance</key><real>3</real>
)" + extra +
           "</dict></plist>";
}

std::string gzipBase64(const std::vector<std::uint8_t>& in) {
    return test::base64(test::deflateWith(in, 15 + 16));  // +16: a gzip header
}
}  // namespace

TEST(ParticleConfig, ReadsTheGravityEmitterAndItsTextureFile) {
    test::TempResourceRoot root;
    root.writePicture("particle/spark.png", 8, 8);
    root.write("particle/rain.plist",
               particlePlist("<key>textureFileName</key><string>spark.png</string>"));
    ParticleConfigResult r = loadParticleConfig("rain.plist");
    ASSERT_TRUE(r.ok) << r.error;
    const ParticleConfig& c = r.config;
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, -1.0f);
    // maxParticles over the lifespan: 50 / 2 = 25.
    EXPECT_FLOAT_EQ(c.emissionRate(), 25.0f);
    EXPECT_FLOAT_EQ(c.angle, 90.0f);
    EXPECT_EQ(c.gravity, Vec2(0, -20));
    // The y variance is not in the template and reads as 0, as do the green and blue of the start
    // colour.
    EXPECT_EQ(c.sourcePositionVariance, Vec2(8, 0));
    EXPECT_FLOAT_EQ(c.startSize, 16.0f);
    EXPECT_EQ(c.startColor, Color4F(1, 0, 0, 0.75f));
    EXPECT_FLOAT_EQ(c.finishColorVariance.b, 0.25f);
    EXPECT_EQ(c.blendFuncSource, 770);
    EXPECT_EQ(c.blendFuncDestination, 1);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 3.0f);
    EXPECT_EQ(c.textureFile, root.full("particle/spark.png"));
    EXPECT_EQ(c.embeddedTexture, nullptr);
}

TEST(ParticleConfig, EmbeddedTextureIsDecodedAndBadDataFailsCleanly) {
    test::TempResourceRoot root;
    root.writePicture("particle/dot.png", 4, 2);
    std::ifstream in(root.full("particle/dot.png"), std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const std::string embedded = gzipBase64(png);
    // gone.png is never written: the picture inside the plist is used and the missing file does
    // not fail the load.
    ParticleConfigResult r =
        parseParticleConfig(particlePlist("<key>textureFileName</key><string>gone.png</string>"
                                          "<key>textureImageData</key><string>" +
                                          embedded + "</string>"),
                            root.full("particle/p.plist"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_NE(r.config.embeddedTexture, nullptr);
    EXPECT_EQ(r.config.embeddedTexture->width, 4);
    EXPECT_EQ(r.config.embeddedTexture->height, 2);

    std::string truncated = embedded.substr(0, embedded.size() / 2);
    // Cut back to whole groups of four, so the base64 is still well formed and the failure comes
    // from the gzip stream breaking off.
    truncated.resize(truncated.size() / 4 * 4);
    const struct {
        const char* name;
        std::string extra;
        const char* reason;
    } cases[] = {
        {"truncated gzip", "<key>textureImageData</key><string>" + truncated + "</string>",
         "textureImageData"},
        {"not gzip", "<key>textureImageData</key><string>AAAAAAAA</string>", "zlib"},
        {"not base64", "<key>textureImageData</key><string>*</string>", "base64"},
        {"gzip of garbage",
         "<key>textureImageData</key><string>" + gzipBase64({1, 2, 3}) + "</string>",
         "not a picture"},
        {"no texture at all", "", "no texture"},
        {"texture outside the root", "<key>textureFileName</key><string>../../x.png</string>",
         "refused"},
        {"radial type 2", "<key>emitterType</key><real>2</real>", "emitterType 2"},
        // Beyond int range: refused without casting the float as it is.
        {"huge maxParticles", "<key>maxParticles</key><real>1e30</real>", "maxParticles"},
        {"infinite emitterType", "<key>emitterType</key><real>inf</real>", "emitterType"},
    };
    // The texture cases fail at different steps: "AAAAAAAA" decodes to six zero bytes with no gzip
    // header, {1, 2, 3} unpacks but is no picture, and ../../x.png climbs from particle past the
    // root.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // p.plist is not written to disk; its path places textures beside it and names the file in
        // errors.
        ParticleConfigResult bad =
            parseParticleConfig(particlePlist(c.extra), root.full("particle/p.plist"));
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(bad.error.find("p.plist"), std::string::npos) << bad.error;
        // The cases with a bad number have no texture either, so the number has to be reported
        // rather than the missing texture.
        EXPECT_NE(bad.error.find(c.reason), std::string::npos) << bad.error;
    }
}
