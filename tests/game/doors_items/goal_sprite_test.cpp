// The exit and trap doors: pictures, the idle loop, the padlock, unlocking with and without the
// key, opening with its event, fading out and in; on the fixed clock with recorded sounds.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/AnimationCache.h"
#include "game/actors/GoalSprite.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/actors/ActorTestStage.h"

using eng::Vec2;
using T = TerrainSprite;

namespace {

// Drives a single door through its states on a clock that the tests move by hand. Calls that start
// a timed change return its length in seconds, or 0 when the current state refuses it, and the
// tests then advance to just before and just past that length. Between those points they read the
// status, picture, padlock and recorded sounds. Status and visibility are checked as two separate
// states.
class GoalSpriteTest : public actors_test::ActorStage {
  protected:
    // The base stage is set up first, then the goal animations are made, so they are ready before
    // a test creates a door.
    void SetUp() override {
        ActorStage::SetUp();
        GoalSprite::makeAnimation();
    }
    // Returns null when the type is refused, so callers must check the result. The zero anchor
    // puts the door's lower left corner at (100, 200), which lets rectangles be read as offsets
    // from that corner.
    GoalSprite* place(T::Type type) {
        GoalSprite* goal = GoalSprite::create(type);
        if (goal) {
            goal->setAnchorPoint(Vec2::ZERO);
            goal->setPosition(100, 200);
            layer->addChild(goal);
        }
        return goal;
    }
    static eng::SpriteFrame* frame(const char* name) {
        return eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    // Counts exact matches of the file name, so a test can prove that a refused call did not play
    // the sound a second time.
    int count(const std::string& file) const {
        int n = 0;
        for (const Played& p : effectsPlayed()) n += p.file == file ? 1 : 0;
        return n;
    }
};

TEST_F(GoalSpriteTest, ExitAndTrapDoorsShowTheirPictureAndTouchRectangle) {
    struct Case {
        T::Type type;
        const char* picture;
    };
    for (const Case c :
         {Case{T::TypeGoal, "main_goal_1a.png"}, Case{T::TypeTrapDoor, "main_trap_goal_1a.png"}}) {
        GoalSprite* goal = place(c.type);
        ASSERT_NE(goal, nullptr) << c.type;
        EXPECT_EQ(goal->getSpriteFrame(), frame(c.picture));
        EXPECT_EQ(goal->getType(), c.type);
        EXPECT_EQ(goal->getStatus(), GoalSprite::StatusClosed);
        EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityShown);
        // Relative to the door at (100, 200) the touch area starts at (24, 12) and is 16 wide and
        // 12 high. The squared range below is 12 * 12 = 144.
        EXPECT_EQ(goal->getCollisionRect(), eng::Rect(124, 212, 16, 12));
        EXPECT_FLOAT_EQ(goal->getCheckCollisonRangeSQ(), 144);
        EXPECT_EQ(goal->getLock(), nullptr);
    }
    // A type that is neither an exit nor a trap door gives no object at all.
    EXPECT_EQ(GoalSprite::create(T::TypeItemKey), nullptr);
}

TEST_F(GoalSpriteTest, IdleLoopShowsTwoShortBlinksAPauseOneLongBlinkAndALongerPause) {
    GoalSprite* goal = place(T::TypeGoal);
    ASSERT_NE(goal, nullptr);
    eng::SpriteFrame* closed = frame("main_goal_1a.png");
    eng::SpriteFrame* blink = frame("main_goal_1b.png");
    // One loop lasts 2 + 0.5 + 1.4 + 1 = 4.9 s; sample the middle of each stretch.
    struct Sample {
        // Seconds on the test clock, not since the previous sample. This relies on the clock
        // reading zero when the door is placed.
        double time;
        eng::SpriteFrame* shown;
    };
    // The long blink holds each picture for 0.7 s: closed from 2.5 to 3.2, blink from 3.2 to 3.9.
    // The pauses keep the blink picture. The last two samples lie in the second loop, 4.9 + 0.25
    // and 4.9 + 0.75, and prove that it starts over.
    const Sample samples[] = {{0.25, closed}, {0.75, blink},  {1.25, closed}, {1.75, blink},
                              {2.25, blink},  {2.85, closed}, {3.55, blink},  {4.4, blink},
                              {5.15, closed}, {5.65, blink}};
    for (const Sample& s : samples) {
        // Advancing by the distance to the next absolute time keeps rounding errors from adding up
        // over the samples.
        advance(static_cast<float>(s.time - now()));
        EXPECT_EQ(goal->getSpriteFrame(), s.shown) << "at " << s.time;
    }
    // The shared animation keeps its 0.5 s delay even after the slower blink has played, so the
    // 0.7 s stretch must not be written into the cached object.
    EXPECT_FLOAT_EQ(eng::AnimationCache::getInstance().getAnimation("goal_anim")->getDelayPerUnit(),
                    0.5f);
}

TEST_F(GoalSpriteTest, LockingTwiceKeepsOnePadlockOnTheDoor) {
    GoalSprite* goal = place(T::TypeGoal);
    ASSERT_NE(goal, nullptr);
    goal->setLocked();
    eng::Sprite* lock = goal->getLock();
    ASSERT_NE(lock, nullptr);
    // Hidden by hand so that the second lock call has something to restore: it must reuse this
    // padlock and show it again.
    lock->setVisible(false);
    goal->setLocked();
    EXPECT_EQ(goal->getLock(), lock);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusLocked);
    EXPECT_EQ(goal->getChildrenCount(), 1u);
    EXPECT_EQ(goal->getChildByTag(GoalSprite::kLockTag), lock);
    EXPECT_EQ(lock->getSpriteFrame(), frame("main_goal_rock.png"));
    EXPECT_EQ(lock->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(lock->getPosition(), Vec2(goal->getContentSize().width * 0.5f, 16));
}

TEST_F(GoalSpriteTest, ALockedDoorRefusesToOpenUntilTheKeyHasUnlockedIt) {
    GoalSprite* goal = place(T::TypeGoal);
    ASSERT_NE(goal, nullptr);
    // Zero seconds means refused. An unlocked door rejects both ways of unlocking, with the key
    // and without.
    EXPECT_FLOAT_EQ(goal->unlock(), 0.0f) << "not locked";
    EXPECT_FLOAT_EQ(goal->unlock_withoutKey(), 0.0f) << "not locked";
    goal->setLocked();
    EXPECT_FLOAT_EQ(goal->openDoor(), 0.0f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusLocked);

    EXPECT_NEAR(goal->unlock(), 0.8f, 1e-5);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusBusy);
    EXPECT_FLOAT_EQ(goal->unlock(), 0.0f) << "busy";
    // One sound after several unlock calls: those made before locking and while busy stayed
    // silent.
    EXPECT_EQ(count("SE_Locker.mp3"), 1);
    advance(0.75f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusBusy);
    ASSERT_NE(goal->getLock(), nullptr);
    EXPECT_LT(goal->getLock()->getOpacity(), 255) << "the padlock fades as it drops";
    // The clock is now 0.85 s past the unlock, beyond its 0.8 s, so the padlock must be gone and
    // the door closed but ready to open.
    advance(0.1f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusClosed);
    EXPECT_EQ(goal->getLock(), nullptr);
    EXPECT_EQ(goal->getChildrenCount(), 0u);

