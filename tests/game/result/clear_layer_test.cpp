// The result screen: what it shows for each outcome, what it reports on entering, and its
// buttons, each of which changes the scene once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../DrainPoolAfterEachTest.h"
#include "../play/PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/play/GameScene.h"
#include "game/screens/BestScores.h"
#include "game/screens/ClearLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/screens/TitleLayer.h"
#include "game/services/PrivateUserDefault.h"

namespace {

using play_test::PlayFixture;

// Puts result screens up directly, without playing a stage, then reads their sprites and menus,
// and checks the fake host for what they reported.
class ClearLayerTest : public PlayFixture {
  protected:
    ClearLayer* showResult(long long score, bool clear, int stage) {
        // A result screen that goes takes the screen's atlas with it, so the one before goes
        // first.
        harness.runScene(eng::Scene::create());
        eng::Scene* scene = ClearLayer::sceneWithResult(GameModeNormal, score, clear, stage);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return nullptr;
        harness.runScene(scene);
        // The layer belongs to the running scene, so a pointer from one call should not be used
        // after the next call replaces that scene.
        return scene->getChildByTag<ClearLayer>(1);
    }
    // The frame names of a menu's buttons, in order.
    static std::vector<std::string> buttonFrames(eng::Menu* menu) {
        // A sprite can only be asked whether it shows a given frame, so each button is compared
        // with these names. A button with any other picture adds nothing, which leaves the list
        // shorter than expected and fails the comparison.
        static const char* const kKnown[] = {"ending_btn_selectback.png", "ending_btn_title.png",
                                             "ending_btn_retry.png", "ending_btn_nextstage.png",
                                             "ending_icon_share.png"};
        std::vector<std::string> names;
        if (!menu)
            return names;
        for (eng::Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(child);
            auto* image = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : nullptr;
            for (const char* name : kKnown) {
                if (image && image->isFrameDisplayed(
                                 eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name)))
                    names.push_back(name);
            }
        }
        return names;
    }
    // Looks only at the layer's direct children and skips hidden sprites, so a picture that exists
    // but is not shown does not count.
    static bool shows(eng::Node* layer, const char* frame) {
        eng::SpriteFrame* wanted = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        for (eng::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->isVisible() && sprite->isFrameDisplayed(wanted))
                return true;
        }
        return false;
    }
    // Gives null for a missing row or an index past its end.
    eng::Node* firstRowItem(ClearLayer* layer, std::size_t index) {
        eng::Menu* row = layer->getFirstRow();
        return row && row->getChildren().size() > index ? row->getChildren()[index] : nullptr;
    }
    eng::Scene* running() { return eng::Director::getInstance().getRunningScene(); }
};

// An outcome and stage, with the heading picture and the first row of buttons that must go with
// them.
struct RowCase {
    bool clear;
    int stage;
    const char* outcome;
    std::vector<std::string> firstRow;
};

TEST_F(ClearLayerTest, ShowsTheOutcomeAndTheWaysOnThatFitIt) {
    // Failing offers a retry, clearing offers the next stage. Stage 29 is the last with a next
    // one; after stage 30 the heading changes and only the way back to stage select is left.
    const RowCase cases[] = {
        {false,
         7,
         "ending_effect_gameover.png",
         {"ending_btn_selectback.png", "ending_btn_retry.png"}},
        {true,
         7,
         "ending_effect_stageclear.png",
         {"ending_btn_selectback.png", "ending_btn_nextstage.png"}},
        {true,
         29,
         "ending_effect_stageclear.png",
         {"ending_btn_selectback.png", "ending_btn_nextstage.png"}},
        {true, 30, "ending_effect_gameclear.png", {"ending_btn_selectback.png"}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.clear ? "cleared " : "failed ") << c.stage);
        // A failed run scores 0 here and a cleared one scores its stage number.
        ClearLayer* layer = showResult(c.clear ? c.stage : 0, c.clear, c.stage);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(shows(layer, c.outcome));
        EXPECT_EQ(buttonFrames(layer->getFirstRow()), c.firstRow);
        EXPECT_EQ(buttonFrames(layer->getSecondRow()),
                  (std::vector<std::string>{"ending_btn_title.png"}));
        EXPECT_EQ(buttonFrames(layer->getShareMenu()),
                  (std::vector<std::string>{"ending_icon_share.png"}));
    }
}

