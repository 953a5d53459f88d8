/*
 * Plays sprite frame animations on a sprite in a headless scene and reads back which frame is
 * showing after a counted number of frames. The fixture cuts one texture into an original frame
 * and three animation frames, and shownFrame turns the sprite's current frame into an index that
 * the tests compare. With 0.1 s per animation frame, each image stays for 6 harness frames.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

class AnimateTest : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    SpriteFrame* original = nullptr;
    std::vector<SpriteFrame*> frames;
    std::vector<RefPtr<SpriteFrame>> held;  // the pool would free them after the first frame

    void SetUp() override {
        Texture* t = TestHarness::makeTexture(64, 16, Color4B::WHITE);
        original = SpriteFrame::create(t, {0, 0, 16, 16});
        // The original frame takes the first 16 pixels of the strip, and the animation frames the
        // cells at x = 16, 32 and 48.
        for (int i = 0; i < 3; ++i)
            frames.push_back(
                SpriteFrame::create(t, {16.0f * static_cast<float>(i + 1), 0, 16, 16}));
        held.assign(frames.begin(), frames.end());
        sprite = Sprite::createWithSpriteFrame(original);
        scene = Scene::create();
        scene->addChild(sprite);
        harness.runScene(scene);
    }
    // Compares by pointer and gives the index of the animation frame, -1 for the original one, or
    // -2 for a frame that is neither.
    int shownFrame() const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i])
                return static_cast<int>(i);
        return sprite->getSpriteFrame() == original ? -1 : -2;
    }
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayAcrossLoops) {
    Animation* animation = Animation::create(frames, 0.1f, 2);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    std::vector<int> shown;
    // Two loops of three images at 0.1 s make 0.6 s, or 36 frames, and so 12 samples. The second
    // falls on frame 6, exactly at a change, and must already show image 1.
    for (int i = 0; i < 36; i += 3) {
        harness.advanceFrames(3);
        shown.push_back(shownFrame());
    }
    // Sampled every 0.05 s: two passes over frames 0, 1, 2; the last frame stays.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    Animation* animation = Animation::create(frames, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    harness.advanceFrames(12);
    EXPECT_EQ(shownFrame(), 2) << "frame 2 shows from 0.2 s on";
    // Up to frame 17 the last image must keep its full delay. The original returns on frame 18,
    // when the 0.3 s are over.
    harness.advanceFrames(5);
    EXPECT_EQ(shownFrame(), 2);
    harness.advanceFrames(1);
    EXPECT_EQ(shownFrame(), -1);
}

TEST_F(AnimateTest, ForeverUnderASpeedActionKeepsCycling) {
    auto* speed = Speed::create(
        RepeatForever::create(Animate::create(Animation::create(frames, 0.1f))), 2.0f);
    // The tag sits on the outermost action, so stopping it ends the repeat and the animation
    // inside as well.
    speed->setTag(1001);
    sprite->runAction(speed);
    harness.advanceFrames(9);  // 0.15 s at double speed: 0.3 s, the start of the second pass
    EXPECT_EQ(shownFrame(), 0);
    harness.advanceFrames(3);
    EXPECT_EQ(shownFrame(), 1);
    sprite->stopActionByTag(1001);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}