    GoalSprite* opened = nullptr;
    double openedAt = -1;
    // The listener writes to local variables by reference, so it has to be removed before this
    // test returns; otherwise a later event would write to dead variables.
    eng::Director::getInstance().getEventDispatcher().addCustomEventListener(
        "goal_open", [&](eng::EventCustom* e) {
            // The event carries the door as an untyped pointer, so this cast holds only while the
            // sender passes a GoalSprite.
            opened = static_cast<GoalSprite*>(e->getUserData());
            openedAt = now();
        });
    const double start = now();
    // The 0.9 s are three units of the 0.3 s delay. At 0.45 s the second picture shows, and at
    // 0.95 s the door is open on the third.
    EXPECT_NEAR(goal->openDoor(), 0.9f, 1e-5);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusBusy);
    EXPECT_EQ(count("SE_OpenSlow.mp3"), 1);
    EXPECT_FLOAT_EQ(eng::AnimationCache::getInstance().getAnimation("goal_open")->getDelayPerUnit(),
                    0.3f);
    advance(0.45f);
    EXPECT_EQ(goal->getSpriteFrame(), frame("main_goal_2.png"));
    advance(0.5f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusOpen);
    EXPECT_EQ(goal->getSpriteFrame(), frame("main_goal_3.png"));
    EXPECT_EQ(opened, goal);
    EXPECT_NEAR(openedAt - start, 0.9, 0.02);
    EXPECT_FLOAT_EQ(goal->openDoor(), 0.0f) << "already open";
    eng::Director::getInstance().getEventDispatcher().removeCustomEventListeners("goal_open");
}

