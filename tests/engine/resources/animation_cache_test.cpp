/*
 * Checks that the animation cache holds on to what it is given under a name, replaces it when the
 * name is reused, and answers null for an unknown name.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/resources/AnimationCache.h"

using namespace eng;

TEST(AnimationCache, KeepsAnimationsByNameAcrossPoolDrains) {
    auto& cache = AnimationCache::getInstance();
    Texture* texture = Texture::create(nullptr);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 4, 4));
    Animation* walk = Animation::create({frame, frame}, 0.1f);
    cache.addAnimation(walk, "walk");
    // The drain drops the pool's references, so from here walk lives only if the cache keeps its
    // own.
    AutoreleasePool::current().drain();
    ASSERT_EQ(cache.getAnimation("walk"), walk);
    EXPECT_EQ(walk->getFrames().size(), 2u);
    Animation* other = Animation::create({}, 0.2f);
    cache.addAnimation(other, "walk");
    EXPECT_EQ(cache.getAnimation("walk"), other);
    cache.removeAnimation("walk");
    EXPECT_EQ(cache.getAnimation("walk"), nullptr);
    EXPECT_EQ(cache.getAnimation("run"), nullptr);
    AutoreleasePool::current().drain();
}
