/*
 * Checks how SpriteFrameCache turns plist atlases into named frames, and which frames and textures
 * remain after loading, replacing, removing or failing. Each test writes its plists under a
 * temporary resource root, loads them by a path relative to the images folder, and looks the
 * frames up by name. The frame and texture caches are shared by the whole process, so the fixture
 * empties both before and after each test. Many checks compare frame pointers, since equal
 * rectangles would not show which atlas a frame came from.
 */
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

using namespace eng;

namespace {
// The metadata is placed beside the frames dictionary, not inside it, and may hold any run of key
// and value pairs. Nothing is escaped, so the pieces must already be valid XML.
std::string plist(const std::string& frames, const std::string& metadata) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict>" + metadata + "</dict></plist>";
}

// The texture name is written as given and is looked up beside the plist, so "atlas.png" in
// sheets/atlas.plist means images/sheets/atlas.png.
std::string metadata(int format, const std::string& texture) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{64,64}</string></dict>";
}

class Atlas : public ::testing::Test {
  protected:
    void SetUp() override {
        root.writePicture("images/sheets/atlas.png", 64, 64);
        // Frames left by an earlier test could answer a lookup here and hide a failed load.
        cache.removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        cache.removeAllSpriteFrames();
        // A test's handler may refer to its local variables, which are gone by now, so it must not
        // stay in the shared cache.
        cache.setMissHandler(nullptr);
        TextureCache::getInstance().removeAllTextures();
        // Frames are autoreleased; the frame loop would drain the pool.
        AutoreleasePool::current().drain();
    }

    test::TempResourceRoot root;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};
}  // namespace

TEST_F(Atlas, EveryFormatGivesTheSameRotatedTrimmedFrame) {
    // The four entries describe one frame in each format's own keys, so a single set of
    // expectations serves them all. The details differ on purpose: format 0 has an original width
    // of -14 that must come out as 14, format 2 has spaces inside its strings, and only formats 2
    // and 3 can mark the frame as rotated here.
    const struct {
        int format;
        std::string entry;
        bool rotated;
    } cases[] = {
        {0,
         "<key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
         "<key>width</key><integer>10</integer><key>height</key><integer>20</integer>"
         "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>-14</integer>"
         "<key>originalHeight</key><integer>26</integer>",
         false},
        {1,
         "<key>frame</key><string>{{2,4},{10,20}}</string><key>offset</key>"
         "<string>{1,-2}</string><key>sourceSize</key><string>{14,26}</string>",
         false},
        {2,
         "<key>frame</key><string>{ { 2, 4 }, { 10, 20 } }</string><key>offset</key>"
         "<string>{ 1,-2 }</string><key>rotated</key><true/><key>sourceColorRect</key>"
         "<string>{{1,5},{10,20}}</string><key>sourceSize</key><string>{14,26}</string>",
         true},
        {3,
         "<key>aliases</key><array><string>alias_a.png</string></array>"
         "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key>"
         "<string>{10,20}</string><key>spriteSourceSize</key><string>{14,26}</string>"
         "<key>textureRect</key><string>{{2,4},{10,20}}</string><key>textureRotated</key>"
         "<true/>",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // Without this, hero_1.png from the previous format could satisfy the lookup.
        cache.removeAllSpriteFrames();
        root.write("images/sheets/atlas.plist",
                   plist("<key>hero_1.png</key><dict>" + c.entry + "</dict>",
                         metadata(c.format, "atlas.png")));
        ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/atlas.plist"));
        SpriteFrame* frame = cache.getSpriteFrameByName("hero_1.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getName(), "hero_1.png");
        // The rectangle stays 10 by 20 for rotated frames too; rotation is reported separately and
        // does not swap width and height.
        EXPECT_EQ(frame->getRectInPixels(), Rect(2, 4, 10, 20));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        EXPECT_EQ(frame->getOffsetInPixels(), Vec2(1, -2));
        EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(14, 26));
        // The texture came from the metadata name beside the plist; its pixels stay readable.
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getKey(), root.full("images/sheets/atlas.png"));
        // The test picture holds its own coordinates in the first two channels, so pixel (2, 4)
        // must read 2 and 4. This shows that the right pixels are there, not merely some picture.
        const std::uint8_t* px = frame->getTexture()->getImage()->pixel(2, 4);
        EXPECT_EQ(px[0], 2);
        EXPECT_EQ(px[1], 4);
        if (c.format == 3) {
            // An alias is a second name for the same frame object, not a copy.
            EXPECT_EQ(cache.getSpriteFrameByName("alias_a.png"), frame);
        }
    }
}

