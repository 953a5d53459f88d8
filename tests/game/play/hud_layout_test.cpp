// Where the heads-up display, the tap-to-start overlay and the game layer's controls sit, by
// the numbers they are laid out from.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/play/GameLayer.h"
#include "game/play/InputLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/VisibleRect.h"

namespace {

using play_test::PlayFixture;

// Expected places are worked out from the window size and from the measured boxes of other nodes,
// in the order in which they depend on each other: score frame, then label, pause button and
// icons; help picture, then tap sign. A change of artwork size therefore moves the expected values
// along, while a changed margin or anchor fails the test.
class HudLayoutTest : public PlayFixture {
  protected:
    static eng::Vec2 window() {
        const eng::Size win = eng::Director::getInstance().getWinSize();
        return {win.width, win.height};
    }
    // An empty string stands for a missing sprite or frame, so the comparison fails instead of
    // crashing.
    static std::string frameName(const eng::Sprite* sprite) {
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
    // These nodes use one constant as both tag and z-order, so renumbering one changes the drawing
    // order too. The ASSERT leaves only this helper, not the calling test.
    static void expectTagIsZ(const eng::Node* node, int tag) {
        ASSERT_NE(node, nullptr) << tag;
        EXPECT_EQ(node->getTag(), tag);
        EXPECT_EQ(node->getLocalZOrder(), tag);
    }
};

TEST_F(HudLayoutTest, ThePlateThePauseButtonAndTheIconsHangFromTheScoreFrame) {
    GameScene* scene = startScene(2);
    ASSERT_NE(scene, nullptr);
    const eng::Vec2 win = window();

    auto* frame = scene->getChildByTag<eng::Sprite>(GameScene::kScoreFrameTag);
    expectTagIsZ(frame, GameScene::kScoreFrameTag);
    EXPECT_EQ(frameName(frame), "main_frame_score.png");
    EXPECT_EQ(frame->getAnchorPoint(), eng::Vec2(1.0f, 1.0f));
    EXPECT_EQ(frame->getPosition(), eng::Vec2(win.x - 10.0f, win.y - 5.0f));
    // The frame is a direct child of the scene, so this box is in scene coordinates and can be
    // compared with the positions of the other children.
    const eng::Rect r = frame->getBoundingBox();

    eng::Label* label = scene->getScoreLabel();
    expectTagIsZ(label, GameScene::kScoreLabelTag);
    EXPECT_EQ(label->getString(), "STAGE 02");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.1f);
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getPosition(), eng::Vec2(r.getMidX(), r.getMidY()));

    eng::Menu* pause = scene->getPauseMenu();
    expectTagIsZ(pause, GameScene::kPauseMenuTag);
    EXPECT_EQ(pause->getPosition(), eng::Vec2(30.0f, r.getMidY()));
    EXPECT_FALSE(pause->isEnabled()) << "the pause button waits for play";
    ASSERT_EQ(pause->getChildrenCount(), 1u);
    // The button's box is in the menu's coordinates, so it goes through the menu's transform to
    // give the right edge in the scene. An edge at 50 there puts the key icon's left side at 57.
    const float pauseRight = pause->getNodeToParentTransform()
                                 .apply(pause->getChildren()[0]->getBoundingBox())
                                 .getMaxX();

    eng::Sprite* item = scene->getItemCountSprite();
    expectTagIsZ(item, GameScene::kCountSpriteTag);
    EXPECT_EQ(item->getAnchorPoint(), eng::Vec2(1.0f, 0.5f));
    // Anchored at its right middle, so the icon's right edge stays 5 left of the score frame
    // whatever its width. The key icon is anchored at its left middle and grows the other way.
    EXPECT_EQ(item->getPosition(), eng::Vec2(r.getMinX() - 5.0f, r.getMidY()));

