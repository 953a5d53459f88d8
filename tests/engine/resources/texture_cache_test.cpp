#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/resources/TextureCache.h"

using namespace eng;

TEST(TextureCache, LoadsOnceFindsByShortOrFullNameAndRemovesByKey) {
    test::TempResourceRoot root;
    root.writePicture("images/a.png", 3, 2);
    auto& cache = TextureCache::getInstance();
    cache.removeAllTextures();
    Texture* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage("a.png"), a);
    EXPECT_EQ(cache.addImage(root.full("images/a.png")), a);
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);
    EXPECT_EQ(a->getPixelsWide(), 3);
    // The decoded pixels stay with the texture for collision masks.
    ASSERT_NE(a->getImage(), nullptr);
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
    EXPECT_EQ(cache.addImage("none.png"), nullptr);
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(log.count("none.png"), 1);
    EXPECT_GE(log.count("broken.png"), 1);
}