TEST_F(Atlas, RemovingAnAtlasRemovesOnlyTheFramesItStillOwns) {
    // The same entry serves every name in both atlases, so only the pointer can tell whose
    // shared.png is in the cache.
    const std::string frame =
        "<dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset"
        "</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}"
        "</string></dict>";
    root.write("images/sheets/a.plist",
               plist("<key>a.png</key>" + frame + "<key>shared.png</key>" + frame,
                     metadata(2, "atlas.png")));
    root.write("images/sheets/b.plist",
               plist("<key>b.png</key>" + frame + "<key>shared.png</key>" + frame,
                     metadata(2, "atlas.png")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/a.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/b.plist"));
    // Loading b.plist second made shared.png its frame. Removing a.plist must therefore take a.png
    // but leave this one, although a.plist lists the name too.
    SpriteFrame* sharedFromB = cache.getSpriteFrameByName("shared.png");
    cache.removeSpriteFramesFromFile("sheets/a.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("a.png"));
    EXPECT_TRUE(cache.hasSpriteFrame("b.png"));
    EXPECT_EQ(cache.getSpriteFrameByName("shared.png"), sharedFromB);
    cache.removeSpriteFramesFromFile("sheets/b.plist");
    EXPECT_FALSE(cache.hasSpriteFrame("shared.png"));
    // The texture is still cached under its short name until removed.
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("sheets/atlas.png"), nullptr);
    TextureCache::getInstance().removeTextureForKey("sheets/atlas.png");
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("sheets/atlas.png"), nullptr);
}

TEST_F(Atlas, PremultipliedAlphaFromTheMetadataReachesTheTexture) {
    const std::string frames =
        "<key>p.png</key><dict><key>frame</key><string>{{0,0},{8,8}}"
        "</string><key>offset</key><string>{0,0}</string><key>sourceSize"
        "</key><string>{8,8}</string></dict>";
    root.write("images/sheets/straight.plist", plist(frames, metadata(2, "atlas.png")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/straight.plist"));
    // The texture is not cleared between the two loads, so the second plist must get its flag
    // through to a picture that was already loaded without it.
    EXPECT_FALSE(cache.getSpriteFrameByName("p.png")->getTexture()->hasPremultipliedAlpha());
    std::string meta = metadata(2, "atlas.png");
    // Steps back over the 7 characters of the closing dict tag, so the new key lands inside the
    // metadata dictionary and not after it.
    meta.insert(meta.size() - 7, "<key>premultiplyAlpha</key><true/>");
    root.write("images/sheets/premultiplied.plist", plist(frames, meta));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/premultiplied.plist"));
    EXPECT_TRUE(cache.getSpriteFrameByName("p.png")->getTexture()->hasPremultipliedAlpha());
}

TEST_F(Atlas, AMissingFrameIsNullLoggedOnceAndReportedEveryTime) {
    std::vector<std::string> misses;
    // The handler counts each miss while the log is expected to name the missing frame just once,
    // so two lookups give two entries here and one log line.
    cache.setMissHandler([&](const std::string& name) { misses.push_back(name); });
    test::LogCapture log;
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(log.count("nope.png"), 1);
    EXPECT_EQ(misses, (std::vector<std::string>{"nope.png", "nope.png"}));
}

TEST_F(Atlas, BrokenAtlasesAddNothing) {
    // This valid frame comes before the bad one in the first case and stands alone where the
    // texture or format is at fault. Finding it after a failed load would mean that an atlas was
    // added in part.
    const std::string good =
        "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}"
        "</string><key>offset</key><string>{0,0}</string><key>sourceSize"
        "</key><string>{8,8}</string></dict>";
    const struct {
        const char* name;
        std::string text;
        // Text that the log must contain, so a case cannot pass by failing for some other cause.
        // The path "../../../x.png" climbs from sheets to images, to the root and then out of it,
        // and must be logged as refused.
        const char* reason;
    } cases[] = {
        {"bad rect",
         plist(good + "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{8}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>"
                      "{8,8}</string></dict>",
               metadata(2, "atlas.png")),
         "bad.png"},
        {"missing texture", plist(good, metadata(2, "gone.png")), "gone.png"},
        {"texture outside the root", plist(good, metadata(2, "../../../x.png")), "refused"},
        {"unknown format", plist(good, metadata(7, "atlas.png")), "format 7"},
        {"no frames", "<plist version=\"1.0\"><dict/></plist>", "no frames"},
        {"not a plist", "<html/>", "plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        // All cases reuse one path, so a failed load must not keep the next text from being read.
        root.write("images/sheets/broken.plist", c.text);
        EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/broken.plist"));
        EXPECT_FALSE(cache.hasSpriteFrame("ok.png"));
        EXPECT_GE(log.count(c.reason), 1) << (log.lines.empty() ? "" : log.lines.back());
    }
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/absent.plist"));
}