// A score against the stored best, and whether together they earn the new record badge.
struct BadgeCase {
    long long score;
    long long best;
    bool badge;
};

TEST_F(ClearLayerTest, ANewRecordShowsTheBadgeAndAsksForAReviewASecondLater) {
    // A score equal to the stored best counts as a record, so 3 against 3 shows the badge, as does
    // 6 against 5, while 3 against 5 does not. Zero is the exception: 0 against 0 is equal but
    // earns nothing.
    const BadgeCase cases[] = {{0, 0, false}, {3, 3, true}, {3, 5, false}, {6, 5, true}};
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " best " << c.best);
        // Without this, a popup asked for in an earlier row would be counted in this one.
        fakeHost.clearCalls();
        // Stored before the screen is built, so the screen finds it when it decides on the badge.
        BestScores::set(GameModeNormal, 1, c.best);
        ClearLayer* layer = showResult(c.score, c.score > 0, 2);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getNewRecord(), nullptr);
        EXPECT_EQ(layer->getNewRecord()->isVisible(), c.badge);
        EXPECT_EQ(layer->getChildByTag(ClearLayer::kParticleTag) != nullptr, c.badge);
        // Checked on both sides of the one-second delay: nothing yet at 0.9 s, one request by 1.1
        // s, and still none for a row without a badge.
        harness.advanceSeconds(0.9f);
        EXPECT_TRUE(fakeHost.callsNamed("showReviewPopup").empty());
        harness.advanceSeconds(0.2f);
        EXPECT_EQ(fakeHost.callsNamed("showReviewPopup").size(), c.badge ? 1u : 0u);
    }
}

TEST_F(ClearLayerTest, EveryResultCountsOnePlayForTheHost) {
    // A known count to start from, so that the screen has to raise it to 5 and pass the raised
    // number on to the host.
    PrivateUserDefault::setPlayCount(4);
    ASSERT_NE(showResult(0, false, 1), nullptr);
    harness.advanceFrames(1);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 5);
    // The whole list of calls is compared, so a second report would fail as surely as a missing
    // one. The fake host keeps arguments as text, hence "5" in quotes.
    EXPECT_EQ(fakeHost.callsNamed("reportFlurryWithGameCount"),
              (std::vector<host::FakeHost::Call>{{"reportFlurryWithGameCount", {"5"}}}));
    EXPECT_EQ(fakeHost.callsNamed("showInterstitialAdWithCount"),
              (std::vector<host::FakeHost::Call>{{"showInterstitialAdWithCount", {"5"}}}));
    const auto onScene = fakeHost.callsNamed("onSceneEnter");
    ASSERT_FALSE(onScene.empty());
    // Only the latest call is looked at, since scenes shown earlier may have reported their own
    // entry.
    EXPECT_EQ(onScene.back().args, (std::vector<std::string>{"2"}));
}

TEST_F(ClearLayerTest, ShareSendsTheOutcomeTextAndStays) {
    ClearLayer* layer = showResult(0, false, 7);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->shareText(), "「ここは本当に危険なようだ。。」\nSTAGE7【GameOver】");
    // Kept so that the check after the tap can tell this very scene from a new one of the same
    // kind.
    eng::Scene* scene = running();
    tapItem(layer->getShareMenu()->getChildren().front());
    EXPECT_EQ(fakeHost.callsNamed("launchTwitterWithImage"),
              (std::vector<host::FakeHost::Call>{
                  {"launchTwitterWithImage", {layer->shareText(), ClearLayer::kShareImage}}}));
    // Long enough for a scene change to have shown itself, as the button test below waits the same
    // time for one.
    harness.advanceSeconds(1.0f);
    EXPECT_EQ(running(), scene);

    // These layers are never put on screen: the text depends only on the result they were created
    // with. A clear names its stage, except stage 30, which has a text of its own without a
    // number.
    EXPECT_EQ(ClearLayer::createWithResult(GameModeNormal, 12, true, 12)->shareText(),
              "「なんとかこのステージは脱出できた・・・」\nSTAGE12【StageClear】");
    EXPECT_EQ(ClearLayer::createWithResult(GameModeNormal, 30, true, 30)->shareText(),
              "なにこのオチ！！どういうこと！？\n【All Stage Clear】");
}

