// Walking up into the exit door and the trap door: padlocked with and without the key (the
// rattle and the notice), the open exit reported to the game layer, the trap door.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/actors/DoorMessageSprite.h"
#include "game/actors/ItemComponent.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Vec2;

namespace {

// Walks the player up into goal doors on small fixture maps and follows what comes after on the
// tests' own clock. Each test loads a map first, because the lookups read the goal objects of the
// loaded world, then sets the player below a door and steps him until he is busy. From that
// contact on, `advance` moves time forward, and the tests read the states of door and player, the
// sounds played and the calls recorded by the delegate. Delays are measured from `touched`, which
// has to be taken right after the contact.
class GoalDoors : public world_play_test::WorldPlayStage {
  protected:
    GoalSprite* exitDoor() const {
        for (GoalSprite* g : world->getGoalObjects())
            if (g->getType() == TerrainSprite::TypeGoal)
                return g;
        return nullptr;
    }
    GoalSprite* trapDoor() const {
        for (GoalSprite* g : world->getGoalObjects())
            if (g->getType() == TerrainSprite::TypeTrapDoor)
                return g;
        return nullptr;
    }
    // Counts by type among the scene's direct children: the cast gives null for other nodes, which
    // add 0. A notice hung deeper in the tree would not be counted.
    int messages() const {
        int n = 0;
        for (eng::Node* child : scene->getChildren())
            n += dynamic_cast<DoorMessageSprite*>(child) ? 1 : 0;
        return n;
    }
};

TEST_F(GoalDoors, WithoutTheKeyASlowPushDoesNothingAndAFirmOneRattlesAndShowsTheNoticeOnce) {
    ASSERT_NE(load("fixture_locked_exit.tmx"), nullptr);
    GoalSprite* exit = exitDoor();
    ASSERT_NE(exit, nullptr);
    putPlayerBelow(exit, 3);
    steps({0, 1}, 12);
    // Shows that he did reach the door, so the locked state below comes from the slow step and not
    // from a walk that fell short.
    EXPECT_TRUE(player->getCollisionRect().intersectsRect(exit->getCollisionRect()));
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusLocked) << "one unit per step is no push";
    EXPECT_EQ(messages(), 0);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);

    // The step grows from 1 to 1.5 units and nothing else changes, so the push limit for a player
    // without a key lies between the two.
    ASSERT_TRUE(stepUntilBusy({0, 1.5f}, 5));
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusOpenLockDoor);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusBusy);
    EXPECT_NEAR(delegate->askedLockDoorDelay, 0.5f, 1e-5);
    EXPECT_EQ(played("SE_LockerLoop.mp3"), 1);
    ASSERT_EQ(messages(), 1);
    // The same constant serves as the notice's tag and as its z-order, so changing it moves the
    // notice in the drawing order too.
    eng::Node* notice = scene->getChildByTag(GameWorldNode::kDoorMessageTag);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), GameWorldNode::kDoorMessageTag);
    const eng::Size screen = eng::Director::getInstance().getVisibleSize();
    // Centred across the screen and two of its own heights below the top: a notice 30 high on a
    // screen 320 high sits at y = 260.
    EXPECT_EQ(notice->getPosition(),
              Vec2(screen.width / 2, screen.height - 2 * notice->getContentSize().height));

    // Just past the 0.5 s asked for above, so the door has had time to go back to locked.
    advance(0.55f);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusLocked) << "the rattle is over";
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    ASSERT_TRUE(stepUntilBusy({0, 1.5f}, 5)) << "a second push rattles again";
    EXPECT_EQ(played("SE_LockerLoop.mp3"), 2);
    EXPECT_EQ(messages(), 1) << "while one notice is up no second one comes";
    // The two waits add up to at least 0.55 + 0.5 = 1.05 s since the first notice, just over the
    // second it stays fully visible.
    advance(0.5f);  // 1 s after the first notice it starts to fade
    EXPECT_LT(notice->getOpacity(), 255);
    advance(0.5f);
    // From here on only the count is read, since `notice` may no longer point to a living node.
    EXPECT_EQ(messages(), 0) << "gone after fading";
    // A negative time stands for a call that never came.
    EXPECT_FALSE(delegate->timeOf("openFinishDoor") >= 0);
}