    eng::Sprite* key = scene->getKeyCountSprite();
    expectTagIsZ(key, GameScene::kCountSpriteTag);
    EXPECT_EQ(key->getAnchorPoint(), eng::Vec2(0.0f, 0.5f));
    EXPECT_EQ(key->getPosition(), eng::Vec2(pauseRight + 7.0f, r.getMidY()));
}

// Both rounds start stage 1 and differ only in the help flag. The help sprite exists in either
// case and is merely hidden when not wanted, so its box can be measured both times.
TEST_F(HudLayoutTest, TheTapOverlaySitsOnTheHelpPictureOrLowerWithoutIt) {
    for (bool showHelp : {true, false}) {
        SCOPED_TRACE(showHelp ? "with help" : "without help");
        GameScene* scene = startScene(1, showHelp);
        ASSERT_NE(scene, nullptr);
        const eng::Vec2 centre = window() * 0.5f;

        auto* shade = scene->getChildByTag<eng::LayerColor>(GameScene::kTapShadeTag);
        expectTagIsZ(shade, GameScene::kTapShadeTag);
        EXPECT_EQ(shade->getOpacity(), 128);
        EXPECT_EQ(shade->getColor(), eng::Color3B::BLACK);
        EXPECT_EQ(shade->getContentSize(), eng::Director::getInstance().getWinSize());

        auto* help = scene->getChildByTag<eng::Sprite>(GameScene::kHelpTag);
        expectTagIsZ(help, GameScene::kHelpTag);
        EXPECT_EQ(frameName(help), "help_help.png");
        EXPECT_EQ(help->getPosition(), centre);
        EXPECT_EQ(help->isVisible(), showHelp);
        const float top = help->getBoundingBox().getMaxY();

        auto* tap = scene->getChildByTag<eng::Sprite>(GameScene::kTapToStartTag);
        expectTagIsZ(tap, GameScene::kTapToStartTag);
        EXPECT_EQ(frameName(tap), "main_taptostart.png");
        EXPECT_EQ(tap->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        // The tap sign stands on its bottom edge. With a picture top at 400 it sits at 400 when
        // help is shown and at 300 when it is hidden.
        EXPECT_EQ(tap->getPosition(), eng::Vec2(centre.x, showHelp ? top : top * 0.75f));

        tapToStart();
        // The starting tap must remove all three nodes, the hidden help picture included.
        for (int tag : {GameScene::kTapToStartTag, GameScene::kHelpTag, GameScene::kTapShadeTag})
            EXPECT_EQ(scene->getChildByTag(tag), nullptr) << tag;
        // Drops the scene of this round, so the next one starts from a fresh director.
        eng::Director::getInstance().reset();
    }
}

TEST_F(HudLayoutTest, TheGameLayerStacksInputWorldJoystickAndItemButton) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* layer = scene->getGameLayer();
    expectTagIsZ(layer, GameScene::kGameLayerTag);
    expectTagIsZ(layer->getInputLayer(), GameLayer::kInputLayerTag);
    expectTagIsZ(layer->getChildByTag(GameLayer::kContainerTag), GameLayer::kContainerTag);

    JoyStickLayer* stick = layer->getJoyStick();
    expectTagIsZ(stick, GameLayer::kJoyStickTag);
    // The stick's centre is half its height above a 20-point gap over the ad strip. With a strip
    // of 50 and a stick 100 high, that is 50 + 20 + 50 = 120.
    const float stickY =
        GameViewHelper::getAdHeight() + 20.0f + 0.5f * stick->getJoyStickSize().height;
    EXPECT_EQ(stick->getPosition(), eng::Vec2(VisibleRect::center().x, stickY));

    eng::Sprite* button = layer->getButtonItem();
    expectTagIsZ(button, GameLayer::kItemButtonTag);
    EXPECT_EQ(frameName(button), "main_btn_item.png");
    // The button shares the stick's height on screen. Its x is half its width plus 20: a button 60
    // wide is placed at 50.
    EXPECT_EQ(button->getPosition(),
              eng::Vec2(0.5f * button->getContentSize().width + 20.0f, stickY));
}

}  // namespace
