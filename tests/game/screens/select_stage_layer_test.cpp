/*
 * Drives the stage select screen through the harness, mostly by tapping nodes, and checks which
 * stages are open, which page shows, which scene follows and what is reported or played. The
 * fixture's static helpers walk down from the layer by tag, so they depend on the layout of 30
 * stages in six chapters of five, three chapters to a page. Tests that need certain stages open
 * store that before they call open(). They advance the clock themselves, which lets them tap in
 * the middle of a page flip or under the loading overlay.
 */
#include <gtest/gtest.h>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/services/PlayerOptions.h"
#include "game/services/PrivateUserDefault.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screens_test::ScreensFixture;

class SelectStageLayerTest : public ScreensFixture {
  protected:
    // A save that has read the content notice (its own tests show it on a fresh one).
    SelectStageLayer* open() {
        PlayerOptions::setNoticeSeen(true);
        harness->runScene(SelectStageLayer::scene());
        auto* layer = dynamic_cast<SelectStageLayer*>(running()->getChildren().at(0));
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    // Flipping moves this one node sideways, so the chapter menus inside keep their positions
    // within it.
    static eng::Node* pages(SelectStageLayer* layer) {
        return layer->getChildByTag(SelectStageLayer::kPagesTag);
    }
    // Stages are grouped in fives and each button's tag is its stage number: stage 5 gives (5 - 1)
    // / 5 + 1 = chapter 1, stage 6 gives chapter 2. The result is null if the chapter's menu is
    // missing.
    static eng::MenuItemSprite* stageButton(SelectStageLayer* layer, int stage) {
        const int chapter = (stage - 1) / 5 + 1;
        eng::Node* menu =
            pages(layer)->getChildByTag(SelectStageLayer::kChapterMenuBaseTag + chapter);
        return menu ? menu->getChildByTag<eng::MenuItemSprite>(stage) : nullptr;
    }
    // Recovers the name by comparing the shown frame with the thirty numbered ones in the cache. A
    // frame that matches none of them counts as the lock, and a button without a sprite frame
    // gives an empty name, which no expectation equals.
    static std::string frameName(eng::MenuItemSprite* button) {
        auto* sprite = dynamic_cast<eng::Sprite*>(button->getNormalImage());
        if (!sprite || !sprite->getSpriteFrame())
            return {};
        for (int s = 1; s <= 30; ++s) {
            const std::string name = "main_select_stage_" + std::to_string(s) + ".png";
            if (sprite->isFrameDisplayed(
                    eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name)))
                return name;
        }
        return "main_select_stage_lock.png";
    }
    static eng::Node* arrowMenu(SelectStageLayer* layer, bool left) {
        return layer->getChildByTag(left ? SelectStageLayer::kLeftMenuTag
                                         : SelectStageLayer::kRightMenuTag);
    }
    static eng::Node* arrowItem(SelectStageLayer* layer, bool left) {
        return arrowMenu(layer, left)
            ->getChildByTag(left ? SelectStageLayer::kLeftItemTag
                                 : SelectStageLayer::kRightItemTag);
    }
    // Looks only at the layer's direct children and fails the test if it meets a second overlay,
    // so a call also checks that there is at most one.
    static PauseLayer* loadingOverlay(SelectStageLayer* layer) {
        PauseLayer* found = nullptr;
        for (eng::Node* child : layer->getChildren())
            if (auto* overlay = dynamic_cast<PauseLayer*>(child)) {
                EXPECT_EQ(found, nullptr) << "more than one loading overlay";
                found = overlay;
            }
        return found;
    }
};

TEST_F(SelectStageLayerTest, ReportsItselfAndLaysOutTwoPagesOfThreeChapters) {
    SelectStageLayer* layer = open();
    EXPECT_EQ(sceneCodes(), std::vector<std::string>{"5"});
    EXPECT_EQ(layer->getPageCount(), 2);
    const float w = director().getWinSize().width;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        eng::Node* menu =
            pages(layer)->getChildByTag(SelectStageLayer::kChapterMenuBaseTag + chapter);
        ASSERT_NE(menu, nullptr) << chapter;
        EXPECT_EQ(menu->getChildrenCount(), 5u) << chapter;
        const int page = (chapter - 1) / 3;
        // Chapters 1 to 3 are on page 0 and 4 to 6 on page 1, one window width further right: at
        // 320 points the menus sit at x 160 and 480.
        EXPECT_FLOAT_EQ(menu->getPositionX(), w * 0.5f + page * w) << chapter;
        for (eng::Node* button : menu->getChildren()) {
            EXPECT_GE(button->getTag(), (chapter - 1) * 5 + 1);
            EXPECT_LE(button->getTag(), chapter * 5);
        }
    }
    // Rows go down the page: chapter 1 above 2 above 3, and the same on page 1.
    auto rowY = [&](int chapter) {
        return pages(layer)
            ->getChildByTag(SelectStageLayer::kChapterMenuBaseTag + chapter)
            ->getPositionY();
    };
    EXPECT_GT(rowY(1), rowY(2));
    EXPECT_GT(rowY(2), rowY(3));
    EXPECT_FLOAT_EQ(rowY(1), rowY(4));
    // The lowest row clears the back-to-title button.
    eng::Node* titleMenu = layer->getChildByTag(SelectStageLayer::kTitleMenuTag);
    const eng::Rect back =
        titleMenu->getChildByTag(SelectStageLayer::kTitleItemTag)->getBoundingBox();
    // The button's box is relative to its menu, so the menu's own y is added before it is compared
    // with the row.
    EXPECT_GT(rowY(3), titleMenu->getPositionY() + back.getMaxY());
}

