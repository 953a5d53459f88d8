// The ending after the last stage: the taps through its two texts, the timeline after the
// second one, that no extra tap changes anything, and the single hand-over to the result
// screen with the ending's own values.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScreensTestSupport.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/screens/ClearGameLayer.h"
#include "game/screens/ClearLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/services/VisibleRect.h"

namespace {

using screens_test::ScreensFixture;

// Walks the ending from its closing picture to the result screen with taps and elapsed frames,
// reading the layer's step, its menu's children and its sprites along the way. Three taps matter,
// in order: one for each text and one that starts a timeline which then runs without input. The
// texts are added to the same menu as the background, so the menu's child count shows how far the
// taps have come, while the scare and the final pictures hang from the layer itself.
class ClearGameLayerTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The scare picture comes from the shared cut-in atlas.
        ASSERT_TRUE(
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("main_gameimage_4.plist"));
    }

    // Uses EXPECT with a null return because ASSERT needs a void function; callers assert on the
    // result. The recorded host calls are cleared once the scene runs, so later counts hold only
    // what the ending does after it has entered.
    ClearGameLayer* show(GameMode mode = GameModeNormal, long long score = 30) {
        eng::Scene* scene = ClearGameLayer::scene(mode, score, true, 30);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        harness->runScene(scene);
        host.clearCalls();
        return scene->getChildByTag<ClearGameLayer>(1);
    }
    // Two frames: the finger goes down, and up (the lift activates the item under it).
    void tapScreen() { harness->tap(VisibleRect::center()); }
    eng::Node* menuChild(ClearGameLayer* layer, int tag) {
        return layer->getMenu()->getChildByTag(tag);
    }
    // Counts entries rather than looking at the running scene, so a second hand-over would show
    // even if it ended on a screen of the same kind.
    int resultScreensEntered() const {
        const auto codes = sceneCodes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), "2"));
    }
    ClearLayer* runningResult() {
        eng::Scene* scene = running();
        return scene ? scene->getChildByTag<ClearLayer>(1) : nullptr;
    }
};

