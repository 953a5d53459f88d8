// The cut-in scares: how long each one says it lasts and how its picture fades against that,
// which scream it plays, the flying creature's flight, and the touches the layer swallows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "game/screens/CutInLayer.h"
#include "game/services/GameViewHelper.h"

namespace {

using screens_test::ScreensFixture;

// Seconds are turned into whole frames with this, so 0.1 s comes to 6 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The scene holds a touch counter at order 1 and the layer at 304. Scene graph priority offers a
// touch to the node drawn on top first, so touchesBelow only rises when the layer lets a touch go
// by.
class CutInLayerTest : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        auto& frames = eng::SpriteFrameCache::getInstance();
        // A failed ASSERT here ends SetUp and gtest then skips the test body, so no test runs
        // against a layer without its pictures.
        for (const char* atlas : {"main_gameimage_4.plist", "main_gameimage_5.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(atlas)) << atlas;
        scene = eng::Scene::create();
        // Below the cut-ins, as the game is: it hears every touch the layer lets through.
        below = eng::Node::create();
        scene->addChild(below, 1);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Counting happens on the start of a touch, so one tap adds exactly one.
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++touchesBelow;
            return true;
        };
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, below);
        layer = CutInLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer, 304, 304);
        harness->runScene(scene);
        // Only sounds made after this point are compared with the expected screams.
        audio->clearEvents();
    }

    // A picture without a frame reads as an empty name, so a comparison fails instead of crashing.
    std::string pictureFrame() const {
        const eng::SpriteFrame* frame = layer->getPicture()->getSpriteFrame();
        return frame ? frame->getName() : "";
    }
    int opacity() const { return layer->getPicture()->getOpacity(); }
    // Opacity `seconds` after the scare began (the frame that began it counts from 0).
    int opacityAt(float seconds, float& clock) {
        // `clock` holds the time already played, so only the difference is advanced: from 0.1 to
        // 1.1 s is 60 frames. Rounding matters because the float division may land just under a
        // whole number and a plain cast would lose a frame. `seconds` must not lie before `clock`,
        // since time cannot be run backwards.
        harness->advanceFrames(static_cast<int>(std::lround((seconds - clock) / kFrame)));
        clock = seconds;
        return opacity();
    }

    eng::Scene* scene = nullptr;
    eng::Node* below = nullptr;
    CutInLayer* layer = nullptr;
    int touchesBelow = 0;
};

// One row per way of starting a scare. All times count from the call to `show`.
struct LengthCase {
    const char* name;
    std::function<float(CutInLayer&)> show;
    // What the call answers, which is not when the picture is gone: showEnemy answers 1.55 s but
    // its picture lasts until 1.9 s.
    float length;
    std::string frame;
    // Seconds from the start until the picture is fully shown (at its peak, for the flashes
    // that fade straight out again), and until it is gone again.
    float fullAt;
    // It may also come before the answered length, as in showMob_Fast, which is gone at 0.6 s and
    // answers 0.65 s.
    float goneAt;
    // "random", "none" or a file.
    std::string scream;
};

