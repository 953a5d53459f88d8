// The content notice before the first stage of a fresh save, and the options overlay opened
// from the title and from the pause overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/FocusNavigator.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/store/KeyValueStore.h"
#include "game/screens/NoticeLayer.h"
#include "game/screens/OptionsLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/TextButton.h"
#include "game/screens/TitleLayer.h"
#include "game/services/PlayerOptions.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screens_test::ScreensFixture;

// Looks at direct children only and returns the first that casts to T, or null when there is none.
// The tests use the null to tell that an overlay is closed.
template <typename T>
T* childOfType(eng::Node* parent) {
    for (eng::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

class NoticeTest : public ScreensFixture {
  protected:
    // Every call runs a new scene, so a layer from an earlier call must not be used afterwards.
    // The stage layer has to be the scene's first child, otherwise the cast gives null.
    SelectStageLayer* open() {
        harness->runScene(SelectStageLayer::scene());
        return dynamic_cast<SelectStageLayer*>(running()->getChildren().at(0));
    }
    // The buttons are found through the menu of chapter 1, where each carries its stage number as
    // its tag. Stages of other chapters are not reached this way.
    eng::Node* stageButton(SelectStageLayer* layer, int stage) {
        eng::Node* menu = layer->getChildByTag(SelectStageLayer::kPagesTag)
                              ->getChildByTag(SelectStageLayer::kChapterMenuBaseTag + 1);
        return menu->getChildByTag(stage);
    }
};

TEST_F(NoticeTest, AFreshSaveReadsTheNoticeOnceBeforeItsFirstStage) {
    SelectStageLayer* layer = open();
    tapNode(stageButton(layer, 1));
    NoticeLayer* notice = childOfType<NoticeLayer>(layer);
    // An ASSERT, because the lines below use the pointer; a plain EXPECT would go on and crash.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(childOfType<PauseLayer>(layer), nullptr) << "the loading waits for the notice";

    // Its switch is the options' own.
    eng::MenuItem* reduced = notice->getItem(NoticeLayer::kReducedFlashingTag);
    ASSERT_NE(reduced, nullptr);
    tapNode(reduced);
    // The switch writes to the stored options directly, before Continue is pressed, and its own
    // text follows.
    EXPECT_TRUE(PlayerOptions::getReducedFlashing());
    EXPECT_EQ(TextButton::getText(reduced), "REDUCED FLASHING: ON");

    tapNode(notice->getItem(NoticeLayer::kContinueTag));
    // One press of Continue does three things: it removes the notice, opens the loading overlay
    // that was held back, and stores that the notice was seen.
    EXPECT_EQ(childOfType<NoticeLayer>(layer), nullptr);
    ASSERT_NE(childOfType<PauseLayer>(layer), nullptr);
    EXPECT_TRUE(PlayerOptions::getNoticeSeen());

    // The next visit goes straight to the loading overlay.
    layer = open();
    // The save still holds the seen flag, so the same tap now skips the notice.
    tapNode(stageButton(layer, 1));
    EXPECT_EQ(childOfType<NoticeLayer>(layer), nullptr);
    EXPECT_NE(childOfType<PauseLayer>(layer), nullptr);

    // A fresh save shows it again.
    eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
    // The store was replaced by an empty one in memory, and the seen flag went with the old one.
    layer = open();
    tapNode(stageButton(layer, 1));
    EXPECT_NE(childOfType<NoticeLayer>(layer), nullptr);
}

class OptionsOverlayTest : public ScreensFixture {
  protected:
    void press(OptionsLayer* options, int tag, int times = 1) {
        // The item is looked up again for each press, so nothing depends on it staying the same
        // object between presses.
        for (int i = 0; i < times; ++i) tapNode(options->getItem(tag));
    }
};

TEST_F(OptionsOverlayTest, TheTitleOpensItBesideItsIconsWhichKeepTheirPlaces) {
    harness->runScene(TitleLayer::scene());
    auto* title = dynamic_cast<TitleLayer*>(running());
    ASSERT_NE(title, nullptr);
    eng::Node* icons = title->getChildByTag(TitleLayer::kIconMenuTag);
    const float shareWidth =
        icons->getChildByTag(TitleLayer::kShareItemTag)->getBoundingBox().size.width;
    // The icon menu is placed by its centre: half the width of three icons with 10-point gaps,
    // plus a 10-point margin. Icons 50 points wide would give (60 * 3 - 10) / 2 + 10 = 95. The
    // options button must not shift this.
    EXPECT_FLOAT_EQ(icons->getPositionX(), ((shareWidth + 10.0f) * 3.0f - 10.0f) * 0.5f + 10.0f);
    eng::Node* menu = title->getChildByTag(TitleLayer::kOptionsMenuTag);
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->getPositionY(), icons->getPositionY());
    EXPECT_GT(menu->getPositionX(), icons->getPositionX());

    tapNode(menu->getChildByTag(TitleLayer::kOptionsItemTag));
    auto* options = title->getChildByTag<OptionsLayer>(TitleLayer::kOptionsTag);
    ASSERT_NE(options, nullptr);
    tapNode(options->getItem(OptionsLayer::kCloseTag));
    // Closing takes the overlay off the title, so looking up its tag finds nothing.
    EXPECT_EQ(title->getChildByTag(TitleLayer::kOptionsTag), nullptr);
}

TEST_F(OptionsOverlayTest, EveryControlChangesItsStoredOptionAndShowsIt) {
    harness->runScene(eng::Scene::create());
    OptionsLayer* options = OptionsLayer::create();
    running()->addChild(options);
    // Each press moves a value by ten: three presses take the music from 100 to 70, and two take
    // the brightness from 0 to 20.
    press(options, OptionsLayer::kMusicDownTag, 3);
    // Ten presses already reach 0, so the last two show that the value stops there and does not go
    // negative.
    press(options, OptionsLayer::kEffectsDownTag, 12);  // past the bottom
    press(options, OptionsLayer::kBrightnessUpTag, 2);
    press(options, OptionsLayer::kReducedFlashingTag);
    press(options, OptionsLayer::kCaptionsTag);
    EXPECT_EQ(PlayerOptions::getMusicVolume(), 70);
    EXPECT_EQ(PlayerOptions::getEffectsVolume(), 0);
    EXPECT_EQ(PlayerOptions::getBrightness(), 20);
    EXPECT_TRUE(PlayerOptions::getReducedFlashing());
    EXPECT_TRUE(PlayerOptions::getCaptions());
    EXPECT_EQ(options->getValueText(OptionsLayer::kMusicValueTag), "70%");
    EXPECT_EQ(options->getValueText(OptionsLayer::kEffectsValueTag), "0%");
    EXPECT_EQ(options->getValueText(OptionsLayer::kBrightnessValueTag), "20%");
    EXPECT_EQ(TextButton::getText(options->getItem(OptionsLayer::kReducedFlashingTag)), "ON");
    // The sound engine takes fractions, so 70 percent becomes 0.7. It must follow at once, while
    // the overlay is still open.
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    // The second press switches captions off again, so the control toggles rather than only
    // switching on.
    press(options, OptionsLayer::kCaptionsTag);
    EXPECT_FALSE(PlayerOptions::getCaptions());
}

TEST_F(OptionsOverlayTest, ThePauseOverlayOpensItAndStaysBeneath) {
    harness->runScene(eng::Scene::create());
    // Without a delegate and with loading off, this is the plain pause overlay.
    PauseLayer* pause = PauseLayer::create(nullptr, false);
    running()->addChild(pause);
    eng::Node* menu = pause->getChildByTag(PauseLayer::kOptionsMenuTag);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getChildByTag(PauseLayer::kOptionsItemTag));
    auto* options = pause->getChildByTag<OptionsLayer>(PauseLayer::kOptionsTag);
    ASSERT_NE(options, nullptr);
    // The pause buttons beneath do not react while it is open.
    tapNode(
        pause->getChildByTag(PauseLayer::kPauseMenuTag)->getChildByTag(PauseLayer::kResumeItemTag));
    // Resume would have closed the pause overlay, so its still being in the scene shows that the
    // tap was held off by the options above it.
    EXPECT_EQ(pause->getParent(), running());
    tapNode(options->getItem(OptionsLayer::kCloseTag));
    EXPECT_EQ(pause->getChildByTag(PauseLayer::kOptionsTag), nullptr);
}

}  // namespace

