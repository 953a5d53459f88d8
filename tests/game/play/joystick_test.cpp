// The joystick's velocity, handed over every frame, and how the game layer turns it into the
// player's step.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayTestSupport.h"
#include "engine/platform/VirtualInput.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/play/InputLayer.h"
#include "game/play/JoyStickLayer.h"

namespace {

using play_test::PlayFixture;

// Stands in for the game layer as the joystick's delegate: it counts the calls and keeps the
// latest velocity, so a test can check both how often the stick reports and what it reports.
class RecordingJoyStickDelegate : public JoyStickLayerDelegate {
  public:
    void changeVelocity(const eng::Vec2& v) override {
        ++calls;
        last = v;
    }
    int calls = 0;
    // Starts at a value no stick can give, since its length is at most 1. A zero seen here must
    // therefore have come through changeVelocity.
    eng::Vec2 last{-9.0f, -9.0f};
};

class JoyStickTest : public PlayFixture {
  protected:
    // Takes the joystick node's own origin into world space, the coordinates in which the harness
    // is given its touches.
    eng::Vec2 stickCentre(JoyStickLayer* layer) {
        return layer->getJoystick()->convertToWorldSpace({0.0f, 0.0f});
    }
    // Hides the fixture's audio recorder of the same name, so tests in this class must write
    // PlayFixture::recorder to reach the sounds.
    RecordingJoyStickDelegate recorder;
};

TEST_F(JoyStickTest, IsSkinnedFromItsTwoPicturesAndSizedFromThem) {
    JoyStickLayer* layer = JoyStickLayer::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getBackgroundSprite(), nullptr);
    ASSERT_NE(layer->getThumbSprite(), nullptr);
    const eng::Size back = layer->getBackgroundSprite()->getContentSize();
    const eng::Size thumb = layer->getThumbSprite()->getContentSize();
    EXPECT_GT(back.width, 0.0f);
    EXPECT_EQ(layer->getJoyStickSize(), (back + thumb * 0.5f));
    // The reach is half the background's width, so it follows the picture and is no separate
    // constant.
    EXPECT_FLOAT_EQ(layer->getJoystick()->getJoystickRadius(), back.width / 2.0f);
    EXPECT_TRUE(layer->getJoystick()->getAutoCenter());
}

TEST_F(JoyStickTest, HandsItsVelocityOverEveryFrameReachingOneAtTheRimAndZeroOnRelease) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    JoyStickLayer* layer = scene->getJoyStickLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getDelegate(), scene->getGameLayer());
    // Takes the game layer's place as delegate, after the line above has checked that the scene
    // wired it. From here on this stick's velocity goes to the recorder.
    layer->setDelegate(&recorder);
    const eng::Vec2 centre = stickCentre(layer);
    const float radius = layer->getJoystick()->getJoystickRadius();

    // No finger is down, yet five frames give five calls: the velocity is handed over each frame
    // and not only on a change, zero included.
    harness.advanceFrames(5);
    EXPECT_EQ(recorder.calls, 5);
    EXPECT_TRUE(recorder.last.isZero());

    // Two directions along the axes and one, 225 degrees, where both parts are negative (x is
    // about -0.707).
    for (float degrees : {0.0f, 90.0f, 225.0f}) {
        SCOPED_TRACE(degrees);
        const float radians = degrees * 3.14159265f / 180.0f;
        // Thirty points past the rim, so the velocity has to be cut back to length 1; unclamped it
        // would be (radius + 30) / radius.
        const eng::Vec2 beyond{std::cos(radians) * (radius + 30.0f),
                               std::sin(radians) * (radius + 30.0f)};
        harness.touchBegan(1, centre);
        harness.touchMoved(1, centre + beyond);
        harness.advanceFrames(1);
        EXPECT_NEAR(recorder.last.length(), 1.0f, 1e-4f);
        EXPECT_NEAR(recorder.last.x, std::cos(radians), 1e-4f);
        harness.touchEnded(1, centre + beyond);
        // No frame is advanced after the finger lifts, so the release itself has to hand over the
        // zero. Waiting for the next frame would leave the player walking on the old velocity
        // until then.
        EXPECT_TRUE(recorder.last.isZero());
    }
}

