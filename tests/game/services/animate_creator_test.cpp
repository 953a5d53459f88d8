/*
 * Checks how numbered or listed frame names become animations, and how a frame name is applied to
 * a sprite or a button. SetUp cuts a small strip texture into four frames and puts them in the
 * shared cache as a_1.png to a_4.png, where the services find them by name. Results are compared
 * by frame pointer, so they must be the very frames that were cached. Tests of a visible change
 * run a scene and step the harness, which moves the actions on.
 */
#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/services/AnimateCreator.h"
#include "game/services/CommonFunction.h"

namespace {
class FrameAnimations : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Texture* texture = eng::TestHarness::makeTexture(64, 16, {255, 255, 255, 255});
        auto& cache = eng::SpriteFrameCache::getInstance();
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "a_" + std::to_string(i) + ".png";
            // Cuts the 64-pixel strip into four 16-pixel cells: frame 3 starts at x = 32. Slot 0
            // of the array stays null so that indexes match the names.
            frames[i] = eng::SpriteFrame::create(texture, eng::Rect((i - 1) * 16.0f, 0, 16, 16));
            cache.addSpriteFrame(frames[i], name);
        }
    }
    std::vector<eng::SpriteFrame*> framesOf(eng::Animation* animation) {
        std::vector<eng::SpriteFrame*> out;
        for (const auto& f : animation->getFrames()) out.push_back(f.get());
        return out;
    }

    eng::TestHarness harness;
    eng::SpriteFrame* frames[5] = {};
};
}  // namespace

TEST_F(FrameAnimations, NumberedFramesCountUpOrDown) {
    // A first number above the last counts down, so 3 to 1 asks for a_3, a_2 and a_1.
    eng::Animation* down = AnimateCreator::createAnimation("a_%d.png", 3, 1, 0.1f);
    EXPECT_EQ(framesOf(down), (std::vector<eng::SpriteFrame*>{frames[3], frames[2], frames[1]}));
    eng::Animation* up = CommonFunction::createCCAnimation("a_%d.png", 2, 4, 0.2f);
    EXPECT_EQ(framesOf(up), (std::vector<eng::SpriteFrame*>{frames[2], frames[3], frames[4]}));
    EXPECT_FLOAT_EQ(up->getDelayPerUnit(), 0.2f);
    EXPECT_EQ(up->getLoops(), 1u);
    EXPECT_FALSE(up->getRestoreOriginalFrame());
    EXPECT_EQ(framesOf(AnimateCreator::createAnimation("a_%d.png", 4, 4, 0.1f)),
              std::vector<eng::SpriteFrame*>{frames[4]});
}

TEST_F(FrameAnimations, NamedFramesKeepListOrderAndSkipMissingOnes) {
    eng::SpriteFrameCache::getInstance().setMissHandler(nullptr);
    eng::Animation* animation =
        AnimateCreator::createAnimation({"a_4.png", "nothing.png", "a_1.png"}, 0.1f);
    EXPECT_EQ(framesOf(animation), (std::vector<eng::SpriteFrame*>{frames[4], frames[1]}));
}

TEST_F(FrameAnimations, AnimateLeavesTheSpriteOnTheLastFrame) {
    auto* scene = eng::Scene::create();
    auto* sprite = eng::Sprite::createWithSpriteFrame(frames[1]);
    scene->addChild(sprite);
    harness.runScene(scene);
    sprite->runAction(CommonFunction::createCCAnimate("a_%d.png", 2, 4, 0.1f));
    // Three frames of 0.1 seconds end at 0.3, so the action is over and the last frame must have
    // stayed.
    harness.advanceSeconds(0.5f);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[4]);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimations, SetNodeFrameNameShowsTheFrameAtTheNextActionStep) {
    auto* scene = eng::Scene::create();
    auto* sprite = eng::Sprite::createWithSpriteFrame(frames[1]);
    scene->addChild(sprite);
    harness.runScene(scene);
    CommonFunction::setNodeFrameName(sprite, "a_3.png");
    // The change runs as an action, so nothing shows until the harness steps.
    EXPECT_EQ(sprite->getSpriteFrame(), frames[1]);
    harness.advanceFrames(2);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[3]);
    // A null node and a null name must both leave the sprite as it is; the cast gives the bare
    // null a node type.
    CommonFunction::setNodeFrameName(static_cast<eng::Node*>(nullptr), "a_3.png");
    CommonFunction::setNodeFrameName(sprite, nullptr);
    harness.advanceFrames(2);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[3]);
}

TEST_F(FrameAnimations, SetNodeFrameNameOnAButtonChangesEveryImage) {
    auto* scene = eng::Scene::create();
    // Three separate sprites, so an image left unchanged would be noticed.
    auto* button = eng::MenuItemSprite::create(eng::Sprite::createWithSpriteFrame(frames[1]),
                                               eng::Sprite::createWithSpriteFrame(frames[1]),
                                               eng::Sprite::createWithSpriteFrame(frames[1]));
    scene->addChild(eng::Menu::create(button, nullptr));
    harness.runScene(scene);
    CommonFunction::setNodeFrameName(button, "a_2.png");
    harness.advanceFrames(2);
    for (eng::Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()})
        EXPECT_EQ(static_cast<eng::Sprite*>(image)->getSpriteFrame(), frames[2]);
    // Missing images are skipped.
    auto* bare =
        eng::MenuItemSprite::create(eng::Sprite::createWithSpriteFrame(frames[1]), nullptr);
    // Only the normal image was given here; getting past the call is the check.
    CommonFunction::setNodeFrameName(bare, "a_3.png");
}
