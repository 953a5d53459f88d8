/*
 * Tests the loading plan as bare numbers, then the gauge, then the overlays inside a running
 * scene. The plan takes its random numbers from a function passed in, so the tests can force the
 * smallest and largest draws. The overlay tests share a screen with a button that counts presses
 * and a delegate that writes down its calls; a tap shows its effect in one or the other. An
 * overlay has to be opened and given a frame before it is tapped.
 */
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "game/screens/MeterSprite.h"
#include "game/screens/ModalLayer.h"
#include "game/screens/PauseDelegate.h"
#include "game/screens/PauseLayer.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screens_test::ScreensFixture;

// Adds up the three pairs of wait and move. This is compared with the plan's own `total`, so the
// two cannot drift apart.
float planLength(const PauseLayer::LoadingPlan& plan) {
    float total = 0.0f;
    for (int i = 0; i < 3; ++i) total += plan.waits[i] + plan.moves[i];
    return total;
}

TEST(LoadingPlanTest, SmallestDrawsLastFourSecondsAndLargestFive) {
    // Answering every draw with its lower bound gives the shortest plan; the upper bound below
    // gives the longest. Other draws are expected to fall between 4 and 5 seconds.
    const auto smallest = PauseLayer::makeLoadingPlan([](int min, int) { return min; });
    EXPECT_FLOAT_EQ(smallest.total, 4.0f);
    EXPECT_NEAR(planLength(smallest), 4.0f, 1e-5f);
    const auto largest = PauseLayer::makeLoadingPlan([](int, int max) { return max; });
    EXPECT_FLOAT_EQ(largest.total, 5.0f);
    EXPECT_NEAR(planLength(largest), 5.0f, 1e-5f);
    for (const auto& plan : {smallest, largest}) {
        // The steps are positions on the gauge, not amounts to add, so they must rise. The last
        // one is exactly 100 however the draws fall.
        EXPECT_LT(plan.steps[0], plan.steps[1]);
        EXPECT_LT(plan.steps[1], plan.steps[2]);
        EXPECT_EQ(plan.steps[2], 100.0f);
    }
    // Smallest draws: steps 40 + 40 + 20 of 100.
    EXPECT_FLOAT_EQ(smallest.steps[0], 40.0f);
    EXPECT_FLOAT_EQ(smallest.steps[1], 80.0f);
}

TEST(LoadingPlanTest, DrawsInTheDesignedOrderAndRanges) {
    std::vector<std::pair<int, int>> ranges;
    // Records each range asked for and answers with its lower bound. The order counts as well as
    // the ranges, because a seeded generator would give a different plan if two draws changed
    // places.
    PauseLayer::makeLoadingPlan([&](int min, int max) {
        ranges.emplace_back(min, max);
        return min;
    });
    const std::vector<std::pair<int, int>> expected{{40, 50}, {5, 20}, {20, 40}, {5, 20},
                                                    {5, 20},  {5, 20}, {20, 40}, {40, 60},
                                                    {40, 60}, {20, 30}};
    EXPECT_EQ(ranges, expected);
}

TEST(MeterSpriteTest, ClampsThePercentage) {
    eng::TestHarness harness;
    // The one frame serves as both pictures of the meter, since only the percentage is of interest
    // here.
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::create(eng::TestHarness::makeTexture(8, 4, eng::Color4B::RED),
                                 eng::Rect{0, 0, 8, 4}),
        "bar.png");
    MeterSprite* meter = MeterSprite::create("bar.png", "bar.png");
    ASSERT_NE(meter, nullptr);
    // A new meter is full, so a gauge that should start empty has to be set first.
    EXPECT_FLOAT_EQ(meter->getPercentage(), 100.0f);
    const std::pair<float, float> cases[] = {
        {-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {150, 100}};
    for (auto [set, shown] : cases) {
        meter->setPercentage(set);
        EXPECT_FLOAT_EQ(meter->getPercentage(), shown) << set;
    }
    // A null name or one that is not in the frame cache gives no meter at all, whichever of the
    // two pictures it is for.
    EXPECT_EQ(MeterSprite::create(nullptr, "bar.png"), nullptr);
    EXPECT_EQ(MeterSprite::create("bar.png", nullptr), nullptr);
    EXPECT_EQ(MeterSprite::create("bar.png", "no_such_bar.png"), nullptr);
}

