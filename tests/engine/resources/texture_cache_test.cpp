/*
 * Checks the texture cache and the PNG header reader against small pictures written into a
 * temporary resource root. The cache is one shared instance, so what one test loads stays visible
 * to the next until it is removed. A PNG goes through two stages here: addImage gives its size,
 * and the first getImage decodes its pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "ResourceTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/TextureCache.h"

using namespace eng;

TEST(TextureCache, LoadsOnceFindsByShortOrFullNameAndRemovesByKey) {
    test::TempResourceRoot root;
    root.writePicture("images/a.png", 3, 2);
    auto& cache = TextureCache::getInstance();
    // An entry left under the same key by an earlier test would be returned instead of the picture
    // just written.
    cache.removeAllTextures();
    Texture* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage("a.png"), a);
    EXPECT_EQ(cache.addImage(root.full("images/a.png")), a);
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);
    EXPECT_EQ(a->getPixelsWide(), 3);
    // The decoded pixels stay with the texture for collision masks.
    ASSERT_NE(a->getImage(), nullptr);
    // The written picture holds x in its first channel and y in its second, so pixel (2, 1) reads
    // 2, 1.
    EXPECT_EQ(a->getImage()->pixel(2, 1)[0], 2);
    EXPECT_EQ(a->getImage()->pixel(2, 1)[1], 1);
    cache.removeTextureForKey("a.png");
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);

    Image generated;
    generated.width = generated.height = 1;
    generated.rgba = {1, 2, 3, 4};
    Texture* g = cache.addImage("generated:mask", std::move(generated));
    EXPECT_EQ(cache.getTextureForKey("generated:mask"), g);
    cache.removeAllTextures();
    AutoreleasePool::current().drain();
}

TEST(TextureCache, AMissingOrBrokenPictureIsNullAndLoggedOnce) {
    test::TempResourceRoot root;
    root.write("images/broken.png", "not a png");
    auto& cache = TextureCache::getInstance();
    test::LogCapture log;
    EXPECT_EQ(cache.addImage("none.png"), nullptr);
    // The repeated request still gives null but must add no second log line: the count below stays
    // 1.
    EXPECT_EQ(cache.addImage("none.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(log.count("none.png"), 1);
    EXPECT_GE(log.count("broken.png"), 1);
}

TEST(TextureCache, APngIsSizedAtOnceAndDecodedOnFirstUseOnlyOnce) {
    test::TempResourceRoot root;
    root.writePicture("images/late.png", 5, 4);
    auto& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    Texture* late = cache.addImage("late.png");
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->isDecoded());
    EXPECT_EQ(late->getPixelsWide(), 5);
    EXPECT_EQ(late->getPixelsHigh(), 4);
    // Every thread that asks while the first decodes gets the same, whole picture.
    std::vector<const Image*> seen(4, nullptr);
    std::vector<std::thread> askers;
    // Each thread writes its own element of a vector that no longer grows, so no lock is needed;
    // the joins must come before seen is read.
    for (std::size_t i = 0; i < seen.size(); ++i)
        askers.emplace_back([&, i] { seen[i] = late->getImage().get(); });
    for (std::thread& t : askers) t.join();
    EXPECT_TRUE(late->isDecoded());
    for (const Image* image : seen) EXPECT_EQ(image, late->getImage().get());
    ASSERT_EQ(late->getImage()->width, 5);
    EXPECT_EQ(late->getImage()->pixel(4, 3)[0], 4);
    EXPECT_EQ(late->getImage()->pixel(4, 3)[1], 3);
    cache.removeAllTextures();
    AutoreleasePool::current().drain();
}

TEST(TextureCache, APngThatBreaksAfterItsHeaderIsSizedButDrawsNothing) {
    test::TempResourceRoot root;
    root.writePicture("images/whole.png", 6, 6);
    std::ifstream in(root.full("images/whole.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size intact
    // and cut the stream 7 bytes into the next chunk.
    root.write("images/cut.png", bytes.substr(0, 40));
    auto& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    test::LogCapture log;
    Texture* cut = cache.addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getPixelsWide(), 6);
    // A failed decode gives an Image without pixels rather than a null pointer, so callers have to
    // look at rgba.
    ASSERT_NE(cut->getImage(), nullptr);
    EXPECT_TRUE(cut->getImage()->rgba.empty());
    EXPECT_GE(log.count("cut.png"), 1);
    cache.removeAllTextures();
    AutoreleasePool::current().drain();
}

TEST(PngSize, ReadsTheHeaderAndRefusesWhatIsNoPng) {
    test::TempResourceRoot root;
    // A width of 300 needs two bytes (1 * 256 + 44), so a reader with the wrong byte order fails.
    root.writePicture("images/p.png", 300, 7);
    std::ifstream in(root.full("images/p.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bytes = [](const std::string& s) {
        return reinterpret_cast<const std::uint8_t*>(s.data());
    };
    const auto size = readPngSize(bytes(png), png.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 7);
    std::string zeroWide = png;
    // The width fills bytes 16 to 19, after the signature, the chunk length and the chunk type: 8
    // + 4 + 4 = 16.
    zeroWide[16] = zeroWide[17] = zeroWide[18] = zeroWide[19] = 0;
    // Twenty bytes end right after the width, before the height; the GIF case differs from a good
    // PNG in the first six bytes alone.
    for (const std::string& bad : {std::string("not a png at all, not at all"), png.substr(0, 20),
                                   zeroWide, "GIF89a" + png.substr(6)})
        EXPECT_FALSE(readPngSize(bytes(bad), bad.size()));
}