TEST_F(GoalSpriteTest, RattlingWithoutTheKeyLoopsItsSoundAndLocksAgain) {
    GoalSprite* goal = place(T::TypeTrapDoor);
    ASSERT_NE(goal, nullptr);
    goal->setLocked();
    EXPECT_NEAR(goal->unlock_withoutKey(), 0.5f, 1e-5);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusBusy);
    const auto plays = sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NE(plays[0].path.find("SE_LockerLoop.mp3"), std::string::npos);
    EXPECT_TRUE(plays[0].loop);
    // Just short of the 0.5 s: the sound must still be looping and the door still busy.
    advance(0.45f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusBusy);
    EXPECT_TRUE(sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::StopEffect).empty());
    advance(0.1f);
    EXPECT_EQ(goal->getStatus(), GoalSprite::StatusLocked);
    const auto stops = sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::StopEffect);
    ASSERT_EQ(stops.size(), 1u);
    // A looping effect does not end by itself, so the stop must name the id of the very effect
    // that was started.
    EXPECT_EQ(stops[0].id, plays[0].id);
    EXPECT_NE(goal->getLock(), nullptr) << "the padlock stays";
    // The padlock must be back at its normal height once the rattling is over.
    EXPECT_EQ(goal->getLock()->getScaleY(), 1.0f);
}

// Each fade takes 0.7 s and is accepted only from the settled opposite state, so a second hide
// during the fade returns 0 and does not restart it.
TEST_F(GoalSpriteTest, FadingOutAndInOnlyFromTheMatchingState) {
    GoalSprite* goal = place(T::TypeGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_FLOAT_EQ(goal->show(), 0.0f) << "already shown";
    EXPECT_NEAR(goal->hide(), 0.7f, 1e-5);
    EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityFadingOut);
    EXPECT_FLOAT_EQ(goal->hide(), 0.0f);
    advance(0.75f);
    EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityHidden);
    EXPECT_EQ(goal->getOpacity(), 0);
    EXPECT_FLOAT_EQ(goal->hide(), 0.0f) << "already hidden";
    EXPECT_FLOAT_EQ(goal->hideImmediately(), 0.0f);

    EXPECT_NEAR(goal->show(), 0.7f, 1e-5);
    EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityFadingIn);
    advance(0.75f);
    EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityShown);
    EXPECT_EQ(goal->getOpacity(), 255);

    // Here the call does hide the door, yet it returns 0 just as it did on a hidden one: the
    // result is the waiting time, not a sign of success.
    EXPECT_FLOAT_EQ(goal->hideImmediately(), 0.0f);
    EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityHidden);
    EXPECT_EQ(goal->getOpacity(), 0);
}

}  // namespace
