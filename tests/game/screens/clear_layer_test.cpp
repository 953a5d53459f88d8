// The result screen: what it shows for each outcome, when it marks a new record, what it
// counts and reports on entering, and where each button leads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/screens/BestScores.h"
#include "game/screens/ClearLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/services/MenuItemSpriteFrame.h"
#include "game/services/PrivateUserDefault.h"
#include "game/services/VisibleRect.h"

namespace {

using screens_test::ScreensFixture;

std::string frameOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
}

// The normal frames of a menu's items, left to right.
std::vector<std::string> itemFrames(const eng::Menu* menu) {
    // Children that are not sprite items are skipped and a missing menu gives an empty list, so an
    // absent row shows up as a plain mismatch.
    std::vector<std::string> frames;
    if (!menu)
        return frames;
    for (eng::Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<eng::MenuItemSprite*>(child))
            frames.push_back(frameOf(item->getNormalImage()));
    }
    return frames;
}

class ClearLayerTest : public ScreensFixture {
  protected:
    // Each call runs a fresh scene, so a test takes its layer from the latest call and drops the
    // one before.
    ClearLayer* show(long long score, bool clear, int stage) {
        eng::Scene* scene = ClearLayer::sceneWithResult(GameModeNormal, score, clear, stage);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        harness->runScene(scene);
        return scene->getChildByTag<ClearLayer>(1);
    }
    // Null stands for a missing row, an index past its end, or a child that is no menu item. Both
    // ASSERT_NE and tapNode turn that into a failure.
    eng::MenuItem* firstRowItem(ClearLayer* layer, std::size_t index) {
        eng::Menu* row = layer->getFirstRow();
        if (!row || index >= row->getChildrenCount())
            return nullptr;
        return dynamic_cast<eng::MenuItem*>(row->getChildren()[index]);
    }
};

// One outcome, with the picture it should show and the first row's button frames from left to
// right.
struct OutcomeCase {
    const char* name;
    bool clear;
    int stage;
    const char* picture;
    std::vector<std::string> firstRow;
};