// Keeps the calls in the order they came, so a test can check both what was reported and that
// nothing else was.
struct RecordingDelegate : PauseDelegate {
    std::vector<std::string> calls;
    void restartTouched(eng::Ref*) override { calls.push_back("restart"); }
    void titleTouched(eng::Ref*) override { calls.push_back("title"); }
    void moreAppsTouched(eng::Ref*) override { calls.push_back("moreApps"); }
    void playTouched() override { calls.push_back("play"); }
};

// A screen beneath the overlays with a button that counts its presses.
class OverlayTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        scene = eng::Scene::create();
        // At two pixels to a point the button is 320 x 480 points, so a tap that gets past an
        // overlay is counted nearly wherever it lands.
        auto* item = eng::MenuItemSprite::create(
            eng::Sprite::createWithTexture(
                eng::TestHarness::makeTexture(640, 960, eng::Color4B::BLUE)),
            nullptr, [this](eng::Ref*) { ++pressesBeneath; });
        auto* menu = eng::Menu::createWithItem(item);
        scene->addChild(menu, 1);
        harness->runScene(scene);
    }
    PauseLayer* openOverlay(bool loading, PauseDelegate* owner) {
        // An EXPECT, because gtest allows ASSERT only in functions that return nothing.
        PauseLayer* overlay = PauseLayer::create(owner, loading);
        EXPECT_NE(overlay, nullptr);
        scene->addChild(overlay, 117);
        // Closing removes the overlay; the test still looks at it afterwards.
        kept.emplace_back(overlay);
        harness->advanceFrames(1);
        return overlay;
    }
    // Gives null when the menu or the item is missing.
    static eng::MenuItem* item(PauseLayer* overlay, int menuTag, int itemTag) {
        eng::Node* menu = overlay->getChildByTag(menuTag);
        return menu ? menu->getChildByTag<eng::MenuItem>(itemTag) : nullptr;
    }

    eng::Scene* scene = nullptr;
    // These references keep closed overlays alive, so getParent() can still be asked after the
    // scene has let go of them.
    std::vector<eng::RefPtr<PauseLayer>> kept;
    int pressesBeneath = 0;
    RecordingDelegate owner;
};

TEST_F(OverlayTest, BareModalLayerBlocksTheScreenBeneath) {
    // A first press without an overlay proves that the button works; otherwise the blocked tap
    // below would prove nothing.
    tapNode(scene->getChildren().at(0)->getChildren().at(0));
    EXPECT_EQ(pressesBeneath, 1);
    ModalLayer* modal = ModalLayer::create();
    scene->addChild(modal, 50);
    harness->advanceFrames(1);
    harness->tap({160, 240});
    EXPECT_EQ(pressesBeneath, 1);
    modal->menuCloseCallBack(nullptr);
    harness->advanceFrames(1);
    // The same tap gets through again once the layer is closed, so the block ends with it.
    harness->tap({160, 240});
    EXPECT_EQ(pressesBeneath, 2);
}

