/*
 * Drives a player on a test stage through a simulated clock and checks what it leaves behind: its
 * status, the running animation, the sounds recorded and the reports to its delegate. Timed tests
 * note the time first, run to one frame before an expected moment to see that nothing has happened
 * yet, then step a single frame across it. Movement is triggered by changing the position, while
 * footsteps depend on the status together with the velocity of the player's entity. The sound and
 * delegate records grow until they are cleared, so tests that loop over cases clear what they
 * count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Random.h"
#include "game/actors/HPComponent.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/PlayerSprite.h"
#include "game/services/SoundTakes.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/actors/PlayerTestStage.h"

namespace {

using actors_test::PlayerStage;
using ::testing::ElementsAre;
using P = PlayerSprite;

class PlayerSpriteTest : public PlayerStage {};

TEST_F(PlayerSpriteTest, StartsStandingOnTheFloorWithItsCounters) {
    EXPECT_EQ(player->getStatus(), P::StatusStay);
    EXPECT_EQ(player->getWalkingOn(), P::WalkingOnFloor);
    EXPECT_EQ(player->getDirection(), P::MoveNone);
    EXPECT_FALSE(player->getIsWatching());
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->getSpriteFrame(),
              eng::SpriteFrameCache::getInstance().getSpriteFrameByName("main_player_1.png"));
    // The counters are components of the player: looking one up by name must give the very object
    // its getter returns.
    EXPECT_EQ(player->getComponent("hp"), player->getHP());
    EXPECT_EQ(player->getHP()->getMaxHP(), 1);
    EXPECT_EQ(player->getHP()->getCurrentHP(), 1);
    EXPECT_EQ(player->getComponent("item_power"), player->getItemPower());
    EXPECT_EQ(player->getItemPower()->getMaxQuantity(), 4);
    EXPECT_EQ(player->getItemPower()->getCurrentQuantity(), 0);
    EXPECT_EQ(player->getComponent("item_key"), player->getItemKey());
    EXPECT_EQ(player->getItemKey()->getMaxQuantity(), 1);
}

TEST_F(PlayerSpriteTest, RectanglesAreCarriedIntoTheParent) {
    player->setAnchorPoint({0, 0});
    player->setPosition(100, 50);
    // With the anchor at the corner, the picture's origin is the position, so the body rectangle
    // is 9, 2, 13, 28 inside the picture, the head 10, 18, 8, 14 and the legs 6, 0, 16, 14.
    EXPECT_EQ(player->getCollisionRect(), eng::Rect(109, 52, 13, 28));
    EXPECT_EQ(player->getCollisionHeadRect(), eng::Rect(110, 68, 8, 14));
    EXPECT_EQ(player->getCollisionLegRect(), eng::Rect(106, 50, 16, 14));
    // With the centre anchor the 32 x 32 picture starts 16 to the left and below.
    player->setAnchorPoint({0.5f, 0.5f});
    // 100 - 16 + 6 = 90 across and 50 - 16 + 0 = 34 up; the size does not change.
    EXPECT_EQ(player->getCollisionLegRect(), eng::Rect(90, 34, 16, 14));
    EXPECT_EQ(player->getContentSize(), eng::Size(32, 32));
}

TEST_F(PlayerSpriteTest, AnimationsAreRegisteredFromTheirFrames) {
    struct AnimCase {
        const char* name;
        std::vector<const char*> frames;
        float delay;
    };
    const AnimCase cases[] = {
        {"player_go_down",
         {"main_player_5.png", "main_player_6.png", "main_player_7.png", "main_player_8.png"},
         0.1f},
        {"player_go_up",
         {"main_player_1.png", "main_player_2.png", "main_player_3.png", "main_player_4.png"},
         0.1f},
        {"player_stay", {"main_player_stay_1.png", "main_player_stay_2.png"}, 0.2f},
        {"player_die", {"main_player_die_1.png", "main_player_die_2.png"}, 0.2f},
    };
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const AnimCase& c : cases) {
        eng::Animation* animation = cached(c.name);
        ASSERT_NE(animation, nullptr) << c.name;
        // The sizes must agree before the loop below may index both lists. Frames are then
        // compared by address, as the animation has to share the cached ones.
        ASSERT_EQ(animation->getFrames().size(), c.frames.size()) << c.name;
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(animation->getFrames()[i].get(), frames.getSpriteFrameByName(c.frames[i]))
                << c.name << " " << i;
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay) << c.name;
    }
}

// The direction comes from comparing the new height with the old one: rising to 5 is up, falling
// from 5 to 1 is down, and an equal height keeps the animation that is running.
TEST_F(PlayerSpriteTest, WalkingUpAndDownAndStandingSwitchStatusAndAnimation) {
    player->setPosition(0, 5);
    EXPECT_EQ(player->getStatus(), P::StatusWalk);
    EXPECT_EQ(walkAnimation(), cached("player_go_up"));
    player->setPosition(3, 5);  // sideways: no change
    EXPECT_EQ(walkAnimation(), cached("player_go_up"));
    player->setPosition(3, 1);
    EXPECT_EQ(player->getDirection(), P::MoveDown);
    EXPECT_EQ(walkAnimation(), cached("player_go_down"));

    // The flag decides what follows the walk: true starts the standing animation, false just stops
    // the walking one and leaves none running.
    player->stay(true);
    EXPECT_EQ(player->getStatus(), P::StatusStay);
    EXPECT_EQ(player->getDirection(), P::MoveNone);
    EXPECT_EQ(walkAnimation(), cached("player_stay"));

    player->setPosition(3, 4);
    player->stay(false);
    EXPECT_EQ(player->getStatus(), P::StatusStay);
    EXPECT_EQ(walkAnimation(), nullptr);

    // Standing without a direction changes only the status.
    player->runAnimateWithName("player_go_up");
    player->setStatus(P::StatusWalk);
    player->stay(false);
    EXPECT_EQ(player->getStatus(), P::StatusStay);
    EXPECT_EQ(walkAnimation(), cached("player_go_up"));
}

// Standing still must not end a door, a freeze, a locker or a hit, but an actual change of height
// overrides each of them.
TEST_F(PlayerSpriteTest, MovingMakesThePlayerWalkWhateverItWasDoingButStayDoesNot) {
    for (P::Status from : {P::StatusDoor, P::StatusFrozen, P::StatusOpenLocker, P::StatusHit}) {
        player->setStatus(from);
        player->stay(true);
        EXPECT_EQ(player->getStatus(), from) << from;
        const eng::Vec2 at = player->getPosition();
        // Steps down if the player last went up and up otherwise, so the move is a change of
        // direction each time round the loop.
        player->setPosition(at.x, at.y + (player->getDirection() == P::MoveUp ? -1.0f : 1.0f));
        EXPECT_EQ(player->getStatus(), P::StatusWalk) << from;
    }
}

TEST_F(PlayerSpriteTest, ADeadPlayerIsNotAnimated) {
    player->die();
    player->goUp();
    player->goDown();
    EXPECT_EQ(walkAnimation(), nullptr);
    EXPECT_FALSE(player->isVisible());
    // Showing the player again by hand is the probe: a second death that did its work would hide
    // it once more.
    player->setVisible(true);
    player->die();  // a second death changes nothing
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->getStatus(), P::StatusDead);
}

// Reads footsteps from the recorded sounds. Since a requested sound may be played as one of
// several takes, the helpers map a take back to the name that was asked for.
class PlayerFootsteps : public PlayerStage {
  protected:
    // The full stick: 2 points a frame.
    void walk(eng::Vec2 velocity = {2, 0}) {
        // Both parts are needed for steps to sound: the walking status and a velocity high enough
        // to count as walking.
        player->setStatus(P::StatusWalk);
        player->getEntity()->setVeloc(velocity, true);
    }
    // The file the player asked for: the first take of the set the played take belongs to.
    static std::string askedFor(const std::string& take) {
        // A take listed in no set is returned unchanged, so sounds without variants pass through
        // this lookup as well.
        for (const sound_takes::TakeSet& set : sound_takes::kTakeSets)
            for (std::string_view t : set.takes)
                if (t == take)
                    return std::string(set.file);
        return take;
    }
    std::vector<std::string> stepsAskedFor() const {
        std::vector<std::string> names;
        for (const Played& p : effectsPlayed()) names.push_back(askedFor(p.file));
        return names;
    }
    // Unlike the list of names, the raw events also carry the path and gain of each sound.
    std::vector<eng::RecordingAudioBackend::Event> stepEvents() const {
        return sounds->eventsOfKind(eng::RecordingAudioBackend::Event::Kind::PlayEffect);
    }
};

TEST_F(PlayerFootsteps, AlternateRightAndLeftEveryFifthOfASecondAtFullSpeed) {
    walk();
    const double start = now();
    // Slightly more than three strides of 0.2 s: the step due at 0.6 s is certain to be in, and
    // the one at 0.8 s is not.
    advance(0.61f);
    const auto played = effectsPlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_THAT(stepsAskedFor(), ElementsAre("SE_FootR.mp3", "SE_FootL.mp3", "SE_FootR.mp3"));
    EXPECT_NEAR(played[0].time - start, 0.2, 1e-6);
    EXPECT_NEAR(played[1].time - start, 0.4, 1e-6);
    EXPECT_NEAR(played[2].time - start, 0.6, 1e-6);
}

// The interval is 0.4 s divided by the length of the velocity: length 2 gives 0.2 s and 0.5 gives
// 0.8 s. The diagonal 0.6, 0.8 has length 1 and so steps like a straight 1, which shows that
// direction plays no part.
TEST_F(PlayerFootsteps, ThePaceFollowsTheWalkingSpeed) {
    struct Case {
        eng::Vec2 velocity;  // points a frame
        double interval;
    };
    // Full stick; half stick, or full stick slowed to half on blood or hands; a quarter.
    for (const Case c :
         {Case{{2, 0}, 0.2}, Case{{0, -1}, 0.4}, Case{{0.6f, 0.8f}, 0.4}, Case{{0.5f, 0}, 0.8}}) {
        sounds->clearEvents();
        walk(c.velocity);
        advance(0.05f);  // let any stride already under way land
        // Dropping the stride begun at the previous case's pace leaves only steps taken at this
        // speed.
        sounds->clearEvents();
        advance(2.5f);
        const auto played = effectsPlayed();
        // The slowest pace fits three steps into 2.5 s, at most 0.8 s apart, which leaves at least
        // two gaps to measure. A step can only land on a frame, hence the tolerance of one frame.
        ASSERT_GE(played.size(), 3u) << c.interval;
        for (std::size_t i = 1; i < played.size(); ++i)
            EXPECT_NEAR(played[i].time - played[i - 1].time, c.interval, 1.0 / 60 + 1e-6)
                << c.velocity.x << ", " << c.velocity.y << " step " << i;
    }
}

TEST_F(PlayerFootsteps, NoStepsWhileStandingStillOrNotWalking) {
    walk({0.2f, 0.09f});  // squared speed 0.0481, just below the 0.05 that counts as walking
    advance(0.5f);
    EXPECT_TRUE(effectsPlayed().empty());
    // Now the speed is far above the limit, so the status alone must keep the steps silent. Each
    // status is held for 0.25 s, longer than a full-stick stride.
    player->getEntity()->setVeloc({5, 5}, true);
    for (P::Status s : {P::StatusStay, P::StatusFrozen, P::StatusOpenLocker, P::StatusDoor}) {
        player->setStatus(s);
        advance(0.25f);
    }
    EXPECT_TRUE(effectsPlayed().empty());
}

// At this speed every 0.2 s holds one step, so the surface is set anew before each. The feet go
// right, left, right, left whatever lies underneath, which is why the first step back on the floor
// is a left one.
TEST_F(PlayerFootsteps, BloodAndHandsHaveTheirOwnSoundsAndStillTurnTheFoot) {
    walk({0, 2});
    player->setWalkingOn(P::WalkingOnBlood);
    advance(0.2f);  // the toggle flips: the left foot is next
    player->setWalkingOn(P::WalkingOnHands);
    advance(0.2f);  // flips back: right next
    player->setWalkingOn(P::WalkingOnBlood);
    advance(0.2f);  // left next
    player->setWalkingOn(P::WalkingOnFloor);
    advance(0.2f);
    EXPECT_THAT(stepsAskedFor(),
                ElementsAre("SE_Blood2.mp3", "SE_Blood4.mp3", "SE_Blood2.mp3", "SE_FootL.mp3"));
}

TEST_F(PlayerFootsteps, NoTwoStepsInARowAreTheSameSoundAtTheSameLevel) {
    // A fixed seed makes the choice of takes and gains repeatable, so the counts at the end do not
    // depend on luck.
    eng::Random::shared().seed(11);
    walk();
    advance(4.8f);  // 24 steps, 12 of each foot
    const auto events = stepEvents();
    ASSERT_EQ(events.size(), 24u);
    std::set<std::string> takes;
    std::set<float> gains;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The event holds a full path; the bare file name is enough to tell takes apart.
        const std::string take = std::filesystem::path(events[i].path).filename().string();
        takes.insert(take);
        gains.insert(events[i].gain);
        EXPECT_GE(events[i].gain, SoundManager::kVariedMinGain);
        EXPECT_LE(events[i].gain, 1.0f);
        // Feet alternate, so the previous step of the same foot is two events back, and the first
        // two steps have nothing to be compared with.
        if (i >= 2) {  // the same foot two steps back
            EXPECT_NE(take, std::filesystem::path(events[i - 2].path).filename().string()) << i;
        }
    }
    EXPECT_EQ(takes.size(), 8u) << "every take of both feet is heard";
    // More than half of the 24 steps must differ in gain, which a level fixed for each of the 8
    // takes could not reach.
    EXPECT_GT(gains.size(), 12u);
}

class PlayerHit : public PlayerStage {};

// A hit of one second has two moments: at 0.65 s the player disappears and the delegate hears of
// it, and at 1 s the status becomes dead. In between the player is invisible but still counts as
// being hit.
TEST_F(PlayerHit, AStruckPlayerVanishesBeforeTheAttackEndsAndDiesAtItsEnd) {
    player->setStatus(P::StatusWalk);
    const double start = now();
    ASSERT_TRUE(player->hitAttack(1.0f));
    EXPECT_EQ(player->getStatus(), P::StatusHit);
    EXPECT_EQ(walkAnimation(), cached("player_die"));
    EXPECT_THAT(delegate->names(), ElementsAre("willBeginHit"));
    EXPECT_THAT(effectNames(), ElementsAre("SE_Die.mp3"));

    advanceUntil(start, 0.65 - 1.0 / 60);
    EXPECT_TRUE(player->isVisible());
    advanceFrames(1);
    EXPECT_FALSE(player->isVisible());
    EXPECT_NEAR(delegate->timeOf("dieByAttack") - start, 0.65, 1e-6);
    EXPECT_EQ(player->getStatus(), P::StatusHit);

    // The refused attack must add neither a report nor a sound and must not put off the end, which
    // the lists and times below confirm.
    EXPECT_FALSE(player->hitAttack(1.0f));  // a second attack while struck is refused
    advanceUntil(start, 1.0 - 1.0 / 60);
    EXPECT_EQ(player->getStatus(), P::StatusHit);
    advanceFrames(1);
    EXPECT_EQ(player->getStatus(), P::StatusDead);
    EXPECT_THAT(delegate->names(), ElementsAre("willBeginHit", "dieByAttack"));
    EXPECT_THAT(effectNames(), ElementsAre("SE_Die.mp3"));
}

TEST_F(PlayerHit, TakenOnlyWhileStandingWalkingOrFrozen) {
    const struct {
        P::Status status;
        bool taken;
    } cases[] = {
        {P::StatusStay, true},        {P::StatusWalk, true},          {P::StatusFrozen, true},
        {P::StatusDoor, false},       {P::StatusHit, false},          {P::StatusDead, false},
        {P::StatusOpenLocker, false}, {P::StatusOpenLockDoor, false}, {P::StatusFalling, false},
    };
    for (const auto& c : cases) {
        // The actions of a hit taken in the row before are dropped, so each row depends on its own
        // status alone.
        player->stopAllActions();
        player->setStatus(c.status);
        sounds->clearEvents();
        delegate->calls.clear();
        EXPECT_EQ(player->hitAttack(1.0f), c.taken) << c.status;
        EXPECT_EQ(player->getStatus(), c.taken ? P::StatusHit : c.status) << c.status;
        // A hit that is taken makes exactly one report and one sound at once; a refused one leaves
        // the status, the delegate and the speakers alone.
        EXPECT_EQ(delegate->calls.size(), c.taken ? 1u : 0u) << c.status;
        EXPECT_EQ(effectsPlayed().size(), c.taken ? 1u : 0u) << c.status;
    }
}

// The freeze would end at 2 s, while the hit runs from 1 s to 4 s. At 2.5 s the end of the freeze
// has passed, and it may only undo a frozen status, not the hit that replaced it.
TEST_F(PlayerHit, AFreezeEndingDuringAHitLeavesTheHit) {
    const double start = now();
    player->freeze(2.0f);
    EXPECT_EQ(player->getStatus(), P::StatusFrozen);
    advance(1.0f);
    ASSERT_TRUE(player->hitAttack(3.0f));
    advanceUntil(start, 2.5);
    EXPECT_EQ(player->getStatus(), P::StatusHit);
    advanceUntil(start, 4.0);
    EXPECT_EQ(player->getStatus(), P::StatusDead);
}

TEST_F(PlayerHit, WithoutHitPointsThePlayerDiesOnTheNextFrame) {
    // With one point left, a few frames must pass without harm. This shows that the death below
    // comes from the zero and not from the mere passing of frames.
    player->getHP()->setCurrentHP(1);
    advanceFrames(3);
    EXPECT_NE(player->getStatus(), P::StatusDead);
    // Setting the count does not kill by itself; the player notices the zero when the next frame
    // is run.
    player->getHP()->setCurrentHP(0);
    advanceFrames(1);
    EXPECT_EQ(player->getStatus(), P::StatusDead);
    EXPECT_FALSE(player->isVisible());
    player->setVisible(true);
    advanceFrames(2);  // dies every frame, which acts only once
    EXPECT_TRUE(player->isVisible());
}

class PlayerTimedActions : public PlayerStage {};

TEST_F(PlayerTimedActions, FallingIntoAMouthShrinksSpinsAndSlidesToItsCentre) {
    // The mouth covers 100 to 140 across and 100 to 120 up, so its centre is 120, 110 and the
    // player at 50 is to its left.
    player->setPosition(50, 100);  // left of the mouth: spins clockwise
    player->runAnimateWithName("player_go_up");
    auto* mouth = reinterpret_cast<MouthSprite*>(this);  // only passed through
    const double start = now();
    ASSERT_TRUE(player->fallIntoMouthAt(mouth, {100, 100, 40, 20}, 1.0f));
    EXPECT_EQ(player->getStatus(), P::StatusFalling);
    EXPECT_EQ(walkAnimation(), nullptr);  // every running action stopped
    EXPECT_THAT(effectNames(), ElementsAre("SE_MouthDie.mp3"));
    // A fall under way refuses another one. The different target and shorter time given here must
    // leave no trace, as the end position and time below show.
    EXPECT_FALSE(player->fallIntoMouthAt(mouth, {0, 0, 10, 10}, 0.5f));

    advanceUntil(start, 0.5);
    // Halfway through the one-second fall the turn is 600 degrees and the scale has gone from 1 to
    // 0.5.
    EXPECT_NEAR(player->getRotation(), 600.0f, 1e-2);
    EXPECT_NEAR(player->getScale(), 0.5f, 1e-4);
    advanceUntil(start, 1.0);
    EXPECT_EQ(player->getStatus(), P::StatusDead);
    EXPECT_NEAR(player->getPositionX(), 120.0f, 1e-4);
    EXPECT_NEAR(player->getPositionY(), 110.0f, 1e-4);
    EXPECT_EQ(player->getScale(), 0.0f);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].what, "fallIntoMouth");
    // Only the address is compared; the object behind it is never used as a mouth here.
    EXPECT_EQ(delegate->calls[0].subject, mouth);
    EXPECT_NEAR(delegate->calls[0].time - start, 1.0, 1e-6);
    EXPECT_THAT(effectNames(), ElementsAre("SE_MouthDie.mp3", "SE_Knife.mp3"));
}

TEST_F(PlayerTimedActions, FromTheRightOfTheMouthItSpinsTheOtherWay) {
    player->setPosition(200, 100);
    ASSERT_TRUE(player->fallIntoMouthAt(nullptr, {100, 100, 40, 20}, 1.0f));
    // A fifth of the same one-second fall gives a fifth of the turn, 1200 * 0.2 = 240 degrees,
    // negative because 200 lies right of the centre at 120.
    advance(0.2f);
    EXPECT_NEAR(player->getRotation(), -240.0f, 1e-2);
}

// The first half second is a wait, with the player unmoved and fully opaque. The second half walks
// it to the target while it fades to nothing and shrinks to half size, and the report comes only
// at the end.
TEST_F(PlayerTimedActions, WalkingOutThroughTheExitDoor) {
    player->setPosition(10, 10);
    player->setStatus(P::StatusWalk);
    const double start = now();
    player->openFinishDoor({40, 70});
    EXPECT_EQ(player->getStatus(), P::StatusDoor);
    advanceUntil(start, 0.5 - 1.0 / 60);
    EXPECT_EQ(player->getPosition(), eng::Vec2(10, 10));
    EXPECT_EQ(player->getOpacity(), 255);
    advanceUntil(start, 0.75);
    EXPECT_EQ(walkAnimation(), cached("player_go_up"));
    EXPECT_TRUE(delegate->calls.empty());
    advanceUntil(start, 1.0);
    EXPECT_THAT(delegate->names(), ElementsAre("openFinishDoor"));
    EXPECT_NEAR(delegate->timeOf("openFinishDoor") - start, 1.0, 1e-6);
    EXPECT_EQ(player->getOpacity(), 0);
    EXPECT_FLOAT_EQ(player->getScale(), 0.5f);
    EXPECT_NEAR(player->getPositionX(), 40.0f, 1e-4);
    EXPECT_NEAR(player->getPositionY(), 70.0f, 1e-4);
    // The status stays on the door, so this player does not walk on, unlike after a trap door.
    EXPECT_EQ(player->getStatus(), P::StatusDoor);
}

TEST_F(PlayerTimedActions, ATrapDoorLetsThePlayerWalkOnAfterOneSecond) {
    auto* goal = reinterpret_cast<GoalSprite*>(this);
    const double start = now();
    player->openTrapDoor(goal);
    EXPECT_EQ(player->getStatus(), P::StatusDoor);
    advanceUntil(start, 1.0 - 1.0 / 60);
    EXPECT_EQ(player->getStatus(), P::StatusDoor);
    advanceFrames(1);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].subject, goal);
    EXPECT_EQ(player->getStatus(), P::StatusWalk);
    EXPECT_EQ(walkAnimation(), cached("player_go_up"));
}

TEST_F(PlayerTimedActions, ATrapDoorWhoseReportChangesTheStatusKeepsTheChange) {
    // The freeze is started from inside the report. Its 5 s outlast the test, so a walking status
    // at the end could only mean that the door had overwritten it.
    delegate->onTrapDoor = [this] { player->freeze(5.0f); };
    player->openTrapDoor(nullptr);
    advance(1.0f);
    EXPECT_EQ(player->getStatus(), P::StatusFrozen);
}

// A locked door takes the longer of its own delay and the delegate's answer, as both run side by
// side: 0.5 and 0.8 give 0.8. A locker adds them: 0.3 + 0.5 = 0.8.
TEST_F(PlayerTimedActions, LockedDoorsAndLockersWaitForTheLongerOrTheSum) {
    struct WaitCase {
        const char* what;
        float delay;
        float answer;
        float expectedWait;
        P::Status busy;
    };
    const WaitCase cases[] = {
        {"lock door, the delegate is slower", 0.5f, 0.8f, 0.8f, P::StatusOpenLockDoor},
        {"lock door, the door is slower", 0.5f, 0.2f, 0.5f, P::StatusOpenLockDoor},
        {"locker", 0.3f, 0.5f, 0.8f, P::StatusOpenLocker},
    };
    for (const WaitCase& c : cases) {
        // The row before leaves the player walking, so each starts again from standing.
        player->setStatus(P::StatusStay);
        delegate->lockDoorAnswer = c.answer;
        delegate->lockerAnswer = c.answer;
        const double start = now();
        // The busy status of the row also picks the call to make, and the returned wait must match
        // the time the status really lasts.
        const float wait = c.busy == P::StatusOpenLockDoor ? player->openLockDoor({0, 0}, c.delay)
                                                           : player->openLocker(nullptr, c.delay);
        EXPECT_FLOAT_EQ(wait, c.expectedWait) << c.what;
        EXPECT_EQ(player->getStatus(), c.busy) << c.what;
        advanceUntil(start, c.expectedWait - 1.0 / 60);
        EXPECT_EQ(player->getStatus(), c.busy) << c.what;
        advanceFrames(1);
        EXPECT_EQ(player->getStatus(), P::StatusWalk) << c.what;
    }
    // The delegate is told the door's own delay, not the longer wait worked out from its answer.
    EXPECT_FLOAT_EQ(delegate->askedLockDoorDelay, 0.5f);
}

TEST_F(PlayerTimedActions, AnEndingWaitLeavesAStatusThatChangedMeanwhile) {
    player->openLocker(nullptr, 0.5f);  // 1 s with the delegate's 0.5
    advance(0.5f);
    // Halfway through the wait another status takes over. The wait ends at 1 s and the check comes
    // at 1.5 s, so a blind return to walking would show.
    player->setStatus(P::StatusDoor);
    advance(1.0f);
    EXPECT_EQ(player->getStatus(), P::StatusDoor);
}

TEST_F(PlayerTimedActions, HeartBeatsSlowDownAndRestart) {
    const double start = now();
    player->playHeartBeat(5);
    advance(6.0f);
    const auto beats = effectsPlayed();
    ASSERT_EQ(beats.size(), 5u);
    // The gaps grow by 0.15 s a beat: 0.8, 0.95, 1.1, 1.25 and 1.4, and these are their running
    // sums.
    const double expected[] = {0.8, 1.75, 2.85, 4.1, 5.5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(beats[i].file, "SE_HeartBeatLoop.mp3");
        EXPECT_NEAR(beats[i].time - start, expected[i], 1.5 / 60) << i;
    }

    sounds->clearEvents();
    const double second = now();
    player->playHeartBeat(5);
    // One beat of the first run, at 0.8 s, is heard before the restart.
    advance(1.0f);
    player->playHeartBeat(2);  // the running beats stop; two new ones follow
    advance(6.0f);
    const auto restarted = effectsPlayed();
    // That one beat plus the two new ones. Counted from the restart at 1 s, they fall at 1 + 0.8 =
    // 1.8 and 1 + 1.75 = 2.75, with the gaps starting over from the shortest.
    ASSERT_EQ(restarted.size(), 3u);
    EXPECT_NEAR(restarted[1].time - second, 1.8, 1.5 / 60);
    EXPECT_NEAR(restarted[2].time - second, 2.75, 1.5 / 60);
}

// The delegate's answer is both the return value and the wait before the sound. Lead types 2 and 3
// have a sound of their own; the others go straight on to the heartbeat.
TEST_F(PlayerTimedActions, ScaringEnemiesWaitsForThePresentationThenPlaysTheLeadsSound) {
    struct ScareCase {
        int leadType;
        const char* sound;
    };
    const ScareCase cases[] = {
        {3, "SE_Baby.mp3"}, {2, "SE_Laugh.mp3"}, {0, nullptr}, {1, nullptr}, {6, nullptr}};
    for (const ScareCase& c : cases) {
        sounds->clearEvents();
        delegate->scareLength = 1.5f;
        // Empty pointers are enough, because the lead's type is passed separately and the test
        // checks just the size of the group.
        const std::vector<EnemySprite*> group = {nullptr, nullptr};
        const double start = now();
        EXPECT_FLOAT_EQ(player->scareEnemyLedBy(group, c.leadType), 1.5f);
        EXPECT_EQ(delegate->scaredGroupSize, 2u);
        advanceUntil(start, 1.5 - 1.0 / 60);
        EXPECT_TRUE(effectsPlayed().empty()) << c.leadType;
        advanceFrames(1);
        if (c.sound)
            EXPECT_THAT(effectNames(), ElementsAre(c.sound));
        else
            EXPECT_TRUE(effectsPlayed().empty()) << c.leadType;
        // The heartbeat starts when the wait ends, so its first beat is due at 1.5 + 0.8 = 2.3 s.
        advanceUntil(start, 2.3);
        ASSERT_FALSE(effectsPlayed().empty());
        EXPECT_EQ(effectsPlayed().back().file, "SE_HeartBeatLoop.mp3") << c.leadType;
        // Asking for no beats stops the running ones, which would otherwise sound during the next
        // row.
        player->playHeartBeat(0);
    }
}

// Type 3 would give a sound if the group had anyone in it, so its absence comes from the empty
// group.
TEST_F(PlayerTimedActions, AnEmptyScareGroupPlaysOnlyTheHeartBeat) {
    delegate->scareLength = 0.5f;
    EXPECT_FLOAT_EQ(player->scareEnemyLedBy({}, 3), 0.5f);
    // The first beat falls at 0.5 + 0.8 = 1.3 s and the second not before 2.25 s, so exactly one
    // is heard.
    advance(1.4f);
    EXPECT_THAT(effectNames(), ElementsAre("SE_HeartBeatLoop.mp3"));
}

// Both calls reach the delegate at once and in order; no time is advanced before the check.
TEST_F(PlayerTimedActions, GhostsAndTilesAreForwarded) {
    auto* plant = reinterpret_cast<PlantSprite*>(this);
    player->scareGhost(plant);
    player->reportChangeTilePosition({3, 7});
    EXPECT_THAT(delegate->names(), ElementsAre("scareGhost", "changeTile"));
    EXPECT_EQ(delegate->calls[0].subject, plant);
    EXPECT_EQ(delegate->lastTile, eng::Vec2(3, 7));
}

}  // namespace