TEST_F(ClearLayerTest, TheOutcomeChoosesThePictureAndTheFirstButtonRow) {
    const OutcomeCase cases[] = {
        {"game over",
         false,
         7,
         "ending_effect_gameover.png",
         {"ending_btn_selectback.png", "ending_btn_retry.png"}},
        {"game over on the last stage",
         false,
         30,
         "ending_effect_gameover.png",
         {"ending_btn_selectback.png", "ending_btn_retry.png"}},
        {"stage clear",
         true,
         7,
         "ending_effect_stageclear.png",
         {"ending_btn_selectback.png", "ending_btn_nextstage.png"}},
        {"stage 29 still has a next one",
         true,
         29,
         "ending_effect_stageclear.png",
         {"ending_btn_selectback.png", "ending_btn_nextstage.png"}},
        {"all clear", true, 30, "ending_effect_gameclear.png", {"ending_btn_selectback.png"}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A cleared run scores its stage number and a failed one scores 0, so stage 7 is shown as
        // 7 or as 0.
        ClearLayer* layer = show(c.clear ? c.stage : 0, c.clear, c.stage);
        ASSERT_NE(layer, nullptr);
        std::vector<std::string> pictures;
        // The panel and the outcome picture share one tag, and a lookup by tag returns a single
        // node, so the children are walked to collect both in their order.
        for (eng::Node* child : layer->getChildren()) {
            if (child->getTag() == ClearLayer::kPanelTag)
                pictures.push_back(frameOf(child));
        }
        EXPECT_EQ(pictures, (std::vector<std::string>{"ending_detailback.png", c.picture}));
        EXPECT_EQ(itemFrames(layer->getFirstRow()), c.firstRow);
        EXPECT_EQ(itemFrames(layer->getSecondRow()),
                  (std::vector<std::string>{"ending_btn_title.png"}));
        EXPECT_EQ(itemFrames(layer->getShareMenu()),
                  (std::vector<std::string>{"ending_icon_share.png"}));
        ASSERT_NE(firstRowItem(layer, 0), nullptr);
        // The select button comes first in every row, even when it is the only one; index 1 is
        // then retry or next.
        EXPECT_EQ(firstRowItem(layer, 0)->getTag(), ClearLayer::kSelectItemTag);
    }
}

TEST_F(ClearLayerTest, EverythingHangsFromTheHiddenDetailPanel) {
    ClearLayer* layer = show(0, false, 3);
    ASSERT_NE(layer, nullptr);
    const eng::Vec2 rate = GameViewHelper::getBGScaleRate();
    // The smaller of the two scales keeps the panel's proportions: with rates of 1.2 and 1.5 it is
    // scaled by 1.2 both ways. The background is stretched by each rate separately.
    const float m = std::min(rate.x, rate.y);

    auto* back = layer->getChildByTag<eng::Sprite>(ClearLayer::kBackgroundTag);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(frameOf(back), "ending_back.png");
    EXPECT_FLOAT_EQ(back->getScaleX(), rate.x);
    EXPECT_FLOAT_EQ(back->getScaleY(), rate.y);

    auto* panel = layer->getChildByTag<eng::Sprite>(ClearLayer::kPanelTag);
    ASSERT_NE(panel, nullptr);
    // The panel is not drawn, yet its box still places the badge, the share button and the rows.
    // Moving or scaling it moves them all.
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getPosition(), VisibleRect::center() + eng::Vec2(0.0f, 20.0f));
    EXPECT_FLOAT_EQ(panel->getScaleX(), m);
    // The box already includes the panel's position and scale, so its edges can be compared
    // directly with the positions of the layer's other children.
    const eng::Rect r = panel->getBoundingBox();

    eng::Sprite* badge = layer->getNewRecord();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getLocalZOrder(), ClearLayer::kNewRecordTag);
    // Left of the right edge by the badge's whole width and below the top by 0.3 of its height: a
    // 100 by 50 badge on a box reaching to (600, 800) sits at (500, 785).
    EXPECT_EQ(badge->getPosition(), eng::Vec2(r.getMaxX() - badge->getContentSize().width,
                                              r.getMaxY() - 0.3f * badge->getContentSize().height));

    eng::Menu* share = layer->getShareMenu();
    ASSERT_NE(share, nullptr);
    const eng::Size shareSize = share->getChildren()[0]->getContentSize();
    // Half the button's size plus 10 puts the button inside the top left corner with a margin of
    // 10 on both sides.
    EXPECT_EQ(share->getPosition(), eng::Vec2(r.getMinX() + shareSize.width / 2 + 10.0f,
                                              r.getMaxY() - (shareSize.height / 2 + 10.0f)));

    const float centreX = eng::Director::getInstance().getWinSize().width * 0.5f;
    const float selectH = layer->getFirstRow()->getChildren()[0]->getContentSize().height;
    // The first row lies 5 above the panel's bottom edge and the second 5 below it. With buttons
    // 60 high and the edge at 100, their centres are at 135 and 65.
    EXPECT_EQ(layer->getFirstRow()->getPosition(),
              eng::Vec2(centreX, r.getMinY() + selectH / 2 + 5.0f));
    const float titleH = layer->getSecondRow()->getChildren()[0]->getContentSize().height;
    EXPECT_EQ(layer->getSecondRow()->getPosition(),
              eng::Vec2(centreX, r.getMinY() - (titleH / 2 + 5.0f)));
}

struct RecordCase {
    const char* name;
    long long score;
    long long best;
    bool newRecord;
};

// Equalling the stored best counts as a record, but a failed attempt with 0 against a best of 0
// does not.
TEST_F(ClearLayerTest, ANewRecordShowsTheBadgeTheParticlesAndLaterTheReviewPrompt) {
    const RecordCase cases[] = {
        {"equal to the stored best", 5, 5, true},
        {"above it", 6, 5, true},
        {"below it", 4, 5, false},
        {"a failed attempt", 0, 0, false},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.clearCalls();
        // The best must be stored before the screen opens, because the badge is already decided
        // when show returns.
        BestScores::set(GameModeNormal, 1, c.best);
        ClearLayer* layer = show(c.score, c.score > 0, 5);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getNewRecord()->isVisible(), c.newRecord);
        EXPECT_EQ(layer->getChildByTag(ClearLayer::kParticleTag) != nullptr, c.newRecord);
        // The prompt is due about one second after entry: none at 0.9 s, and exactly one at 1.1 s
        // if there was a record.
        harness->advanceSeconds(0.9f);
        EXPECT_TRUE(host.callsNamed("showReviewPopup").empty());
        harness->advanceSeconds(0.2f);
        EXPECT_EQ(host.callsNamed("showReviewPopup").size(), c.newRecord ? 1u : 0u);
    }
}