TEST_F(GoalDoors, WithTheKeyThePadlockDropsThenTheDoorOpensAndTheWalkOutIsReported) {
    ASSERT_NE(load("fixture_locked_exit.tmx"), nullptr);
    GoalSprite* exit = exitDoor();
    ASSERT_NE(exit, nullptr);
    // Sets the count directly, so no key has to be walked over and no collecting call is mixed
    // into the delegate's record.
    player->getItemKey()->setCurrentQuantity(1);
    putPlayerBelow(exit, 3);
    // One unit per step is the speed that did nothing in the test without a key.
    ASSERT_TRUE(stepUntilBusy({0, 1}, 10)) << "with the key a gentle push is enough";
    const double touched = now();
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusOpenLockDoor);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusBusy);
    EXPECT_EQ(played("SE_Locker.mp3"), 1);
    EXPECT_NEAR(delegate->askedLockDoorDelay, 0.8f, 1e-5);
    EXPECT_EQ(messages(), 0);

    // 0.9 s falls between the padlock's end at 0.8 s and the opening sound at 1.0 s, so both sides
    // of the gap can be checked.
    advance(0.9f);
    EXPECT_EQ(exit->getLock(), nullptr);
    EXPECT_EQ(played("SE_OpenSlow.mp3"), 0) << "0.2 s after the padlock";
    advance(0.2f);
    EXPECT_EQ(played("SE_OpenSlow.mp3"), 1);
    // 0.8 s for the padlock plus the 0.2 s pause.
    EXPECT_NEAR(firstPlayed("SE_OpenSlow.mp3") - touched, 1.0, 0.05);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusDoor);
    advance(1.0f);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusOpen);
    // The padlock and pause take 1.0 s and the opening door another 1.0 s; the exit is reported at
    // the end of both.
    EXPECT_NEAR(delegate->timeOf("openFinishDoor") - touched, 2.0, 0.05);
}

TEST_F(GoalDoors, AnUnlockedExitOpensAtOnceWhenWalkedIntoFacingUp) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    GoalSprite* exit = exitDoor();
    ASSERT_NE(exit, nullptr);
    // Sideways into the door: no contact.
    putPlayerBelow(exit, -4);
    putPlayer(player->getPosition() + Vec2{-20, 0});
    // Twenty steps of one unit make up for the 20 units he was moved to the left.
    steps({1, 0}, 20);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusClosed);

    putPlayerBelow(exit, 3);
    ASSERT_TRUE(stepUntilBusy({0, 1}, 10));
    const double touched = now();
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusBusy);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusDoor);
    EXPECT_EQ(played("SE_OpenSlow.mp3"), 1);
    advance(1.1f);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusOpen);
    // Without a padlock the first second falls away, and the report comes 1.0 s after contact
    // instead of 2.0.
    EXPECT_NEAR(delegate->timeOf("openFinishDoor") - touched, 1.0, 0.05);
    EXPECT_EQ(trapDoor()->getStatus(), GoalSprite::StatusClosed);
}

TEST_F(GoalDoors, ATrapDoorOpensOnNothingAndHandsThePlayerBack) {
    ASSERT_NE(load("fixture_doors.tmx"), nullptr);
    GoalSprite* trap = trapDoor();
    ASSERT_NE(trap, nullptr);
    putPlayerBelow(trap, 3);
    ASSERT_TRUE(stepUntilBusy({0, 1}, 10));
    const double touched = now();
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusDoor);
    EXPECT_EQ(trap->getStatus(), GoalSprite::StatusBusy);
    advance(1.05f);
    EXPECT_EQ(trap->getStatus(), GoalSprite::StatusOpen);
    ASSERT_GE(delegate->timeOf("openTrapDoor"), 0);
    EXPECT_NEAR(delegate->timeOf("openTrapDoor") - touched, 1.0, 0.05);
    // The trap door's report must also be the latest call, with the door itself as its subject.
    EXPECT_EQ(delegate->calls.back().subject, trap);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    EXPECT_LT(delegate->timeOf("openFinishDoor"), 0) << "a trap door is no way out";
    steps({0, 1}, 5);
    EXPECT_EQ(trap->getStatus(), GoalSprite::StatusOpen) << "an open door is passed over";
}

TEST_F(GoalDoors, APadlockedTrapDoorOpenedWithTheKeyIsStillATrapAndClearsNothing) {
    ASSERT_NE(load("fixture_locked_trap_door.tmx"), nullptr);
    GoalSprite* trap = trapDoor();
    ASSERT_NE(trap, nullptr);
    ASSERT_EQ(trap->getStatus(), GoalSprite::StatusLocked) << "the key padlocks every door";
    player->getItemKey()->setCurrentQuantity(1);
    putPlayerBelow(trap, 3);
    ASSERT_TRUE(stepUntilBusy({0, 1}, 10));
    const double touched = now();
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusOpenLockDoor);
    EXPECT_EQ(played("SE_Locker.mp3"), 1);
    // Past the 1.0 s of padlock and pause, so the status has moved on from unlocking to the door
    // itself.
    advance(1.1f);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusDoor) << "he steps into it";
    advance(1.0f);
    EXPECT_EQ(trap->getStatus(), GoalSprite::StatusOpen);
    ASSERT_GE(delegate->timeOf("openTrapDoor"), 0);
    EXPECT_NEAR(delegate->timeOf("openTrapDoor") - touched, 2.0, 0.05);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusWalk);
    // One more second of waiting, so that an exit report arriving late would still be caught.
    advance(1.0f);
    EXPECT_LT(delegate->timeOf("openFinishDoor"), 0) << "a trap door is no way out";
    EXPECT_EQ(exitDoor()->getStatus(), GoalSprite::StatusLocked) << "the exit still needs it";
}

}  // namespace
