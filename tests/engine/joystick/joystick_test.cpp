/*
 * Drives a 32-point joystick with simulated touches and keyboard input, then checks the velocity
 * it reports, where its thumb picture sits and which touches it claims. The fixture puts the
 * skinned stick over a full-screen listener that counts the touches reaching it, so a count of
 * zero shows that the stick kept them. Touches are placed as offsets from `centre`, and an offset
 * divided by 32 is the expected velocity. Touch results are checked straight after the event,
 * while a change of the keyboard stick needs a frame first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/joystick/JoystickSkinnedBase.h"
#include "engine/platform/VirtualInput.h"
#include "engine/platform/headless/TestHarness.h"
#include "engine/scene/Scene.h"

using namespace eng;

class JoystickTest : public ::testing::Test {
  protected:
    TestHarness harness;
    Scene* scene = nullptr;
    JoystickSkinnedBase* base = nullptr;
    Joystick* stick = nullptr;
    int touchesBelow = 0;
    const Vec2 centre{160, 100};

    void SetUp() override {
        scene = Scene::create();
        // A full-screen listener underneath, like the game's input layer.
        Node* below = Node::create();
        scene->addChild(below, 0);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            // Returning true claims the finger for this layer, which lets a later test show that
            // the stick cannot take it over afterwards.
            return true;
        };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l,
                                                                                            below);

        base = JoystickSkinnedBase::create();
        stick = Joystick::create();
        // 128 x 128 and 64 x 64 pixels: 64 and 32 points at content scale 2.
        base->setBackgroundSprite(
            Sprite::createWithTexture(TestHarness::makeTexture(128, 128, Color4B::GRAY)));
        base->setThumbSprite(
            Sprite::createWithTexture(TestHarness::makeTexture(64, 64, Color4B::WHITE)));
        base->setJoystick(stick);
        base->setPosition(centre);
        // Order 4 puts the stick above the listener's node at 0, so the stick is offered a touch
        // first and can swallow it.
        scene->addChild(base, 4);
        harness.runScene(scene);
    }
};

TEST_F(JoystickTest, RadiiComeFromThePictures) {
    EXPECT_FLOAT_EQ(stick->getJoystickRadius(), 32.0f);
    EXPECT_FLOAT_EQ(stick->getThumbRadius(), 16.0f);
}

TEST_F(JoystickTest, VelocityReachesOneAtTheRimInAnyDirectionAndZeroOnRelease) {
    for (int degrees = 0; degrees < 360; degrees += 45) {
        SCOPED_TRACE(degrees);
        const float a = degreesToRadians(static_cast<float>(degrees));
        const Vec2 dir{std::cos(a), std::sin(a)};
        // The touch starts 5 points out, inside the radius, because one that begins outside is not
        // claimed and the move would then do nothing.
        harness.touchBegan(0, centre + dir * 5.0f);
        harness.touchMoved(0, centre + dir * 90.0f);  // well past the rim: clamped
        EXPECT_NEAR(stick->getVelocity().length(), 1.0f, 1e-5f);
        EXPECT_NEAR(stick->getVelocity().x, dir.x, 1e-5f);
        EXPECT_NEAR(stick->getVelocity().y, dir.y, 1e-5f);
        // The thumb picture follows the clamped thumb.
        const Vec2 thumb = base->getThumbSprite()->getPosition();
        EXPECT_NEAR(thumb.distance(dir * 32.0f), 0.0f, 1e-3f);
        harness.touchEnded(0, centre + dir * 90.0f);
        EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
        EXPECT_EQ(base->getThumbSprite()->getPosition(), Vec2::ZERO);
    }
    EXPECT_EQ(touchesBelow, 0) << "claimed touches are swallowed";
}

TEST_F(JoystickTest, HalfwayGivesHalfAndTheDeadZoneGivesNothing) {
    harness.touchBegan(0, centre + Vec2{16, 0});
    EXPECT_NEAR(stick->getVelocity().x, 0.5f, 1e-5f);
    // The dead radius changes while the finger is down. The next move ends 7 points out, inside
    // the 8, so the velocity is zero where 7 / 32 would have given about 0.22.
    stick->setDeadRadius(8);
    harness.touchMoved(0, centre + Vec2{0, 7});
    EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(stick->getStickPosition(), Vec2(0, 7)) << "the thumb still follows";
}

TEST_F(JoystickTest, ClaimsOnlyTouchesStartingInsideItsRadius) {
    // One point beyond the 32-point rim is enough for the touch to fall through to the layer
    // below.
    harness.touchBegan(0, centre + Vec2{33, 0});
    EXPECT_FALSE(stick->isActive());
    EXPECT_EQ(touchesBelow, 1);
    harness.touchMoved(0, centre);  // the layer beneath owns this finger
    EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
    harness.touchEnded(0, centre);
}

TEST_F(JoystickTest, TouchHandlingCanBeSwitchedOffAndOn) {
    harness.touchBegan(0, centre + Vec2{10, 0});
    // Switching off in mid-drag drops the finger and zeroes the velocity at once, without waiting
    // for a release.
    stick->setTouchEnabled(false);
    EXPECT_FALSE(stick->isActive());
    EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
    harness.touchEnded(0, centre);
    harness.touchBegan(1, centre);
    EXPECT_FALSE(stick->isActive());
    // The one touch counted is finger 1, which passed through while the stick was off; finger 0
    // had been swallowed.
    EXPECT_EQ(touchesBelow, 1);
    harness.touchEnded(1, centre);
    stick->setTouchEnabled(true);
    // A touch exactly 32 points out still counts as inside and gives full speed: -32 / 32 = -1.
    harness.touchBegan(2, centre + Vec2{0, -32});
    EXPECT_NEAR(stick->getVelocity().y, -1.0f, 1e-5f);
}

TEST_F(JoystickTest, AFingerLetGoWhileTouchesWereOffDoesNotReleaseTheNextOne) {
    harness.touchBegan(0, centre + Vec2{10, 0});
    stick->setTouchEnabled(false);
    stick->setTouchEnabled(true);
    harness.touchBegan(1, centre + Vec2{0, 32});
    // Finger 0 belongs to the drag that was dropped. If its move were still followed, x would
    // swing to -20 / 32 = -0.625, and its release would zero the stick that finger 1 is holding.
    harness.touchMoved(0, centre + Vec2{-20, 0});
    harness.touchEnded(0, centre + Vec2{-20, 0});
    EXPECT_TRUE(stick->isActive());
    EXPECT_NEAR(stick->getVelocity().y, 1.0f, 1e-5f);
    harness.touchEnded(1, centre + Vec2{0, 32});
    EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
}

TEST_F(JoystickTest, WithoutAutoCentreTheThumbStaysWhereItWasLeft) {
    stick->setAutoCenter(false);
    harness.touchBegan(0, centre + Vec2{16, 0});
    harness.touchEnded(0, centre + Vec2{16, 0});
    EXPECT_NEAR(stick->getVelocity().x, 0.5f, 1e-5f);
}

TEST_F(JoystickTest, KeyboardStickPushesTheThumbWhenNoFingerDrivesIt) {
    VirtualInput::shared().stick = {1, 0};
    harness.advanceFrames(1);
    EXPECT_NEAR(stick->getVelocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(base->getThumbSprite()->getPositionX(), 32.0f, 1e-4f);
    // A finger takes over from the keyboard.
    harness.touchBegan(0, centre + Vec2{0, 16});
    EXPECT_NEAR(stick->getVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(stick->getVelocity().y, 0.5f, 1e-5f);
    // No frame is requested between this release and the next check, so the release itself has to
    // bring back the held keyboard direction.
    harness.touchEnded(0, centre + Vec2{0, 16});
    EXPECT_NEAR(stick->getVelocity().x, 1.0f, 1e-5f) << "the keyboard is still held";
    VirtualInput::shared().stick = {};
    harness.advanceFrames(1);
    EXPECT_EQ(stick->getVelocity(), Vec2::ZERO);
}

TEST_F(JoystickTest, EightWayPadSnapsTheDirection) {
    stick->setIsDPad(true);
    // Eight directions lie 45 degrees apart, so each one takes the angles within 22.5 degrees of
    // it. At 45 degrees x and y are equal, which is what the last check compares.
    stick->setNumberOfDirections(8);
    harness.touchBegan(0, centre + Vec2{30, 10});  // about 18 degrees: snaps to 0
    EXPECT_NEAR(stick->getVelocity().y, 0.0f, 1e-5f);
    harness.touchMoved(0, centre + Vec2{20, 18});  // about 42 degrees: snaps to 45
    EXPECT_NEAR(stick->getVelocity().x, stick->getVelocity().y, 1e-5f);
}
