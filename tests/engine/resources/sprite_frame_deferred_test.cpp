/*
 * Checks atlases that SpriteFrameCache is told about but reads only when a frame is needed. The
 * fixture writes two atlases that share one name, records every reported miss, and tells frames
 * apart by their x position or pointer. The central test runs the same steps with immediate and
 * with deferred loading and expects the same frames from both. The others cover when reading
 * happens, and that an atlas read or removed in the meantime is not read later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

using namespace eng;

namespace {
// One 8 x 8 frame per name, at `x` on the atlas: each atlas puts its own frames elsewhere, so
// a frame tells which atlas it came from.
std::string atlas(const std::vector<std::string>& names, int x) {
    // The names go into the XML unescaped. At x = 16 each frame's rectangle is {{16,0},{8,8}}, and
    // all names of one atlas share it.
    std::string frames;
    for (const std::string& name : names)
        frames += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                  ",0},{8,8}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>sourceSize</key><string>{8,8}</string></dict>";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>atlas.png</string></dict></dict></plist>";
}

class DeferredAtlas : public ::testing::Test {
  protected:
    void SetUp() override {
        root.writePicture("images/atlas.png", 64, 64);
        root.write("images/a.plist", atlas({"a.png", "shared.png"}, 0));
        root.write("images/b.plist", atlas({"b.png", "shared.png"}, 16));
        cache.removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        // The handler refers to this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        cache.setMissHandler([this](const std::string& name) { misses.push_back(name); });
    }
    void TearDown() override {
        cache.removeAllSpriteFrames();
        cache.setMissHandler(nullptr);
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::current().drain();
    }
    // Which atlas the frame of `name` came from: "a", "b", "own" (added by hand) or "".
    std::string origin(const std::string& name) {
        // The lookup itself may read atlases that were put off, so asking for an origin can change
        // the cache, and an absent name is added to misses.
        SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (!frame)
            return "";
        // Compared by pointer before looking at the rectangle, since the hand-made frame lies at x
        // = 40 and would otherwise count as "b". A null ownFrame cannot match, because a null
        // frame has already returned.
        if (frame == ownFrame)
            return "own";
        return frame->getRectInPixels().origin.x == 0 ? "a" : "b";
    }

    test::TempResourceRoot root;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<std::string> misses;
    SpriteFrame* ownFrame = nullptr;
};
}  // namespace

TEST_F(DeferredAtlas, IsReadOnlyWhenOneOfItsFramesIsAskedFor) {
    // Written after it was put off: nothing was read then.
    root.write("images/late.plist", atlas({"late.png"}, 0));
    cache.addSpriteFramesWithFileWhenNeeded("late.plist");
    root.write("images/late.plist", atlas({"late.png", "later.png"}, 0));
    EXPECT_TRUE(cache.hasDeferredAtlases());
    // Only the rewritten plist has later.png, so finding it proves that the file was read at this
    // call. Asking whether a frame exists is enough to cause the reading.
    EXPECT_TRUE(cache.hasSpriteFrame("later.png"));
    EXPECT_FALSE(cache.hasDeferredAtlases());
    ASSERT_NE(cache.getSpriteFrameByName("late.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("late.png")->getTexture(),
              TextureCache::getInstance().getTextureForKey("atlas.png"));
    // Lookups that succeed by reading a deferred atlas must not reach the miss handler.
    EXPECT_TRUE(misses.empty());
    // A name that no atlas has is still a miss, once every atlas is read.
    EXPECT_EQ(cache.getSpriteFrameByName("none.png"), nullptr);
    EXPECT_EQ(misses, std::vector<std::string>{"none.png"});
}

// Each sequence run twice, reading every atlas at once and putting them off, must leave the
// same frames under every name.
TEST_F(DeferredAtlas, LeavesTheFramesThatReadingItAtOnceWould) {
    using Step = std::function<void(bool defer)>;
    auto add = [this](const char* plist) {
        return [this, plist](bool defer) {
            if (defer)
                cache.addSpriteFramesWithFileWhenNeeded(plist);
            else
                cache.addSpriteFramesWithFile(plist);
        };
    };
    // Ignores the flag and reads at once in both runs, which mixes immediate and deferred atlases
    // within one sequence.
    auto read = [this](const char* plist) {
        return [this, plist](bool) { cache.addSpriteFramesWithFile(plist); };
    };
    auto own = [this](bool) {
        ownFrame = SpriteFrame::create(TextureCache::getInstance().addImage("atlas.png"),
                                       Rect(40, 0, 8, 8), false, {}, Size(8, 8));
        cache.addSpriteFrame(ownFrame, "shared.png");
    };
    auto removeA = [this](bool) { cache.removeSpriteFramesFromFile("a.plist"); };
    auto removeShared = [this](bool) { cache.removeSpriteFrameByName("shared.png"); };
    // The order of the steps decides who owns shared.png. In "put off after another" a.plist comes
    // last and must win although b.plist was read first; in "removed while put off" a.png must be
    // absent and shared.png must stay with b.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"later atlas wins", {add("a.plist"), read("b.plist")}},
        {"put off after another", {read("b.plist"), add("a.plist")}},
        {"two put off", {add("a.plist"), add("b.plist")}},
        {"a frame added by hand since", {add("a.plist"), own}},
        {"read again in full", {add("a.plist"), read("b.plist"), read("a.plist")}},
        {"removed while put off", {add("a.plist"), read("b.plist"), removeA}},
        {"removed by name", {add("b.plist"), removeShared, add("a.plist")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Indexed by the defer flag: 0 holds the origins after immediate reading, 1 those after
        // deferred reading.
        std::vector<std::string> seen[2];
        for (bool defer : {false, true}) {
            // Clears the frames and the deferred atlases of the previous run, so both runs start
            // empty.
            cache.removeAllSpriteFrames();
            for (const Step& step : c.steps) step(defer);
            for (const char* name : {"a.png", "b.png", "shared.png"})
                seen[defer].push_back(origin(name));
        }
        EXPECT_EQ(seen[true], seen[false]);
    }
}

TEST_F(DeferredAtlas, ReadInFullMeanwhileIsNotReadAgain) {
    cache.addSpriteFramesWithFileWhenNeeded("a.plist");
    ASSERT_TRUE(cache.addSpriteFramesWithFile("a.plist"));
    SpriteFrame* first = cache.getSpriteFrameByName("a.png");
    EXPECT_FALSE(cache.hasDeferredAtlases());
    // Putting off b.plist and then asking for b.png causes another round of reading. If a.plist
    // were still waiting, it would be read again too and a.png would become a new object.
    cache.addSpriteFramesWithFileWhenNeeded("b.plist");
    EXPECT_EQ(origin("b.png"), "b");
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), first);
}

TEST_F(DeferredAtlas, RemovingEverythingForgetsWhatWasPutOff) {
    cache.addSpriteFramesWithFileWhenNeeded("a.plist");
    cache.removeAllSpriteFrames();
    EXPECT_FALSE(cache.hasDeferredAtlases());
    // The plist is still on disk, so a null frame shows that the request to read it was dropped
    // along with the frames.
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
}