TEST_F(CutInLayerTest, EveryScareAnswersItsLengthAndFadesAroundIt) {
    const LengthCase cases[] = {
        {"showEnemy", [](CutInLayer& l) { return l.showEnemy(3); }, 1.55f, "main_cut_in_3.png",
         0.1f, 1.9f, "random"},
        {"showEnemy_SuperFast", [](CutInLayer& l) { return l.showEnemy_SuperFast(20); }, 0.22f,
         "main_cut_in_20.png", 0.01f, 0.21f, "random"},
        {"showMob", [](CutInLayer& l) { return l.showMob(false); }, 0.95f, "main_cut_in_mob.png",
         0.1f, 1.3f, "random"},
        {"showMob silent", [](CutInLayer& l) { return l.showMob(true); }, 0.95f,
         "main_cut_in_mob.png", 0.1f, 1.3f, "none"},
        {"showMob_Long", [](CutInLayer& l) { return l.showMob_Long(); }, 1.35f,
         "main_cut_in_mob.png", 0.1f, 1.7f, "random"},
        {"showMob_LongLong", [](CutInLayer& l) { return l.showMob_LongLong(false); }, 2.55f,
         "main_cut_in_mob.png", 0.1f, 2.9f, "random"},
        {"showMob_LongLong pulsing", [](CutInLayer& l) { return l.showMob_LongLong(true); }, 2.55f,
         "main_cut_in_mob.png", 0.1f, 2.9f, "random"},
        {"showMob_Fast", [](CutInLayer& l) { return l.showMob_Fast(); }, 0.65f,
         "main_cut_in_mob.png", 0.1f, 0.6f, "random"},
        {"showMob_SuperFast", [](CutInLayer& l) { return l.showMob_SuperFast(false); }, 0.22f,
         "main_cut_in_mob.png", 0.01f, 0.21f, "random"},
        {"showMob_SuperFast silent", [](CutInLayer& l) { return l.showMob_SuperFast(true); }, 0.22f,
         "main_cut_in_mob.png", 0.01f, 0.21f, "none"},
        {"showMirror", [](CutInLayer& l) { return l.showMirror(); }, 1.55f,
         "main_cut_in_mirror.png", 0.1f, 1.9f, "SE_CutIn_Horror4.mp3"},
        {"showMirrorLong", [](CutInLayer& l) { return l.showMirrorLong(); }, 3.65f,
         "main_cut_in_mirror_1.png", 0.1f, 3.6f, "none"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        audio->clearEvents();
        // The layer draws from the shared generator, and a second one with the same seed predicts
        // that draw: an even first number means Horror4, an odd one Horror6. A scare that took
        // another number before choosing its scream could break the prediction.
        eng::Random::shared().seed(11);
        const bool even = eng::Random(11).next() % 2 == 0;
        EXPECT_FLOAT_EQ(c.show(*layer), c.length);
        EXPECT_EQ(pictureFrame(), c.frame);
        std::vector<std::string> expected;
        if (c.scream == "random")
            expected = {even ? "SE_CutIn_Horror4.mp3" : "SE_CutIn_Horror6.mp3"};
        else if (c.scream != "none")
            expected = {c.scream};
        // Read before any frame passes, so the scream has to start within the call itself. A
        // silent row expects an empty list, which also catches an unwanted sound.
        EXPECT_EQ(effectsPlayed(), expected);

        // One frame of slack on each boundary: an action takes its first step a frame late.
        float clock = 0.0f;
        // The highest value seen is kept because a flash peaks at 0.01 s and is already fading by
        // the next frames. For fullAt 0.01 the loop takes two frames, to about 0.033 s.
        int peak = 0;
        while (clock < c.fullAt + kFrame) peak = std::max(peak, opacityAt(clock + kFrame, clock));
        EXPECT_EQ(peak, 255);
        // The caller goes on at the answered length while the picture still holds the touches
        // (the flashes are over sooner).
        if (c.length > c.fullAt + 0.5f) {
            // The reading is 0.45 s before the answered length: 1.1 s for showEnemy, and 0.2 s for
            // showMob_Fast, still later than the 0.13 s or so where the loop above stopped. The
            // flashes skip it, as 0.22 is not above 0.01 + 0.5.
            EXPECT_GT(opacityAt(c.length - 0.45f, clock), CutInLayer::kSwallowOpacity);
        }
        EXPECT_EQ(opacityAt(c.goneAt + kFrame, clock), 0);
        // The pause keeps the rows apart, so that the flash limit does not hold the next picture
        // dark.
        harness->advanceSeconds(1.0f);
    }
}

TEST_F(CutInLayerTest, TheLongMirrorTurnsIntoTheFaceWithItsScreamAfterTwoPointOneSeconds) {
    layer->showMirrorLong();
    // The two readings, at 2.05 s and 2.15 s, lie on either side of the change at 2.1 s. Picture
    // and scream must both wait for it and then come together.
    harness->advanceSeconds(2.05f);
    EXPECT_EQ(pictureFrame(), "main_cut_in_mirror_1.png");
    EXPECT_TRUE(effectsPlayed().empty());
    harness->advanceSeconds(0.1f);
    EXPECT_EQ(pictureFrame(), "main_cut_in_mirror_2.png");
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"SE_CutIn_Horror6.mp3"}));
}

