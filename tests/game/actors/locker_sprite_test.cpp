/*
 * Follows a locker and its door through opening, fast opening and shaking. The tests move the
 * clock to set times after set-up and look at the door's picture, place, scale and opacity shortly
 * before and after each change. The recording audio backend shows which sounds were started and
 * whether the rattling loop still runs. A motion asked for again while it is running is refused,
 * without a new sound or a change to the running one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/actors/LockerSprite.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using actors_test::ActorStage;
using L = LockerSprite;

class LockerSpriteTest : public ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        locker = L::create();
        ASSERT_NE(locker, nullptr);
        layer->addChild(locker);
        // Belongs to the locker; the fixture only keeps the pointer to look at it.
        door = locker->getDoor();
    }

    bool doorShows(const char* frame) const {
        return door->getSpriteFrame() ==
               eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    // Whether the rattling loop is playing now.
    bool loopPlaying() const {
        // The name alone is not enough, since a loop that has been stopped may still be listed;
        // its state must be Playing as well.
        for (const auto& [id, effect] : sounds->getEffects()) {
            if (effect.path.ends_with("SE_LockerLoop.mp3") &&
                effect.state == eng::RecordingAudioBackend::State::Playing)
                return true;
        }
        return false;
    }
    // Advances to `t` seconds since set-up.
    void advanceTo(double t) { advanceFrames(static_cast<int>(std::lround((t - now()) / kFrame))); }

    L* locker = nullptr;
    eng::Sprite* door = nullptr;
};

TEST_F(LockerSpriteTest, StartsClosedAndEmptyWithItsDoorAboveIt) {
    EXPECT_EQ(locker->getType(), TerrainSprite::TypeLocker);
    EXPECT_EQ(locker->getLockerType(), L::LockerEmpty);
    EXPECT_EQ(locker->getStatus(), L::StatusClosed);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(locker->getChildByTag(L::kDoorTag), door);
    EXPECT_EQ(door->getLocalZOrder(), 1);
    EXPECT_EQ(door->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(door->getPosition(), eng::Vec2(8, 1));
    EXPECT_TRUE(doorShows("main_locker_2.png"));
    // The whole 16 x 48 picture collides; the range is a quarter of the longer side squared.
    locker->setAnchorPoint({0, 0});
    locker->setPosition(100, 200);
    EXPECT_EQ(locker->getCollisionRect(), eng::Rect(100, 200, 16, 48));
    EXPECT_FLOAT_EQ(locker->getCheckCollisonRangeSQ(), 48.0f * 48.0f * 0.25f);
    // A strip 4 wide in the middle of the 16 (6 + 4 + 6) and 16 high in the middle third of the
    // 48, moved by the locker's position.
    EXPECT_EQ(locker->getCollisionOpenRect(), eng::Rect(106, 216, 4, 16));
    // The door animation waits for its first use.
    EXPECT_EQ(eng::AnimationCache::getInstance().getAnimation("locker_open"), nullptr);
}

TEST_F(LockerSpriteTest, OpeningFlickersRattlesSwingsAndFadesOnItsTimeline) {
    // The argument delays the rattling. The result leaves that delay out, being 1.1 s for a delay
    // of 0 too, so the swing starts at 0.5 + 1.1 = 1.6 s.
    EXPECT_FLOAT_EQ(locker->open(0.5f), 1.1f);
    EXPECT_EQ(locker->getStatus(), L::StatusOpening);
    EXPECT_TRUE(loopPlaying());
    ASSERT_NE(eng::AnimationCache::getInstance().getAnimation("locker_open"), nullptr);

    // The door flickers between its two pictures but stays put until the delay is over.
    advanceTo(0.15);
    EXPECT_TRUE(doorShows("main_locker_3.png"));
    advanceTo(0.25);
    EXPECT_TRUE(doorShows("main_locker_2.png"));
    advanceTo(0.45);
    EXPECT_EQ(door->getPosition(), eng::Vec2(8, 1));

    // Rattling from 0.5 s to 1.6 s: to (9, 1), then between 7 and 9.
    advanceTo(0.55);
    // The door's resting x is 8, so it rattles by 1 to each side.
    EXPECT_NEAR(door->getPositionX(), 9.0f, 0.01f);
    advanceTo(0.65);
    EXPECT_NEAR(door->getPositionX(), 7.0f, 0.01f);
    advanceTo(1.55);
    EXPECT_EQ(locker->getStatus(), L::StatusOpening);
    EXPECT_TRUE(loopPlaying());
    EXPECT_EQ(door->getScaleY(), 1.0f);

    // The swing from 1.6 s: the inside shows, the loop stops, "SE_Locker.mp3" plays.
    advanceTo(1.65);
    EXPECT_TRUE(doorShows("main_locker_3.png"));
    EXPECT_FALSE(loopPlaying());
    ASSERT_EQ(effectNames().back(), "SE_Locker.mp3");
    // Allows two frames, since sounds start on frame steps and the delays before this one are
    // added up.
    EXPECT_NEAR(effectsPlayed().back().time, 1.6, 2 * kFrame);
    EXPECT_LT(door->getScaleY(), 1.0f);
    advanceTo(2.05);
    // The swing takes 0.5 s, so the status changes at about 1.6 + 0.5 = 2.1 s, between this check
    // and the next.
    EXPECT_EQ(locker->getStatus(), L::StatusOpening);

    advanceTo(2.15);
    EXPECT_EQ(locker->getStatus(), L::StatusOpen);
    // The door's anchor is at its bottom edge, so a negative scale folds it down past its foot, at
    // half its height. It is still visible then and fades out over the next half second.
    EXPECT_FLOAT_EQ(door->getScaleY(), -0.5f);
    EXPECT_FLOAT_EQ(door->getRotation(), -5.0f);
    EXPECT_GT(door->getOpacity(), 0);
    advanceTo(2.65);
    EXPECT_EQ(door->getOpacity(), 0);
}

TEST_F(LockerSpriteTest, OpeningTwiceInARowIsRefused) {
    locker->open(0.0f);
    // Counted after the first opening has begun, so that any sound from a refused call would show.
    const std::size_t played = effectsPlayed().size();
    EXPECT_EQ(locker->open(0.0f), 0.0f);
    EXPECT_EQ(locker->fastOpen(), 0.0f);
    EXPECT_EQ(effectsPlayed().size(), played);
    // The first opening runs to its end as if the second had not been asked for.
    advance(1.65f);
    EXPECT_EQ(locker->getStatus(), L::StatusOpen);
    // An open locker may be opened again.
    EXPECT_FLOAT_EQ(locker->open(0.0f), 1.1f);
}

TEST_F(LockerSpriteTest, FastOpeningSwingsAtOnce) {
    // Half a second of swing and half a second of fading, with no rattle before them.
    EXPECT_FLOAT_EQ(locker->fastOpen(), 1.0f);
    advanceTo(0.05);
    EXPECT_TRUE(doorShows("main_locker_3.png"));
    EXPECT_FALSE(loopPlaying());
    // The loop is started here as well, but it has already been stopped when the swing begins.
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"SE_LockerLoop.mp3", "SE_Locker.mp3"}));
    advanceTo(0.55);
    EXPECT_EQ(locker->getStatus(), L::StatusOpen);
    advanceTo(1.05);
    EXPECT_EQ(door->getOpacity(), 0);
}

TEST_F(LockerSpriteTest, ShakingFlickersInPlaceAndCanBeRepeatedOnlyOnceItEnds) {
    locker->shake();
    EXPECT_EQ(locker->getStatus(), L::StatusShaking);
    EXPECT_TRUE(loopPlaying());
    advanceTo(0.6);
    locker->shake();  // refused: still shaking
    EXPECT_EQ(effectNames(), (std::vector<std::string>{"SE_LockerLoop.mp3"}));
    // Unlike an opening, a shake changes only the door's picture and never its place at this point
    // of the motion.
    EXPECT_EQ(door->getPosition(), eng::Vec2(8, 1));

    advanceTo(1.25);
    EXPECT_EQ(locker->getStatus(), L::StatusShaken);
    EXPECT_TRUE(doorShows("main_locker_2.png"));
    EXPECT_FALSE(loopPlaying());

    // Once the status is StatusShaken a new shake is accepted, and it starts a second loop sound.
    locker->shake();
    EXPECT_EQ(locker->getStatus(), L::StatusShaking);
    EXPECT_EQ(effectNames().size(), 2u);
}

TEST_F(LockerSpriteTest, ARattleOverAnotherLeavesNoLoopPlaying) {
    locker->shake();
    // Begins while the shake's loop still plays. If that sound were lost track of, nothing would
    // stop it later.
    locker->open(0.0f);
    // Past the whole opening, which takes 1.1 + 0.5 + 0.5 = 2.1 s.
    advance(2.5f);
    EXPECT_FALSE(loopPlaying());
}

}  // namespace