TEST_F(JoyStickTest, TouchesOnTheStickNeverReachTheInputLayer) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    JoyStickLayer* layer = scene->getJoyStickLayer();
    const eng::Vec2 centre = stickCentre(layer);
    harness.touchBegan(1, centre);
    // Checked while the finger is still down: once it is lifted, an empty list would prove nothing
    // about who took the touch.
    EXPECT_TRUE(scene->getInputLayer()->getTouchOrder().empty());
    harness.touchEnded(1, centre);
}

TEST_F(JoyStickTest, TheGameLayerStepsThePlayerByTwiceTheVelocityOnlyOncePlaying) {
    // Stops at the tap-to-start overlay, unlike playStage, so the stick can be pushed before play
    // begins.
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    PlayerSprite* player = game->getPlayer();
    ASSERT_NE(player, nullptr);

    eng::VirtualInput::shared().stick = {1.0f, 0.0f};
    harness.advanceFrames(3);
    EXPECT_TRUE(player->getEntity()->getVelocity().isZero()) << "moved before play";

    // The shared stick keeps its value until it is written again, so it is centred before the tap;
    // otherwise the sideways push would carry over into play.
    eng::VirtualInput::shared().stick = {};
    tapToStart();
    ASSERT_TRUE(game->getIsPlaying());
    eng::VirtualInput::shared().stick = {0.0f, 1.0f};
    harness.advanceFrames(2);
    const eng::Vec2 v = player->getEntity()->getVelocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    // A full push of 1 gives 2 times the speed effect per frame. The zero x above also shows that
    // the earlier sideways push left nothing behind.
    EXPECT_NEAR(v.y, 2.0f * player->getSpeedEffect(), 1e-4f);
}

TEST_F(JoyStickTest, FootstepsComeAsFastAsTheStickWalksThePlayer) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    PlayerSprite* player = scene->getGameLayer()->getPlayer();
    // Qualified because this class has its own recorder member, the joystick delegate, which hides
    // the audio one.
    eng::RecordingAudioBackend* sounds = PlayFixture::recorder;
    // Full stick then half stick, up and down the corridor so no wall stops the walk.
    struct Leg {
        eng::Vec2 stick;
        int expectedSteps;
    };
    // At full stick the player covers 2 points a frame, so 72 frames make 144 points and 6 steps,
    // one every 12 frames. Half stick covers 72 points with 3 steps, one every 24 frames. Each
    // push up is followed by an equal push down, which brings the player back.
    for (const Leg leg : {Leg{{0.0f, 1.0f}, 6}, Leg{{0.0f, -1.0f}, 6}, Leg{{0.0f, 0.5f}, 3},
                          Leg{{0.0f, -0.5f}, 3}}) {
        SCOPED_TRACE(leg.stick.y);
        eng::VirtualInput::shared().stick = leg.stick;
        harness.advanceFrames(3);  // settle into the walk
        // Cleared after the settling frames, so only sounds from the measured 72 frames are
        // counted.
        sounds->clearEvents();
        const eng::Vec2 from = player->getPosition();
        harness.advanceFrames(72);  // 1.2 s
        // A wall would shorten the walk and could change the step count, so the distance is
        // asserted first: 144 points at full stick, 72 at half, within 1.
        ASSERT_NEAR(std::fabs(player->getPosition().y - from.y),
                    72.0f * 2.0f * std::fabs(leg.stick.y), 1.0f)
            << "the walk was blocked";
        int steps = 0;
        for (const auto& e :
             sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect))
            steps += e.path.find("SE_Foot") != std::string::npos ? 1 : 0;
        // One step either way is allowed, since the window may open at any point between two
        // footfalls.
        EXPECT_NEAR(steps, leg.expectedSteps, 1);
    }
}

TEST_F(JoyStickTest, APlayerBusyWithSomethingElseIsStoppedInsteadOfSteered) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    PlayerSprite* player = game->getPlayer();
    // The player is given a velocity first, so the zero at the end has to come from being stopped
    // and not from never having moved.
    player->getEntity()->setVeloc({1.5f, 0.0f}, true);
    player->setStatus(PlayerSprite::StatusOpenLocker);
    // Called directly with no frame advanced, so the stop is the work of this one call.
    game->changeVelocity({1.0f, 0.0f});
    EXPECT_TRUE(player->getEntity()->getVelocity().isZero());
}

}  // namespace