TEST_F(OverlayTest, PauseModeButtonsReportAndCloseExceptMoreApps) {
    PauseLayer* overlay = openOverlay(false, &owner);
    EXPECT_EQ(overlay->getMenu(), overlay->getChildByTag(PauseLayer::kPauseMenuTag));
    EXPECT_EQ(overlay->getChildByTag(PauseLayer::kMeterTag), nullptr);
    harness->tap({160, 400});  // on the shade, off every button
    EXPECT_EQ(pressesBeneath, 0);

    // This button reports to the delegate but leaves the overlay open, unlike the two tested
    // below.
    tapNode(item(overlay, PauseLayer::kMoreAppsMenuTag, PauseLayer::kMoreAppsItemTag));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"moreApps"});
    EXPECT_EQ(overlay->getParent(), scene);

    tapNode(item(overlay, PauseLayer::kPauseMenuTag, PauseLayer::kResumeItemTag));
    // The resume button reports through restartTouched, so "restart" here means that play goes on.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"moreApps", "restart"}));
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(sceneCodes(), std::vector<std::string>{"0"});
    EXPECT_TRUE(effectsPlayed().empty());

    PauseLayer* second = openOverlay(false, &owner);
    tapNode(item(second, PauseLayer::kPauseMenuTag, PauseLayer::kTitleItemTag));
    // The list still holds the calls from the first overlay, so only its last entry belongs to
    // this press.
    EXPECT_EQ(owner.calls.back(), "title");
    EXPECT_EQ(sceneCodes(), (std::vector<std::string>{"0", "1"}));
    // The count covers the whole test, so the one ad belongs to the title button and resuming
    // asked for none.
    EXPECT_EQ(host.callsNamed("showInterstitialAdEveryTime").size(), 1u);
    EXPECT_EQ(second->getParent(), nullptr);
}

TEST_F(OverlayTest, PauseButtonsWithoutADelegateDoOnlyTheirOwnPart) {
    PauseLayer* overlay = openOverlay(false, nullptr);
    tapNode(item(overlay, PauseLayer::kPauseMenuTag, PauseLayer::kTitleItemTag));
    // The scene code and the closing do not depend on a delegate; only the report is left out.
    EXPECT_EQ(sceneCodes(), std::vector<std::string>{"1"});
    EXPECT_EQ(overlay->getParent(), nullptr);
}

TEST_F(OverlayTest, LoadingGaugeFillsInStepsAndEndsAtExactlyOneHundred) {
    // A fixed seed gives the same loading plan on each run.
    eng::Random::shared().seed(7);
    PauseLayer* overlay = openOverlay(true, &owner);
    auto* meter = overlay->getChildByTag<MeterSprite>(PauseLayer::kMeterTag);
    ASSERT_NE(meter, nullptr);
    eng::MenuItem* start = item(overlay, PauseLayer::kStartMenuTag, PauseLayer::kStartItemTag);
    ASSERT_NE(start, nullptr);
    eng::Node* text = overlay->getChildByTag(PauseLayer::kLoadingTextTag);
    ASSERT_NE(text, nullptr);

    float last = meter->getPercentage();
    EXPECT_LT(last, 1.0f);
    int frames = 0;
    // The limit of 400 frames is about 6.7 s, well over the longest plan of 5 s. It ends the loop
    // if the button is never enabled.
    while (!start->isEnabled() && frames < 400) {
        EXPECT_TRUE(text->isVisible());
        // A tap takes two frames, which is why the count below goes up by two. Tapping all through
        // the loading also checks that no early press is kept and reported later.
        tapNode(start);  // not pressable yet
        frames += 2;
        EXPECT_GE(meter->getPercentage(), last);
        last = meter->getPercentage();
    }
    const float seconds = frames / 60.0f;
    // The slack of 0.05 s is three frames, for the two-frame steps of the loop and the late first
    // step.
    EXPECT_GE(seconds, 4.0f - 0.05f);
    EXPECT_LE(seconds, 5.0f + 0.05f);
    // Compared exactly, so a sum of steps that stopped just short of 100 would fail.
    EXPECT_EQ(meter->getPercentage(), 100.0f);
    EXPECT_FALSE(text->isVisible());
    EXPECT_TRUE(owner.calls.empty());

    tapNode(start);
    tapNode(start);
    // Two taps give one "play": the button disables itself on the first, so the game cannot be
    // started twice.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"play"});
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(pressesBeneath, 0);
}

}  // namespace