// One button of the result screen, the outcome needed for it to be there, the event it must report
// and a check of the scene it leads to.
struct ButtonCase {
    const char* name;
    bool clear;
    // Which item to press: 0 and 1 on the first row, -1 the title button.
    int item;
    const char* event;
    std::function<void(eng::Scene*)> check;
};

TEST_F(ClearLayerTest, EachButtonChangesTheSceneOnceEvenWhenPressedTwice) {
    // Retry and next share the second place on the first row, depending on the outcome, and report
    // the same event. Select and title also share one.
    const ButtonCase cases[] = {
        {"retry", false, 1, "E_RETRY_BUTTON",
         [](eng::Scene* scene) {
             auto* game = dynamic_cast<GameScene*>(scene);
             ASSERT_NE(game, nullptr);
             EXPECT_EQ(game->getStage(), 1);
             ASSERT_NE(game->getChildByTag(GameScene::kHelpTag), nullptr);
             // Retrying stage 1 shows the help again, while going on to stage 2 keeps it hidden,
             // so the help node exists in both cases and only its visibility differs.
             EXPECT_TRUE(game->getChildByTag(GameScene::kHelpTag)->isVisible());
         }},
        {"next", true, 1, "E_RETRY_BUTTON",
         [](eng::Scene* scene) {
             auto* game = dynamic_cast<GameScene*>(scene);
             ASSERT_NE(game, nullptr);
             EXPECT_EQ(game->getStage(), 2);
             ASSERT_NE(game->getChildByTag(GameScene::kHelpTag), nullptr);
             EXPECT_FALSE(game->getChildByTag(GameScene::kHelpTag)->isVisible());
         }},
        {"select", false, 0, "E_TITLE_BUTTON",
         [](eng::Scene* scene) {
             // Stage select is a layer inside its scene, so the children are searched; the title
             // is itself the scene and is cast directly.
             bool found = false;
             for (eng::Node* child : scene->getChildren())
                 found = found || dynamic_cast<SelectStageLayer*>(child) != nullptr;
             EXPECT_TRUE(found);
         }},
        {"title", false, -1, "E_TITLE_BUTTON",
         [](eng::Scene* scene) { EXPECT_NE(dynamic_cast<TitleLayer*>(scene), nullptr); }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage 1 in each case, so that a retry must give stage 1 again and next must give stage
        // 2.
        ClearLayer* layer = showResult(c.clear ? 1 : 0, c.clear, 1);
        ASSERT_NE(layer, nullptr);
        // Cleared after the screen is up, so only what the button reports is left to compare.
        fakeHost.clearCalls();
        eng::Node* item = c.item >= 0 ? firstRowItem(layer, static_cast<std::size_t>(c.item))
                                      : layer->getSecondRow()->getChildren().front();
        tapItem(item);
        // Pressed again before the wait for the new scene, as an impatient player would. The
        // screen has to remember that it is already leaving.
        tapItem(item);
        harness.advanceSeconds(1.0f);
        eng::Scene* next = running();
        c.check(next);
        // Two further seconds give a change started by the second press time to appear; the
        // running scene must still be the same object.
        harness.advanceSeconds(2.0f);
        EXPECT_EQ(running(), next) << "a second scene change followed";
        // Two presses but one event, so the second press must be ignored before it reports and not
        // only before it changes the scene.
        EXPECT_EQ(fakeHost.callsNamed("reportFlurryWithEvent"),
                  (std::vector<host::FakeHost::Call>{{"reportFlurryWithEvent", {c.event}}}));
    }
}

}  // namespace