TEST_F(SelectStageLayerTest, LocksEveryStageAboveTheUnlockedOne) {
    // 0 stands for nothing unlocked yet and must still open stage 1; 16 puts the boundary just
    // inside the second page, and 30 leaves no lock.
    for (int unlocked : {0, 1, 16, 30}) {
        PrivateUserDefault::setUnlockedStage(unlocked);
        SelectStageLayer* layer = open();
        // From here to the end of the iteration this name hides the fixture's open(), so the layer
        // has to be opened first.
        const int open = unlocked > 0 ? unlocked : 1;
        EXPECT_EQ(layer->getUnlockStage(), open);
        for (int stage = 1; stage <= 30; ++stage) {
            eng::MenuItemSprite* button = stageButton(layer, stage);
            ASSERT_NE(button, nullptr) << stage;
            EXPECT_EQ(button->isEnabled(), stage <= open) << unlocked << ": stage " << stage;
            EXPECT_EQ(frameName(button), stage <= open
                                             ? "main_select_stage_" + std::to_string(stage) + ".png"
                                             : "main_select_stage_lock.png")
                << unlocked << ": stage " << stage;
        }
    }
}

TEST_F(SelectStageLayerTest, ArrowsFlipPagesAndIgnoreTapsDuringAFlip) {
    SelectStageLayer* layer = open();
    EXPECT_FALSE(arrowMenu(layer, true)->isVisible());
    EXPECT_TRUE(arrowMenu(layer, false)->isVisible());

    tapNode(arrowItem(layer, false));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    // Mid-flip: another tap on the right arrow does nothing.
    harness->advanceSeconds(0.1f);
    tapNode(arrowItem(layer, false));
    harness->advanceSeconds(0.4f);
    const float w = director().getWinSize().width;
    EXPECT_FLOAT_EQ(pages(layer)->getPositionX(), -w);
    EXPECT_EQ(layer->getCurrentPage(), 1);
    // Still a single sound, so the second tap was dropped and not queued.
    EXPECT_EQ(effectsPlayed().size(), 1u);
    EXPECT_TRUE(arrowMenu(layer, true)->isVisible());
    EXPECT_FALSE(arrowMenu(layer, false)->isVisible());

    // The hidden right arrow is not pressable either.
    tapNode(arrowItem(layer, false));
    harness->advanceSeconds(0.4f);
    EXPECT_EQ(layer->getCurrentPage(), 1);

    tapNode(arrowItem(layer, true));
    harness->advanceSeconds(0.4f);
    EXPECT_FLOAT_EQ(pages(layer)->getPositionX(), 0.0f);
    EXPECT_FALSE(arrowMenu(layer, true)->isVisible());
    EXPECT_TRUE(arrowMenu(layer, false)->isVisible());
}

TEST_F(SelectStageLayerTest, ChosenStageOpensOneLoadingOverlayThenStartsThePlaySceneOnce) {
    // Three open stages let the test choose stage 2 and still have stage 1 open to tap beneath the
    // overlay.
    PrivateUserDefault::setUnlockedStage(3);
    SelectStageLayer* layer = open();
    eng::MenuItemSprite* stage2 = stageButton(layer, 2);
    tapNode(stage2);
    tapNode(stage2);  // disabled by the first press
    ASSERT_NE(loadingOverlay(layer), nullptr);
    EXPECT_FALSE(stage2->isEnabled());
    EXPECT_EQ(sceneCodes(), (std::vector<std::string>{"5", "4"}));
    EXPECT_EQ(layer->getStage(), 2);
    EXPECT_TRUE(layer->getShowHelp());
    // The overlay blocks the open stages beneath it.
    const auto soundsBefore = effectsPlayed().size();
    tapNode(stageButton(layer, 1));
    EXPECT_EQ(layer->getStage(), 2);
    // Stage 1 is still enabled, so it was the overlay that stopped the tap and not a disabled
    // button.
    EXPECT_TRUE(stageButton(layer, 1)->isEnabled());
    EXPECT_EQ(effectsPlayed().size(), soundsBefore);

    harness->advanceSeconds(5.1f);
    PauseLayer* overlay = loadingOverlay(layer);
    eng::Node* start =
        overlay->getChildByTag(PauseLayer::kStartMenuTag)->getChildByTag(PauseLayer::kStartItemTag);
    // Pressed twice to check that a single play request is made, carrying the stage and the help
    // flag the layer held.
    tapNode(start);
    tapNode(start);
    ASSERT_EQ(playRequests.size(), 1u);
    EXPECT_EQ(playRequests[0].mode, GameModeNormal);
    EXPECT_EQ(playRequests[0].stage, 2);
    EXPECT_TRUE(playRequests[0].showHelp);
    EXPECT_EQ(effectsPlayed().back(), "SE_Enter.mp3");
    EXPECT_EQ(audio->getMusicState(), eng::RecordingAudioBackend::State::Stopped);
    harness->advanceSeconds(1.0f);
    EXPECT_EQ(running(), playScene);
}

TEST_F(SelectStageLayerTest, BackToTitleFadesToTheTitleOnce) {
    SelectStageLayer* layer = open();
    eng::Node* back = layer->getChildByTag(SelectStageLayer::kTitleMenuTag)
                          ->getChildByTag(SelectStageLayer::kTitleItemTag);
    tapNode(back);
    tapNode(back);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    // While the fade lasts the transition itself is the running scene; the title takes its place
    // when it ends.
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(running()), nullptr);
    harness->advanceSeconds(1.0f);
    EXPECT_NE(dynamic_cast<TitleLayer*>(running()), nullptr);
}

}  // namespace
