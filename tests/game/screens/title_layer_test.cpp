/*
 * Exercises the title screen mainly by tapping its buttons, and checks what the fixture recorded:
 * host calls, events, scene codes, sounds and music. Each test opens the title through the
 * harness, and nodes are found by menu tag and item tag. Stored values, such as the best score or
 * the last visit, are set before the title is opened again, because the checks are made on a new
 * layer. Fades and closing are stepped with the harness, the badge's days with the fixture's
 * clock. The last test swaps in a recording render backend that asks for textures in advance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/headless/RecordingRenderBackend.h"
#include "engine/resources/TextureCache.h"

#include "engine/nodes/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TransitionScene.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/SelectStageLayer.h"
#include "game/services/CommonFunction.h"
#include "game/services/PrivateUserDefault.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screens_test::ScreensFixture;

// Frames shown live: pictures are worth getting ready before they are drawn.
class LiveBackend : public eng::RecordingRenderBackend {
  public:
    // Returning true asks for textures ahead of drawing, which the last test needs in order to see
    // one prepared.
    bool wantsTexturesAhead() const override { return true; }
    // A texture must already be decoded when it arrives here. Its key is kept, so a test can count
    // preparations as well as name the texture.
    void prepareTexture(const eng::Texture& texture) override {
        EXPECT_TRUE(texture.isDecoded()) << texture.getKey();
        prepared.push_back(texture.getKey());
    }
    std::vector<std::string> prepared;
};

class TitleLayerTest : public ScreensFixture {
  protected:
    TitleLayer* open() {
        harness->runScene(TitleLayer::scene());
        auto* title = dynamic_cast<TitleLayer*>(running());
        EXPECT_NE(title, nullptr);
        return title;
    }
    static eng::MenuItem* item(TitleLayer* title, int menuTag, int itemTag) {
        eng::Node* menu = title->getChildByTag(menuTag);
        return menu ? menu->getChildByTag<eng::MenuItem>(itemTag) : nullptr;
    }
    // A missing label gives a text of its own, so it cannot pass for the empty text of a player
    // without a score.
    static std::string bestText(TitleLayer* title) {
        auto* label = dynamic_cast<eng::Label*>(title->getBestLabel());
        return label ? label->getString() : "<no label>";
    }
    static bool hasBadge(TitleLayer* title) {
        return title->getChildByTag(TitleLayer::kNewBadgeTag) != nullptr;
    }
};

TEST_F(TitleLayerTest, EnteringReportsTitlePlaysItsMusicAndShowsTheBestScore) {
    TitleLayer* title = open();
    EXPECT_EQ(sceneCodes(), std::vector<std::string>{"1"});
    EXPECT_EQ(audio->getMusicState(), eng::RecordingAudioBackend::State::Playing);
    EXPECT_NE(audio->getMusicPath().find("BGM_Title.mp3"), std::string::npos);
    EXPECT_TRUE(audio->getMusicLoop());
    EXPECT_EQ(bestText(title), "");
    for (int tag : {TitleLayer::kSoundItemTag, TitleLayer::kShareItemTag, TitleLayer::kHelpItemTag})
        EXPECT_TRUE(item(title, TitleLayer::kIconMenuTag, tag)->isVisible()) << tag;

    PrivateUserDefault::setNormalBestScore(1, 12);
    title = open();
    EXPECT_EQ(bestText(title), "12 STAGE");
}

TEST_F(TitleLayerTest, ShareTextCarriesTheBestScoreWithoutASpace) {
    EXPECT_EQ(TitleLayer::makeBestText(0), "");
    EXPECT_EQ(TitleLayer::makeBestText(12), "12 STAGE");
    const std::string text = TitleLayer::makeShareText(12);
    EXPECT_EQ(text, "このゲームこわすぎ！！ハラハラがやばいww\nベストスコア：12STAGE");
    // size() counts bytes. The fixed part takes 81 in UTF-8, 26 characters of three bytes plus
    // "ww" and the line break, and 12STAGE brings it to 88. This score's 19 digits and STAGE would
    // make 105, so the text has to be shortened to fit in 99.
    EXPECT_LE(TitleLayer::makeShareText(9'000'000'000'000'000'000LL).size(), 99u);

    PrivateUserDefault::setNormalBestScore(1, 12);
    TitleLayer* title = open();
    tapNode(item(title, TitleLayer::kIconMenuTag, TitleLayer::kShareItemTag));
    const auto shares = host.callsNamed("launchTwitterWithImage");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].args, (std::vector<std::string>{text, "images/share_image.png"}));
    EXPECT_EQ(events(), std::vector<std::string>{"T_TWITTER"});
}

TEST_F(TitleLayerTest, StartPressedTwiceChangesTheSceneOnce) {
    TitleLayer* title = open();
    eng::MenuItem* start = item(title, TitleLayer::kMainMenuTag, TitleLayer::kStartItemTag);
    tapNode(start);
    // The first tap disables the button, which is why the second one reports no event and plays no
    // sound.
    EXPECT_FALSE(start->isEnabled());
    tapNode(start);
    EXPECT_EQ(events(), std::vector<std::string>{"T_GAME_START"});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    auto* fade = dynamic_cast<eng::TransitionFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    harness->advanceSeconds(1.0f);
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(dynamic_cast<SelectStageLayer*>(running()->getChildren().at(0)), nullptr);
    EXPECT_EQ(sceneCodes(), (std::vector<std::string>{"1", "5"}));
}

TEST_F(TitleLayerTest, ButtonsCallTheHostAndReportTheirEvents) {
    TitleLayer* title = open();
    tapNode(item(title, TitleLayer::kMainMenuTag, TitleLayer::kRankingItemTag));
    tapNode(item(title, TitleLayer::kAppsMenuTag, TitleLayer::kMoreAppsItemTag));
    tapNode(item(title, TitleLayer::kAppsMenuTag, TitleLayer::kTavoroItemTag));
    EXPECT_EQ(events(),
              (std::vector<std::string>{"T_WORLD_RANKING", "T_RECOMMEND_BUTTON", "T_TAVORO_APPS"}));
    // at(0) throws if the call was never made, so a missing call fails the test instead of reading
    // past the end.
    EXPECT_EQ(host.callsNamed("rankingShowLeaderBoard").at(0).args, std::vector<std::string>{"1"});
    EXPECT_EQ(host.callsNamed("showInterstitialAdEveryTime").size(), 1u);
    EXPECT_EQ(host.callsNamed("showWallAd").size(), 1u);
    EXPECT_EQ(host.callsNamed("launchWebView").at(0).args,
              std::vector<std::string>{"tavoro_appinfo"});
    EXPECT_EQ(effectsPlayed().size(), 3u);
}

TEST_F(TitleLayerTest, NewBadgeFollowsTheLastVisitToTheMakersApps) {
    // A fresh store counts as never visited.
    TitleLayer* title = open();
    ASSERT_TRUE(hasBadge(title));
    // It sits on the upper right corner of the maker's-apps button.
    eng::Node* apps = title->getChildByTag(TitleLayer::kAppsMenuTag);
    const eng::Rect box = apps->getChildByTag(TitleLayer::kTavoroItemTag)->getBoundingBox();
    eng::Node* badge = title->getChildByTag(TitleLayer::kNewBadgeTag);
    EXPECT_FLOAT_EQ(badge->getPositionY(), apps->getPositionY() + box.getMaxY());
    EXPECT_LT(badge->getPositionX(), apps->getPositionX() + box.getMaxX());

    tapNode(item(title, TitleLayer::kAppsMenuTag, TitleLayer::kTavoroItemTag));
    EXPECT_FALSE(hasBadge(title));
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), now);
    // Kept apart because the loop moves the clock, and each step counts from the visit, not from
    // the step before.
    const long long visited = now;

    struct Step {
        long long after;
        bool badge;
    };
    // The badge returns after ten days, 10 * 86400 = 864000 seconds: one second less keeps it
    // hidden, the exact value shows it.
    for (const Step& step : {Step{0, false}, Step{86400, false}, Step{5 * 86400, false},
                             Step{863999, false}, Step{864000, true}, Step{20 * 86400, true}}) {
        now = visited + step.after;
        EXPECT_EQ(hasBadge(open()), step.badge) << step.after << " s later";
    }
    // A visit stored before the release date shows it again whatever the clock says.
    PrivateUserDefault::setLastViewDateMoreApps(
        static_cast<int>(CommonFunction::getEntryReleaseDate()) - 1);
    // Only one second lies between the stored visit and the clock, so the ten-day rule cannot be
    // what shows the badge.
    now = CommonFunction::getEntryReleaseDate();
    EXPECT_TRUE(hasBadge(open()));
}

TEST_F(TitleLayerTest, SoundToggleSwitchesEffectsAndMusicTogether) {
    TitleLayer* title = open();
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(
        item(title, TitleLayer::kIconMenuTag, TitleLayer::kSoundItemTag));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);

    tapNode(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(SoundManager::getInstance()->getSoundEnable());
    EXPECT_FALSE(SoundManager::getInstance()->getBackgroundMusicEnable());
    EXPECT_EQ(audio->getMusicState(), eng::RecordingAudioBackend::State::Stopped);
    EXPECT_EQ(events(), std::vector<std::string>{"T_SOUND_OFF"});
    tapNode(item(title, TitleLayer::kMainMenuTag, TitleLayer::kRankingItemTag));
    // Empty although two buttons were tapped, so neither the toggle nor the ranking button made a
    // sound.
    EXPECT_TRUE(effectsPlayed().empty());

    // Coming back with sound off shows the off state and plays no music.
    title = open();
    // open() has replaced the layer, so the toggle is looked up again; the old pointer belongs to
    // the former title.
    toggle = dynamic_cast<eng::MenuItemToggle*>(
        item(title, TitleLayer::kIconMenuTag, TitleLayer::kSoundItemTag));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_NE(audio->getMusicState(), eng::RecordingAudioBackend::State::Playing);

    tapNode(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(SoundManager::getInstance()->getSoundEnable());
    EXPECT_EQ(audio->getMusicState(), eng::RecordingAudioBackend::State::Playing);
    EXPECT_NE(audio->getMusicPath().find("BGM_Title.mp3"), std::string::npos);
    EXPECT_EQ(events().back(), "T_SOUND_ON");
}

TEST_F(TitleLayerTest, HelpReportsThreeThenOneOnceHoweverOftenCloseIsPressed) {
    TitleLayer* title = open();
    // Drops the scene code reported on opening, so the lists below start with the help page.
    host.clearCalls();
    tapNode(item(title, TitleLayer::kIconMenuTag, TitleLayer::kHelpItemTag));
    auto* help = title->getChildByTag<HelpLayer>(TitleLayer::kHelpTag);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(events(), std::vector<std::string>{"T_HELP"});
    EXPECT_EQ(sceneCodes(), std::vector<std::string>{"3"});

    // The close picture fills the screen; the page above it takes no touches.
    harness->tap({160, 240});
    harness->advanceFrames(3);
    harness->tap({160, 240});
    harness->tap({30, 30});
    // The first tap has started the closing, yet the page stays in the tree for a moment, long
    // enough for the repeated taps to arrive while it is still there.
    EXPECT_EQ(title->getChildByTag(TitleLayer::kHelpTag), help);
    harness->advanceSeconds(0.5f);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kHelpTag), nullptr);
    EXPECT_EQ(sceneCodes(), (std::vector<std::string>{"3", "1"}));
    harness->advanceSeconds(0.5f);
    EXPECT_EQ(sceneCodes(), (std::vector<std::string>{"3", "1"}));

    // The title's buttons answer again.
    tapNode(item(title, TitleLayer::kMainMenuTag, TitleLayer::kRankingItemTag));
    EXPECT_EQ(events().back(), "T_WORLD_RANKING");
}

TEST_F(TitleLayerTest, ComingBackItsAtlasIsReadyBeforeItShowsOnlyWhereFramesAreShownLive) {
    auto atlas = [] {
        return eng::TextureCache::getInstance().getTextureForKey(TitleLayer::kAtlasTexture);
    };
    // An undrawn headless run leaves it to the first draw, if any.
    open();
    ASSERT_NE(atlas(), nullptr);
    EXPECT_FALSE(atlas()->isDecoded());

    LiveBackend live;
    director().setRenderBackend(&live);
    // An empty scene in between makes the title leave and come back while the live backend is set.
    harness->runScene(eng::Scene::create());
    harness->runScene(TitleLayer::scene());
    // The deadline is in real time, because the picture may be decoded outside the stepped frames.
    // The loop ends as soon as one texture is prepared, or after ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (live.prepared.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        harness->advanceFrames(1);
    }
    // A few more frames would reveal a second preparation of the same atlas.
    harness->advanceFrames(3);
    // The live backend is a local object, so the director gets the harness's own back before the
    // assertions, which could leave the function early.
    director().setRenderBackend(&harness->backend());
    ASSERT_EQ(live.prepared.size(), 1u);
    EXPECT_EQ(live.prepared[0],
              eng::FileUtils::getInstance().fullPathForFilename(TitleLayer::kAtlasTexture));
}

}  // namespace
