// Finger tracking of the play scene's touch layer, and the first lift that starts the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DrainPoolAfterEachTest.h"
#include "PlayTestSupport.h"
#include "game/play/GameLayer.h"
#include "game/play/InputLayer.h"
#include "game/services/PrivateUserDefault.h"

namespace {

using play_test::PlayFixture;

// Writes every report as one line.
class RecordingTouchDelegate : public TouchDelegate {
  public:
    // Kept in the order of arrival with all kinds mixed; a test clears it to look at the next step
    // alone.
    std::vector<std::string> lines;

    // The status is written as its number, which is why the tests expect texts such as "status 2"
    // and "change 4".
    void setTouchStatus(TouchStatus s) override { add("status " + std::to_string(s)); }
    void changeTouchStatus(TouchStatus s) override { add("change " + std::to_string(s)); }
    void changeTouchMoved(const eng::Vec2& d) override { add("delta", d); }
    void touchBegan(const eng::Vec2& p) override { add("began", p); }
    void touchMoved(const eng::Vec2& p) override { add("moved", p); }
    void touchEnded(const eng::Vec2& p) override { add("ended", p); }

    // The lines of one kind ("began", "ended", ...).
    std::vector<std::string> only(const std::string& kind) const {
        // The search is pinned to position 0, so it matches only lines that begin with the kind,
        // not lines that contain it further on.
        std::vector<std::string> found;
        for (const auto& line : lines)
            if (line.rfind(kind, 0) == 0)
                found.push_back(line);
        return found;
    }

  private:
    void add(const std::string& line) { lines.push_back(line); }
    void add(const std::string& kind, const eng::Vec2& p) {
        // The casts cut off the fraction, so 110.9 would be written as 110; the tests use whole
        // coordinates to keep the lines exact.
        add(kind + " " + std::to_string(static_cast<int>(p.x)) + "," +
            std::to_string(static_cast<int>(p.y)));
    }
};

// Touches go through the harness, and the tests compare two views of the result: the layer's own
// state and the lines the recorder received. The recorder takes the place of the layer's touch
// delegate, so the joystick and other receivers play no part in the expected lines.
class InputLayerTest : public PlayFixture {
  protected:
    // Stage 1 playing, its input layer reporting to the recorder.
    InputLayer* playingInput() {
        GameScene* scene = playStage(1);
        if (!scene)
            return nullptr;
        // The recorder is attached after the stage has started, so the tap that starts play leaves
        // no lines in it.
        InputLayer* input = scene->getInputLayer();
        if (input)
            input->setTouchDelegate(&recorder);
        return input;
    }

    // Owned by the fixture and handed to the layer by address, so it has to live as long as
    // touches are sent.
    RecordingTouchDelegate recorder;
};

TEST_F(InputLayerTest, FirstLiftStartsTheGameOnceAndOnlyThen) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    InputLayer* input = scene->getInputLayer();
    ASSERT_NE(input, nullptr);
    EXPECT_NE(scene->getChildByTag(GameScene::kTapToStartTag), nullptr);

    // A finger that only goes down starts nothing.
    harness.touchBegan(1, kOpenSpot);
    EXPECT_FALSE(scene->getIsGameStart());
    harness.touchEnded(1, kOpenSpot);
    // The lift, not the touch down, marks the layer as tapped and starts the game; the overlay's
    // three nodes are gone and the layer is in play within the same call.
    EXPECT_TRUE(input->getTapped());
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_EQ(scene->getChildByTag(GameScene::kTapToStartTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kHelpTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::kTapShadeTag), nullptr);
    EXPECT_TRUE(input->isInGame());
}

TEST_F(InputLayerTest, LiftsWhileTheChanceTimeIsOfferedStartNothingMore) {
    // These three settings bring up the chance-time offer, so the first lift opens its panel
    // instead of starting play.
    fakeHost.setChanceTimeFrequency(1);
    fakeHost.setIsConnected(true);
    PrivateUserDefault::setPlayCount(1);
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    harness.tap(kOpenSpot, 1);
    harness.tap(kOpenSpot, 2);
    // Panels are counted over all children, since a lookup by tag could not tell one from two.
    int panels = 0;
    for (eng::Node* child : scene->getChildren())
        panels += child->getTag() == GameScene::kChanceTimePanelTag ? 1 : 0;
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(scene->getIsGameStart());
    EXPECT_FALSE(scene->getInputLayer()->isInGame());
}