TEST_F(ClearLayerTest, EveryResultCountsOnePlayForTheInterstitials) {
    PrivateUserDefault::setPlayCount(4);
    ASSERT_NE(show(0, false, 2), nullptr);
    EXPECT_EQ(sceneCodes().back(), "2");
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 5);
    ASSERT_EQ(host.callsNamed("reportFlurryWithGameCount").size(), 1u);
    // The host receives the count after this play was added, as text: 4 stored beforehand arrives
    // as "5" in both calls.
    EXPECT_EQ(host.callsNamed("reportFlurryWithGameCount")[0].args[0], "5");
    ASSERT_EQ(host.callsNamed("showInterstitialAdWithCount").size(), 1u);
    EXPECT_EQ(host.callsNamed("showInterstitialAdWithCount")[0].args[0], "5");

    // A cleared stage counts just as a failed one does, taking the total from 5 to 6.
    ASSERT_NE(show(3, true, 3), nullptr);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 6);
}

TEST_F(ClearLayerTest, RetryRestartsWithHelpAndNextGoesOnWithout) {
    ClearLayer* failed = show(0, false, 7);
    ASSERT_NE(failed, nullptr);
    tapNode(firstRowItem(failed, 1));
    // The play scene is requested some time after the tap, so a second passes before the requests
    // are read.
    harness->advanceSeconds(1.0f);
    ASSERT_EQ(playRequests.size(), 1u);
    EXPECT_EQ(playRequests[0].mode, GameModeNormal);
    EXPECT_EQ(playRequests[0].stage, 7);
    EXPECT_TRUE(playRequests[0].showHelp);
    EXPECT_EQ(events().back(), "E_RETRY_BUTTON");
    EXPECT_EQ(effectsPlayed().back(), "SE_Button.mp3");

    ClearLayer* cleared = show(7, true, 7);
    ASSERT_NE(cleared, nullptr);
    tapNode(firstRowItem(cleared, 1));
    harness->advanceSeconds(1.0f);
    ASSERT_EQ(playRequests.size(), 2u);
    // Next asks for the stage after the one cleared, 7 becoming 8, whereas retry kept 7.
    EXPECT_EQ(playRequests[1].stage, 8);
    EXPECT_FALSE(playRequests[1].showHelp);
    EXPECT_EQ(events().back(), "E_RETRY_BUTTON");
}

TEST_F(ClearLayerTest, SelectAndTitleReportTheTitleEventAndLeave) {
    ClearLayer* layer = show(0, false, 4);
    ASSERT_NE(layer, nullptr);
    tapNode(firstRowItem(layer, 0));
    harness->advanceSeconds(1.0f);
    EXPECT_EQ(events().back(), "E_TITLE_BUTTON");
    ASSERT_FALSE(running()->getChildren().empty());
    // The stage selection is a layer inside the running scene, so its first child is cast; the
    // title further down is itself the scene.
    EXPECT_NE(dynamic_cast<SelectStageLayer*>(running()->getChildren()[0]), nullptr);

    // The first tap left the result screen, so the title button needs a new one.
    layer = show(0, false, 4);
    ASSERT_NE(layer, nullptr);
    tapNode(layer->getSecondRow()->getChildren()[0]);
    harness->advanceSeconds(1.0f);
    EXPECT_EQ(events().back(), "E_TITLE_BUTTON");
    // Host calls are not cleared between the two exits, so this one call is the total for both.
    EXPECT_EQ(host.callsNamed("showInterstitialAdEveryTime").size(), 1u);
    EXPECT_NE(dynamic_cast<TitleLayer*>(running()), nullptr);
}

struct ShareCase {
    const char* name;
    bool clear;
    int stage;
    const char* text;
};

// The failed and cleared texts carry the stage number, while the text for finishing the last stage
// leaves it out.
TEST_F(ClearLayerTest, ShareSendsTheTextOfTheOutcomeAndStays) {
    const ShareCase cases[] = {
        {"game over", false, 7, "「ここは本当に危険なようだ。。」\nSTAGE7【GameOver】"},
        {"stage clear", true, 12,
         "「なんとかこのステージは脱出できた・・・」\nSTAGE12【StageClear】"},
        {"all clear", true, 30, "なにこのオチ！！どういうこと！？\n【All Stage Clear】"},
    };
    for (const ShareCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single share counted below belongs to this outcome.
        host.clearCalls();
        ClearLayer* layer = show(c.clear ? c.stage : 0, c.clear, c.stage);
        ASSERT_NE(layer, nullptr);
        tapNode(layer->getShareMenu()->getChildren()[0]);
        const auto shares = host.callsNamed("launchTwitterWithImage");
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares[0].args, (std::vector<std::string>{c.text, "images/share_image.png"}));
        EXPECT_EQ(events().back(), "E_TWITTER");
        // The very same layer must still be running, since sharing is the one button here that
        // does not change the scene.
        EXPECT_EQ(running()->getChildByTag<ClearLayer>(1), layer);
    }
}

}  // namespace
