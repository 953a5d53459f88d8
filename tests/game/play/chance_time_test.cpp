// The chance-time offer: when it comes, its two buttons, and the reward the host's answer
// brings.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/screens/ModalLayer.h"
#include "game/services/PrivateUserDefault.h"
#include "host/bridge/NativeInterface.h"

namespace {

using play_test::PlayFixture;

struct OfferCase {
    int play;
    int frequency;
    bool connected;
    bool offered;
};

// An offer needs a connection, a play after the first and a play number divisible by the
// frequency: 6 with 3 is offered, 4 with 3 is not. Play 1 with frequency 1 divides evenly and is
// still refused. A frequency of 0 means no offer and must not be used as a divisor.
TEST(ChanceTimeRule, IsOfferedOnEveryFrequencyThPlayButNeverTheFirstOrOffline) {
    const OfferCase cases[] = {
        {1, 1, true, false}, {2, 1, true, true},  {3, 3, true, true},   {4, 3, true, false},
        {6, 3, true, true},  {2, 3, true, false}, {3, 0, true, false},  {3, 3, false, false},
        {9, 3, true, true},  {1, 0, true, false}, {7, 1, false, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "play " << c.play << " every " << c.frequency
                                        << (c.connected ? " online" : " offline"));
        EXPECT_EQ(GameScene::shouldOfferChanceTime(c.play, c.frequency, c.connected), c.offered);
    }
}

class ChanceTimeTest : public PlayFixture {
  protected:
    // Stage 1 with the offer made: third play, every third play, online.
    GameScene* offered() {
        fakeHost.setChanceTimeFrequency(3);
        fakeHost.setIsConnected(true);
        // The stored count holds earlier plays, so 2 makes this the third, and 3 is divisible by
        // the frequency of 3. Host and count are set before the scene starts so that the decision
        // sees them.
        PrivateUserDefault::setPlayCount(2);
        GameScene* scene = startScene(1);
        if (scene)
            tapToStart();
        return scene;
    }
    // Gives the first item of the menu, or null when the panel, the menu or its items are missing.
    // tapItem turns that null into a test failure.
    eng::Node* panelItem(GameScene* scene, int menuTag) {
        eng::Node* panel = scene->getChildByTag(GameScene::kChanceTimePanelTag);
        auto* menu = panel ? panel->getChildByTag<eng::Menu>(menuTag) : nullptr;
        return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
    }
    int powerItems(GameScene* scene) {
        return scene->getGameLayer()->getPlayer()->getItemPower()->getCurrentQuantity();
    }
    // Sends the answer event directly, so a test can deliver a result without an offer or a share.
    // The value is a local, so a listener must not keep the pointer after the call.
    static void postChanceTime(bool reward) {
        eng::Value value(reward);
        eng::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
            host::kChanceTimeEvent, &value);
    }
};

// With three plays stored this is the fourth, and 4 is not divisible by 3, so the lift leads
// straight into play with no panel created.
TEST_F(ChanceTimeTest, WithoutTheOfferPlayStartsAtTheFirstLift) {
    fakeHost.setChanceTimeFrequency(3);
    fakeHost.setIsConnected(true);
    PrivateUserDefault::setPlayCount(3);  // fourth play
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kChanceTimePanelTag), nullptr);
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
    EXPECT_TRUE(scene->getGameLayer()->getIsPlaying());
}

TEST_F(ChanceTimeTest, TheOfferHoldsPlayAndCloseStartsIt) {
    GameScene* scene = offered();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getChildByTag(GameScene::kChanceTimePanelTag), nullptr);
    // The overlay has been tapped away at this point, yet play has not begun: the pause menu is
    // disabled and the controls are hidden until the panel is answered.
    EXPECT_FALSE(scene->getIsGameStart());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene->getJoyStickLayer()->isVisible());
    EXPECT_FALSE(scene->getGameLayer()->getButtonItem()->isVisible());

    tapItem(panelItem(scene, GameScene::kChanceTimeCloseMenuTag));
    harness.advanceFrames(1);
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_TRUE(scene->getGameLayer()->getIsPlaying());
    // Closing hides the panel and leaves it in the scene, so the lookup by tag still finds it.
    EXPECT_FALSE(scene->getChildByTag(GameScene::kChanceTimePanelTag)->isVisible());
    EXPECT_TRUE(scene->getJoyStickLayer()->isVisible());
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
    EXPECT_TRUE(fakeHost.callsNamed("oauthLaunchTwitterWithImage").empty());
}