TEST_F(ClearGameLayerTest, WithoutATapTheClosingPictureStaysForever) {
    ClearGameLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    auto* back =
        dynamic_cast<eng::MenuItemSprite*>(menuChild(layer, ClearGameLayer::kBackgroundTag));
    ASSERT_NE(back, nullptr);
    const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
    EXPECT_FLOAT_EQ(back->getScaleX(), rate.x);
    EXPECT_FLOAT_EQ(back->getScaleY(), rate.y);
    const eng::Size win = director().getWinSize();
    EXPECT_EQ(layer->getMenu()->getPosition(), eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    // A minute is far longer than the whole timeline after the texts, so a step that moved by
    // itself would show here.
    harness->advanceSeconds(60.0f);
    EXPECT_EQ(layer->getStep(), ClearGameLayer::StepWaiting);
    EXPECT_EQ(layer->getMenu()->getChildrenCount(), 1u);
    EXPECT_EQ(running()->getChildByTag<ClearGameLayer>(1), layer);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(ClearGameLayerTest, EachTapShowsTheNextTextAndAStepOutOfTurnDoesNothing) {
    ClearGameLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    tapScreen();
    EXPECT_EQ(layer->getStep(), ClearGameLayer::StepFirstText);
    eng::Node* first = menuChild(layer, ClearGameLayer::kFirstTextTag);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 2);
    harness->advanceSeconds(0.6f);
    EXPECT_EQ(first->getOpacity(), 255);

    // The background's step again, now out of turn.
    layer->showText01(nullptr);
    // Two children are the background and the first text; a repeated step that was let through
    // would add a third.
    EXPECT_EQ(layer->getMenu()->getChildrenCount(), 2u);

    tapScreen();
    EXPECT_EQ(layer->getStep(), ClearGameLayer::StepSecondText);
    ASSERT_NE(menuChild(layer, ClearGameLayer::kSecondTextTag), nullptr);
    // Both earlier steps are called directly, past the menu, so it is the layer's own step that
    // must turn them away.
    layer->showText01(nullptr);
    layer->showText02(nullptr);
    EXPECT_EQ(layer->getMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(layer->getStep(), ClearGameLayer::StepSecondText);
}

TEST_F(ClearGameLayerTest, AfterTheSecondTextTheScareTheFinalPicturesAndTheResultKeepTheirTimes) {
    ClearGameLayer* layer = show(GameModePremium, 30);
    ASSERT_NE(layer, nullptr);
    tapScreen();
    tapScreen();
    // The scare's sound depends on whether a shared random number is even. A second generator with
    // the same seed foretells that number, provided the scare's draw is the first one after this
    // line. Seed before the tap that starts the timeline.
    eng::Random::shared().seed(3);
    const bool even = eng::Random(3).next() % 2 == 0;
    tapScreen();  // the second text: the clock below starts here
    ASSERT_EQ(layer->getStep(), ClearGameLayer::StepQuiet);
    eng::Node* first = menuChild(layer, ClearGameLayer::kFirstTextTag);
    eng::Node* second = menuChild(layer, ClearGameLayer::kSecondTextTag);

    const double start = harness->getElapsedSeconds();
    // Moves to a time counted from the start, not by a length, so the frames a tap uses up don't
    // push later checks back. After at(0.55) and a two-frame tap, 35 frames have gone, and
    // at(3.95) runs the remaining 202 to reach frame 237. Times must be given in rising order,
    // since the frame count would otherwise be negative.
    auto at = [&](double seconds) {
        const double left = start + seconds - harness->getElapsedSeconds();
        harness->advanceFrames(static_cast<int>(left * 60.0 + 0.5));
    };
    at(0.55f);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(second->getOpacity(), 0);
    // Taps while it waits do nothing.
    tapScreen();
    at(3.95f);
    // Checked 0.05 s before the four-second mark and again 0.05 s after it, which pins the scare
    // and its sound to within a few frames.
    EXPECT_EQ(layer->getChildByTag(ClearGameLayer::kScareTag), nullptr);
    EXPECT_TRUE(effectsPlayed().empty());

    at(4.05f);
    auto* scare = layer->getChildByTag<eng::Sprite>(ClearGameLayer::kScareTag);
    ASSERT_NE(scare, nullptr);
    EXPECT_EQ(scare->getSpriteFrame()->getName(), "main_cut_in_mob.png");
    EXPECT_EQ(scare->getPosition(), VisibleRect::center());
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{even ? "SE_CutIn_Horror4.mp3" : "SE_CutIn_Horror6.mp3"}));
    EXPECT_EQ(layer->getStep(), ClearGameLayer::StepScare);
    at(4.15f);
    EXPECT_EQ(scare->getOpacity(), 255);
    tapScreen();
    // The tap during the scare must not shorten it: the picture is still full just before nine
    // seconds and has faded by 9.55.
    at(8.95f);
    EXPECT_EQ(scare->getOpacity(), 255);
    at(9.55f);
    EXPECT_EQ(scare->getOpacity(), 0);
    EXPECT_EQ(layer->getChildByTag(ClearGameLayer::kFinalTag), nullptr);

    at(10.05f);
    auto* last = layer->getChildByTag<eng::Sprite>(ClearGameLayer::kFinalTag);
    auto* overlay = layer->getChildByTag<eng::Sprite>(ClearGameLayer::kFinalOverlayTag);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(last->getOpacity(), 255);
    EXPECT_EQ(last->getScaleX(), 1.0f);
    // The final picture is opaque at once while its overlay is still fading in, and the overlay is
    // full by 10.6 s.
    EXPECT_LT(overlay->getOpacity(), 255);
    at(10.6f);
    EXPECT_EQ(overlay->getOpacity(), 255);
    tapScreen();

    at(11.95f);
    EXPECT_EQ(resultScreensEntered(), 0);
    at(12.5f);
    ClearLayer* result = runningResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getGameMode(), GameModePremium);
    EXPECT_EQ(result->getScorePoint(), 30);
    EXPECT_TRUE(result->getClear());
    EXPECT_EQ(result->getStage(), 30);
    // Five more seconds give a second hand-over time to happen; the same layer must still be
    // running.
    harness->advanceSeconds(5.0f);
    EXPECT_EQ(resultScreensEntered(), 1);
    EXPECT_EQ(runningResult(), result);
}

}  // namespace