namespace {

TEST_F(OptionsOverlayTest, KeysAndControllerReachEveryControlAndEscCloses) {
    harness->runScene(eng::Scene::create());
    OptionsLayer* options = OptionsLayer::create();
    running()->addChild(options);
    eng::FocusNavigator* keys = eng::FocusNavigator::getActive();
    ASSERT_NE(keys, nullptr);
    // The focus starts on CLOSE, so a key press right after opening leaves the options without
    // changing one.
    EXPECT_EQ(keys->getFocusedItem(), options->getItem(OptionsLayer::kCloseTag));
    // The loop relies on the tags running without a gap from the music's down button to CLOSE. A
    // control with a tag outside that range would not be checked.
    for (int tag = OptionsLayer::kMusicDownTag; tag <= OptionsLayer::kCloseTag; ++tag) {
        const std::vector<eng::MenuItem*> reachable = keys->collectItems();
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), options->getItem(tag)),
                  reachable.end())
            << tag;
    }
    // Up from CLOSE is the captions switch; pressing it switches captions on.
    ASSERT_TRUE(keys->moveFocus({0.0f, 1.0f}));
    // Upwards is positive y, and the captions switch is the nearest control that way.
    EXPECT_EQ(keys->getFocusedItem(), options->getItem(OptionsLayer::kCaptionsTag));
    ASSERT_TRUE(keys->pressFocused());
    EXPECT_TRUE(PlayerOptions::getCaptions());
    // Going back closes the overlay without moving the focus to CLOSE first.
    ASSERT_TRUE(keys->goBack());
    EXPECT_EQ(childOfType<OptionsLayer>(running()), nullptr);
}

}  // namespace