TEST_F(CutInLayerTest, ANewScareStartsFromATransparentPictureButTheLongMirrorKeepsTheCurrentOne) {
    layer->showEnemy(8);
    // At 1.3 s the enemy is still fully shown, shortly before its own fade-out would start.
    harness->advanceSeconds(1.3f);
    ASSERT_EQ(opacity(), 255);
    layer->showMob(true);
    // No frame has passed since the call, so the reset to 0 belongs to showMob and not to an
    // action's first step.
    EXPECT_EQ(opacity(), 0);
    EXPECT_EQ(pictureFrame(), "main_cut_in_mob.png");
    // The replaced scare's fade-out (due 0.1 s later) is gone with it: the mob holds.
    harness->advanceSeconds(0.7f);
    // The enemy would have been gone 1.9 s after its start, and this is 2.0 s after it. A fade-out
    // left running would therefore show here as an opacity below 255.
    EXPECT_EQ(opacity(), 255);

    layer->showEnemy(8);
    harness->advanceSeconds(0.5f);
    ASSERT_EQ(opacity(), 255);
    layer->showMirrorLong();
    // Again no frame has passed: the picture is swapped at full opacity without a dark moment
    // between the two.
    EXPECT_EQ(opacity(), 255);
    EXPECT_EQ(pictureFrame(), "main_cut_in_mirror_1.png");
}

TEST_F(CutInLayerTest, TheCreatureFliesFromBelowTheRightEdgeToAboveTheLeftHeadFirst) {
    eng::Sprite* creature = layer->getFlyingCreature();
    const eng::Size win = director().getWinSize();
    // The creature's height is the margin outside the screen at both ends of the flight, so it
    // starts and finishes out of sight.
    const float c = creature->getContentSize().height;
    const float length = layer->showEnemy6();
    EXPECT_NEAR(length, 2.502f + 0.05f, 1e-5f);
    EXPECT_EQ(creature->getPosition(), eng::Vec2(win.width + c, -c));
    // This is the still picture, which stays dark while the creature flies.
    EXPECT_EQ(opacity(), 0);
    // Drawn pointing up; turned left (anticlockwise) towards the upper left.
    const eng::Vec2 course{-win.width - 2 * c, win.height + 2 * c};
    // A positive rotation turns clockwise in degrees, hence the minus sign and the 57.29578
    // degrees in a radian. A sprite drawn pointing up and turned anticlockwise by an angle a
    // points along (-sin a, cos a), which has to equal the course scaled to length 1.
    const float radians = -creature->getRotation() / 57.29578f;
    EXPECT_NEAR(std::sin(radians) * -1.0f, course.x / course.length(), 1e-4f);
    EXPECT_NEAR(std::cos(radians), course.y / course.length(), 1e-4f);
    // Only the number of sounds is checked, because the generator is not seeded here and either
    // scream may come.
    EXPECT_EQ(effectsPlayed().size(), 1u);

    harness->advanceSeconds(1.25f);
    EXPECT_EQ(creature->getOpacity(), 255);
    // 1.25 s is about half of the 2.502 s flight. The margins cancel out halfway, (width + c - c)
    // / 2, so the creature is at the centre whatever its size; the 4 points allow for the frames
    // not falling exactly on the middle.
    EXPECT_NEAR(creature->getPositionX(), win.width * 0.5f, 4.0f);
    EXPECT_NEAR(creature->getPositionY(), win.height * 0.5f, 4.0f);
    harness->advanceSeconds(1.3f);
    // After 2.55 s the flight is over, and the creature must rest on the exact end point.
    EXPECT_EQ(creature->getPosition(), eng::Vec2(-c, win.height + c));
    EXPECT_EQ(creature->getOpacity(), 0);
    // The wing animation outlives the flight.
    ASSERT_NE(creature->getActionByTag(CutInLayer::kFlyAnimationTag), nullptr);
}

