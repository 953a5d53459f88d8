// Every atlas, frame, picture, map, font and particle file the manifest names, loaded through
// the engine exactly as the game loads it: the packer's own reader agreeing with its writer
// proves nothing about the engine.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/resources/BitmapFontConfig.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/ParticleConfig.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/TmxLoader.h"

namespace {

// One manifest row. For a frame, container is the atlas it is counted under; a size of 0 stands
// for a column holding only a dash.
struct ManifestEntry {
    std::string kind, name, container;
    int width = 0, height = 0;
};

// Reads tab-separated rows in file order, passing over blank lines, lines starting with # and rows
// of fewer than five columns. A size column that is neither a dash nor a number makes std::stoi
// throw.
std::vector<ManifestEntry> readManifest() {
    std::vector<ManifestEntry> entries;
    std::ifstream in(MW_MANIFEST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(col);
        if (cols.size() < 5)
            continue;
        ManifestEntry e{cols[0], cols[1], cols[2]};
        e.width = cols[3] == "-" ? 0 : std::stoi(cols[3]);
        e.height = cols[4] == "-" ? 0 : std::stoi(cols[4]);
        entries.push_back(e);
    }
    return entries;
}

class EngineReadsContent : public ::testing::Test {
  protected:
    // The root and search paths go in before any load, because the tests then ask for files by
    // names that are resolved against them.
    void SetUp() override {
        auto& files = eng::FileUtils::getInstance();
        files.setResourceRoot(MW_CONTENT_ROOT);
        files.setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        manifest_ = readManifest();
        // The tests loop over the manifest, and several would pass without checking anything if it
        // were empty.
        ASSERT_GT(manifest_.size(), 100u) << "manifest not read from " << MW_MANIFEST;
    }
    void TearDown() override {
        // The caches are singletons that outlive each test, so they are emptied here; otherwise a
        // later test could be handed a resource loaded by an earlier one.
        eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
        // Loaded frames and textures are autoreleased; no frame loop drains them here.
        eng::AutoreleasePool::current().drain();
    }

    std::vector<ManifestEntry> manifest_;
};

TEST_F(EngineReadsContent, EveryAtlasLoadsAndHoldsItsFramesAtTheirSizes) {
    auto& cache = eng::SpriteFrameCache::getInstance();
    std::vector<std::string> misses;
    cache.setMissHandler([&](const std::string& name) { misses.push_back(name); });
    std::map<std::string, int> framesPerAtlas;
    // All atlases are loaded in a first pass, so a frame's row may stand before the row of its
    // atlas.
    for (const auto& e : manifest_) {
        if (e.kind == "atlas") {
            EXPECT_TRUE(cache.addSpriteFramesWithFile(e.name)) << e.name;
        }
    }
    for (const auto& e : manifest_) {
        if (e.kind != "frame")
            continue;
        // Counted under the container the manifest gives, so the map ends up with one key for each
        // atlas that has at least one frame listed.
        ++framesPerAtlas[e.container];
        eng::SpriteFrame* frame = cache.getSpriteFrameByName(e.name);
        ASSERT_NE(frame, nullptr) << e.name << " from " << e.container;
        const eng::Size original = frame->getOriginalSizeInPixels();
        EXPECT_EQ(original.width, e.width) << e.name;
        EXPECT_EQ(original.height, e.height) << e.name;
        const eng::Rect r = frame->getRectInPixels();
        // A rotated frame lies on its side in the texture, so its width and height change places
        // before the bounds check. A 30 by 50 rectangle at x 10 then takes up 50 across and
        // reaches 60.
        const float usedW = frame->isRotated() ? r.size.height : r.size.width;
        const float usedH = frame->isRotated() ? r.size.width : r.size.height;
        ASSERT_NE(frame->getTexture(), nullptr) << e.name;
        EXPECT_LE(r.getMinX() + usedW, frame->getTexture()->getPixelsWide()) << e.name;
        EXPECT_LE(r.getMinY() + usedH, frame->getTexture()->getPixelsHigh()) << e.name;
    }
    EXPECT_TRUE(misses.empty()) << misses.size() << " frames missing";
    // The handler refers to the local misses vector while the cache lives on, so it is taken off
    // before the vector goes.
    cache.setMissHandler(nullptr);
    EXPECT_EQ(framesPerAtlas.size(), 11u) << "every atlas should hold frames the game names";
}

TEST_F(EngineReadsContent, LoosePicturesDecodeAtTheirSizes) {
    for (const auto& e : manifest_) {
        // The length is tested first because size() - 4 is unsigned: a three-letter name would
        // wrap round to a huge position and substr would throw.
        if (e.kind != "file" || e.name.size() < 4 || e.name.substr(e.name.size() - 4) != ".png")
            continue;
        eng::Texture* texture = eng::TextureCache::getInstance().addImage(e.name);
        ASSERT_NE(texture, nullptr) << e.name;
        EXPECT_EQ(texture->getPixelsWide(), e.width) << e.name;
        EXPECT_EQ(texture->getPixelsHigh(), e.height) << e.name;
    }
}

TEST_F(EngineReadsContent, EveryMapLoadsWithAFloorLayer) {
    int maps = 0;
    for (const auto& e : manifest_) {
        if (e.kind != "map")
            continue;
        ++maps;
        // Drops the leading folder, so data/a.tmx becomes a.tmx and is found through the search
        // paths. With no slash, find returns npos, adding 1 gives 0 and the whole name is kept.
        const auto name = e.name.substr(e.name.find('/') + 1);
        const eng::TmxLoadResult result = eng::loadTmxFile(name);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_FALSE(result.map.tilesets.empty()) << name;
        bool hasFloor = false;
        for (const auto& layer : result.map.layers) hasFloor |= layer.name == "floor";
        EXPECT_TRUE(hasFloor) << name;
    }
    // Fails if the manifest lists fewer than two maps, in which case the loop would have proved
    // little or nothing.
    EXPECT_GE(maps, 2);
}

TEST_F(EngineReadsContent, FontAndParticleFilesLoad) {
    const auto font = eng::loadBitmapFont("main_font_stage-export.fnt");
    ASSERT_TRUE(font.ok) << font.error;
    // The digits and the letters of STAGE must each have a glyph. The cast keeps a char from
    // turning into a negative code.
    for (char c : std::string("0123456789STAGE")) {
        EXPECT_NE(font.config.getChar(static_cast<unsigned char>(c)), nullptr) << c;
    }
    const auto particle = eng::loadParticleConfig("ending_particle.plist");
    ASSERT_TRUE(particle.ok) << particle.error;
    EXPECT_GT(particle.config.emissionRate(), 0.0f);
    // The particle's picture may come from a named file or be embedded in the plist, and either
    // one is enough.
    EXPECT_TRUE(!particle.config.textureFile.empty() || particle.config.embeddedTexture);
    EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist("main_font.ttf"));
}

}  // namespace