TEST_F(InputLayerTest, TheNewestFingerIsTrackedAndTheOlderTakesOverWhenItLifts) {
    InputLayer* input = playingInput();
    ASSERT_NE(input, nullptr);

    harness.touchBegan(1, {100, 300});
    harness.touchBegan(2, {250, 320});
    // The order list runs from the oldest finger to the newest, and the last entry is the tracked
    // one. At x 250 that finger is right of the middle, hence the right status.
    EXPECT_EQ(input->getTouchOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.only("began"), (std::vector<std::string>{"began 100,300", "began 250,320"}));
    EXPECT_EQ(input->getStatus(), TouchRight);

    // Cleared so that the following checks see only what the lift of finger 2 reports.
    recorder.lines.clear();
    harness.touchEnded(2, {250, 320});
    // The first finger is tracked again: a begin at its position, not an end.
    EXPECT_EQ(recorder.only("began"), (std::vector<std::string>{"began 100,300"}));
    EXPECT_TRUE(recorder.only("ended").empty());
    EXPECT_EQ(input->getStatus(), TouchLeft);

    recorder.lines.clear();
    harness.touchMoved(1, {110, 310});
    harness.touchEnded(1, {110, 310});
    EXPECT_EQ(recorder.only("ended"), (std::vector<std::string>{"ended 110,310"}));
    EXPECT_EQ(input->getStatus(), TouchNone);
    EXPECT_TRUE(input->getTouchOrder().empty());
    // A lifted finger leaves no stored point behind; asking for it gives null.
    EXPECT_EQ(input->getTouchPoint(1), nullptr);
}

TEST_F(InputLayerTest, StatusIsReportedEveryTimeButChangesOnlyOnAChange) {
    InputLayer* input = playingInput();
    ASSERT_NE(input, nullptr);

    // The vertical middle line counts as left.
    harness.touchBegan(1, {160, 300});
    harness.touchMoved(1, {150, 300});
    harness.touchMoved(1, {200, 300});
    // Points 160 and 150 are both left (2) and 200 is right (4), so three touches report three
    // statuses but only two changes: none to left, then left to right.
    EXPECT_EQ(recorder.only("status"),
              (std::vector<std::string>{"status 2", "status 2", "status 4"}));
    EXPECT_EQ(recorder.only("change"), (std::vector<std::string>{"change 2", "change 4"}));
}

// Finger 2 lands at 200,200, but its first move is measured from finger 1's last move at 115,290:
// 205 - 115 = 90 and 200 - 290 = -90. Neither the lift nor the new touch down resets the stored
// point.
TEST_F(InputLayerTest, MovesAreMeasuredFromTheLastReportedMoveEvenAcrossFingers) {
    InputLayer* input = playingInput();
    ASSERT_NE(input, nullptr);

    harness.touchBegan(1, {100, 300});
    harness.touchMoved(1, {110, 300});  // the very first move has no previous one
    harness.touchMoved(1, {115, 290});
    harness.touchEnded(1, {115, 290});
    harness.touchBegan(2, {200, 200});
    harness.touchMoved(2, {205, 200});
    EXPECT_EQ(recorder.only("delta"),
              (std::vector<std::string>{"delta 0,0", "delta 5,-10", "delta 90,-90"}));
}

TEST_F(InputLayerTest, FingersDownBeforePlayAreNotTracked) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    harness.touchBegan(1, {100, 300});  // down before the start
    harness.tap(kOpenSpot, 2);          // the start
    InputLayer* input = scene->getInputLayer();
    // Set only after the start, so the starting tap of finger 2 is not recorded.
    input->setTouchDelegate(&recorder);
    harness.touchMoved(1, {120, 300});
    EXPECT_TRUE(recorder.only("moved").empty());
    harness.touchEnded(1, {120, 300});
    // The layer holds no position for finger 1, so its move is dropped and its lift is reported at
    // 0,0. The end still arrives, and the status is none.
    EXPECT_EQ(recorder.only("ended"), (std::vector<std::string>{"ended 0,0"}));
    EXPECT_EQ(input->getStatus(), TouchNone);
}

TEST_F(InputLayerTest, NothingIsReportedOnceTheAttemptIsOver) {
    InputLayer* input = playingInput();
    ASSERT_NE(input, nullptr);
    // The attempt counts as over as soon as this returns, before the result screen appears;
    // touches in that gap must reach no delegate, not even as a status.
    input->getGameScene()->gameEnd(false);
    harness.touchBegan(1, {100, 300});
    harness.touchEnded(1, {100, 300});
    EXPECT_TRUE(recorder.lines.empty());
}

}  // namespace