TEST_F(CutInLayerTest, TheLayerStartsDarkWithTheCreatureWaitingAboveTheBanner) {
    const eng::Size win = director().getWinSize();
    EXPECT_EQ(layer->getContentSize(), win);
    EXPECT_EQ(pictureFrame(), "main_cut_in_mob.png");
    EXPECT_EQ(layer->getPicture()->getPosition(), eng::Vec2(win.width * 0.5f, 0.0f));
    EXPECT_EQ(layer->getPicture()->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(opacity(), 0);
    eng::Sprite* creature = layer->getFlyingCreature();
    // The banner's height comes from the helper, so the waiting place follows it.
    EXPECT_EQ(creature->getPosition(), eng::Vec2(win.width * 0.5f, GameViewHelper::getAdHeight()));
    EXPECT_EQ(creature->getOpacity(), 0);
    EXPECT_NE(creature->getActionByTag(CutInLayer::kFlyAnimationTag), nullptr);
}

TEST_F(CutInLayerTest, TouchesPassAtOpacity150AndAreSwallowedAbove) {
    struct Case {
        std::uint8_t opacity;
        int reachesBelow;
    };
    // The values 150 and 151 pin the limit: a touch is swallowed only strictly above 150.
    for (const Case& c : {Case{0, 1}, Case{150, 1}, Case{151, 0}, Case{255, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.opacity));
        touchesBelow = 0;
        // Setting the opacity directly leaves out scares and fades, so the opacity alone decides.
        layer->getPicture()->setOpacity(c.opacity);
        harness->tap({160.0f, 240.0f});
        harness->advanceFrames(1);
        EXPECT_EQ(touchesBelow, c.reachesBelow);
    }
}

TEST_F(CutInLayerTest, DuringAScareTheGameHearsNoTouchUntilThePictureFadesOut) {
    layer->showEnemy(2);
    // The enemy's fade-in ends at 0.1 s, so the first tap meets a full picture. The second comes
    // after 2.2 s, past the end of the fade-out at 1.9 s.
    harness->advanceSeconds(0.2f);
    harness->tap({160.0f, 240.0f});
    harness->advanceFrames(1);
    EXPECT_EQ(touchesBelow, 0);
    harness->advanceSeconds(2.0f);
    harness->tap({160.0f, 240.0f});
    harness->advanceFrames(1);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(CutInLayerTest, AKindWithoutAPictureKeepsItsTimeButShowsAndHoldsNothing) {
    layer->showEnemy(3);
    // The first enemy leaves its frame on the picture. Kind 5 has none of its own, so the picture
    // has to be hidden or the old face would return.
    harness->advanceSeconds(2.5f);
    // The answer matches that of a kind with a picture, so a caller that waits for it keeps its
    // timing.
    EXPECT_FLOAT_EQ(layer->showEnemy(5), 1.55f);
    harness->advanceSeconds(0.5f);
    EXPECT_FALSE(layer->getPicture()->isVisible());
    harness->tap({160.0f, 240.0f});
    harness->advanceFrames(1);
    EXPECT_EQ(touchesBelow, 1);
    // The next scare with a picture shows again.
    layer->showMob(true);
    EXPECT_TRUE(layer->getPicture()->isVisible());
}

TEST_F(CutInLayerTest, EveryKindAStageShowsHasItsOwnPicture) {
    for (int n : {2, 3, 4, 8, 9, 16, 17, 19, 20, 22, 23}) {
        SCOPED_TRACE(n);
        layer->showEnemy(n);
        // No frame is advanced first, so the picture must be changed by the call itself.
        EXPECT_EQ(pictureFrame(), CutInLayer::enemyFrameName(n));
        EXPECT_TRUE(layer->getPicture()->isVisible());
        harness->advanceSeconds(0.2f);
        EXPECT_EQ(opacity(), 255);
        // One scare a second: faster, the flash limit would keep the next one dark.
        harness->advanceSeconds(0.8f);
    }
}

}  // namespace