TEST_F(ChanceTimeTest, ShareStartsPlayAtOnceAndTheHostsAnswerBringsOneMoreItem) {
    // The answer is set before the tap because the fake host uses it to reply to the share
    // request.
    fakeHost.setTweetAnswer(1);
    GameScene* scene = offered();
    ASSERT_NE(scene, nullptr);
    tapItem(panelItem(scene, GameScene::kChanceTimeShareMenuTag));
    // Checked before any frame is advanced: play does not wait for the host's reply.
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_EQ(fakeHost.callsNamed("oauthLaunchTwitterWithImage"),
              (std::vector<host::FakeHost::Call>{
                  {"oauthLaunchTwitterWithImage",
                   {GameScene::kChanceTimeMessage, GameScene::kShareImage}}}));

    // The answer arrives a frame later and blocks touches for a second.
    harness.advanceFrames(3);
    ASSERT_NE(scene->getChildByTag<ModalLayer>(GameScene::kModalTag), nullptr);
    // The item is not given when the answer arrives but when the blocking layer goes, so the count
    // is still 0 while that layer is up.
    EXPECT_EQ(powerItems(scene), 0);
    // Slightly more than the one-second block, so that its end falls inside the advanced time.
    harness.advanceSeconds(1.05f);
    EXPECT_EQ(scene->getChildByTag(GameScene::kModalTag), nullptr);
    EXPECT_EQ(powerItems(scene), 1);
    EXPECT_EQ(effectsPlayed("SE_GetItem.mp3"), 1);
    EXPECT_TRUE(scene->getItemCountSprite()->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_frame_item_1.png")));
}

TEST_F(ChanceTimeTest, AFailedShareOnlyBlocksTouchesAndTheRewardStopsAtTheMaximum) {
    // The store is new for each test, so this is a first play and no offer gets in the way.
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    postChanceTime(false);
    harness.advanceSeconds(1.05f);
    EXPECT_EQ(scene->getChildByTag(GameScene::kModalTag), nullptr);
    EXPECT_EQ(powerItems(scene), 0);

    ItemComponent* power = scene->getGameLayer()->getPlayer()->getItemPower();
    // Starting from the maximum means that one more item would show as a count above the limit.
    power->setCurrentQuantity(power->getMaxQuantity());
    postChanceTime(true);
    harness.advanceSeconds(1.05f);
    EXPECT_EQ(powerItems(scene), power->getMaxQuantity());
    // Recorded effects are not cleared in between, so the single sound covers both answers: none
    // for the failed share, one for the reward, although the count could not rise.
    EXPECT_EQ(effectsPlayed("SE_GetItem.mp3"), 1);
    // Four items still show three on the icon.
    EXPECT_TRUE(scene->getItemCountSprite()->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_frame_item_3.png")));
}

TEST_F(ChanceTimeTest, TheRewardReachesTheNextAttemptAfterTheOldSceneIsGone) {
    GameScene* first = playStage(1);
    ASSERT_NE(first, nullptr);
    // The second scene is made while the first is still running, so both exist for a moment and
    // both may be listening for the answer.
    GameScene* second = GameScene::sceneWithGameMode(GameModeNormal, 1, true);
    ASSERT_NE(second, nullptr);
    harness.runScene(second);  // the first scene leaves and is destroyed
    harness.advanceFrames(2);
    harness.tap(kOpenSpot, 3);
    harness.advanceFrames(1);
    // Play must be running in the new scene before the answer is posted, otherwise the check below
    // would not be about an attempt in progress.
    ASSERT_TRUE(second->getIsGameStart());
    postChanceTime(true);
    // The blocking layer is there as soon as the dispatch returns, with no frame in between. It
    // has to appear on the second scene, as the first can no longer take the event.
    EXPECT_NE(second->getChildByTag(GameScene::kModalTag), nullptr);
}

}  // namespace
