// Stages 1 to 5: what each script shows when play starts and how it answers each kind of
// release, played on the fixture world of every kind.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/PlayerSprite.h"
#include "game/steering/DelayComponent.h"
#include "game/steering/MoveEntity.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

using stage_test::ScareCase;
using stage_test::Shown;
using stage_test::StageScriptTest;
using stage_test::Trigger;
using Group = std::vector<EnemySprite*>;

// The silent flash and the mob scream on stage one show this same picture, so a row that expects
// it must tell the two apart by its other values, such as 0.22 against 0.95 for the first number.
constexpr const char* kMob = "main_cut_in_mob.png";

// The base answer to an empty release on stages that define none: the silent mob flash.
ScareCase emptyRelease() {
    // The maker of the group ignores the fixture and hands over no enemies at all. The row ends in
    // nullptr because an empty group leaves no enemy to look at afterwards.
    return {"an empty release",
            [](StageScriptTest&) { return Group{}; },
            0.22f,
            kMob,
            false,
            0.2f,
            nullptr};
}

// The opening is checked first on a stage started by hand. The releases then go through runScares,
// which starts the stage itself, so nothing done to the enemies here carries a result into the
// rows.
TEST_F(StageScriptTest, StageOneLaysItsCreaturesStillAndTellsMobPairsFromCrowds) {
    ASSERT_NE(play(1), nullptr);
    // The opening gets a moment to act before the poses are read.
    seconds(0.2f);
    expectShown(hidden(3), Shown::Still, "plain sensor");
    expectShown(hidden(3, Trigger::None), Shown::Still, "no sensor");
    // The opening has to choose by sensor as well as by kind. The same kind 3 lies still with a
    // plain sensor or with none, but must stay hidden when its sensor belongs to a locker.
    expectShown(hidden(3, Trigger::Lock2), Shown::Hidden, "the locker's own");
    expectShown(hidden(4), Shown::Hidden, "another kind");

    // Builds the group maker for a row that wants exactly n mobs. The inner lambda copies n,
    // because it runs long after this call has returned. The resize keeps the first n of the list,
    // and since it would pad a shorter list with null pointers, the map must hold at least three
    // hidden enemies of kind 0.
    auto mobs = [](std::size_t n) {
        return [n](StageScriptTest& t) {
            Group all = t.hiddenOfType(0);
            all.resize(n);
            return all;
        };
    };
    // The first three rows release the same kind and differ only in number. One and three lie on
    // either side of two, so a script that tested for "at least two" or "at most two" would fail
    // one of them.
    runScares(1,
              {
                  {"two mobs whisper", mobs(2), 0.0f, nullptr, false, 0.2f,
                   [](StageScriptTest& t, const Group&) {
                       // This row expects no picture, so the single sound is what shows that the
                       // pair was answered at all.
                       EXPECT_EQ(t.effectsPlayed("SE_Ghost.mp3"), 1);
                   }},
                  {"one mob screams", mobs(1), 0.95f, kMob, true, 1.0f, nullptr},
                  {"three mobs scream", mobs(3), 0.95f, kMob, true, 1.0f, nullptr},
                  {"a creature turns over", [](StageScriptTest& t) { return Group{t.hidden(3)}; },
                   0.0f, nullptr, false, 2.1f,
                   [](StageScriptTest&, const Group& g) {
                       // The turn is played out over many frames, so a small tolerance allows for
                       // rounding in the final angle.
                       EXPECT_NEAR(g[0]->getRotation(), 90.0f, 1e-3f);
                       // On this stage turning over is the whole answer. The lying creatures of
                       // stage four turn the same way but must chase afterwards.
                       EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                   }},
                  emptyRelease(),
              });
}

// The whole list of hidden mobs goes out as one group here, not a trimmed one as on stage one.
TEST_F(StageScriptTest, StageTwoMobsPopUpAndChaseAndOtherKindsGetNothing) {
    runScares(2, {
                     {"mobs pop up", [](StageScriptTest& t) { return t.hiddenOfType(0); }, 0.0f,
                      nullptr, false, 0.5f,
                      [](StageScriptTest& t, const Group& g) {
                          // One sound is due for the group, however many mobs pop up in it.
                          EXPECT_EQ(t.effectsPlayed("SE_Ghost.mp3"), 1);
                          for (EnemySprite* mob : g) {
                              EXPECT_EQ(mob->getStatus(), EnemySprite::StatusActive);
                              EXPECT_TRUE(mob->getShouldFollowPlayer());
                          }
                      }},
                     {"a creature", [](StageScriptTest& t) { return Group{t.hidden(3)}; }, 0.0f,
                      nullptr, false, 1.0f,
                      [](StageScriptTest& t, const Group& g) {
                          EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                          // The row before this one played the sound once, so zero can hold here
                          // only because the count starts afresh for each row.
                          EXPECT_EQ(t.effectsPlayed("SE_Ghost.mp3"), 0);
                      }},
                 });
}

// Both rows walk an enemy to its end. What differs is when the chase begins and whether the delay
// component is switched on for it.
TEST_F(StageScriptTest, StageThreeSendsEnemiesToTheirEndAndTheCrawlerComesInStopsAndStarts) {
    runScares(3, {
                     {"the crawler", [](StageScriptTest& t) { return Group{t.hidden(10)}; }, 0.0f,
                      nullptr, false, 1.3f,
                      [](StageScriptTest& t, const Group& g) {
                          EnemySprite* crawler = g[0];
                          EXPECT_TRUE(StageScriptTest::atEnd(crawler));
                          EXPECT_FALSE(crawler->getShouldFollowPlayer()) << "it waits 2 s";
                          // The first look comes at 1.3 s, inside the 2 s wait, and this second
                          // takes the clock to 2.3 s, just past it. Looking only once could not
                          // tell a late chase from an immediate one.
                          t.seconds(1.0f);
                          EXPECT_TRUE(crawler->getShouldFollowPlayer());
                          // The pace is read after the chase has begun. Running for 1.0 s and
                          // halting for 0.2 s makes one full round 1.2 s long.
                          DelayComponent* pace = crawler->getEntity()->getDelayComp();
                          EXPECT_TRUE(pace->isEnabled());
                          EXPECT_FLOAT_EQ(pace->getActiveTime(), 1.0f);
                          EXPECT_FLOAT_EQ(pace->getDisabledTime(), 0.2f);
                      }},
                     {"another kind", [](StageScriptTest& t) { return Group{t.hidden(11)}; }, 0.0f,
                      nullptr, false, 1.1f,
                      [](StageScriptTest&, const Group& g) {
                          EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                          // At 1.1 s this enemy already chases, while the crawler was still
                          // waiting at 1.3 s, so the wait must belong to the crawler alone.
                          EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                          EXPECT_FALSE(g[0]->getEntity()->getDelayComp()->isEnabled());
                      }},
                 });
}

TEST_F(StageScriptTest, StageFourShakersRattleUnseenAndFallOutWhileTheLyingTurnOver) {
    ASSERT_NE(play(4), nullptr);
    expectShown(hidden(4), Shown::Shaking, "plain sensor");
    expectShown(hidden(4, Trigger::Lock3), Shown::Hidden, "the locker's own");
    // Staying hidden must not disarm the shaker in the locker: the opening leaves it able to harm.
    EXPECT_TRUE(hidden(4, Trigger::Lock3)->getShouldHarmPlayer());

    runScares(4, {
                     {"the lying turn over, each",
                      [](StageScriptTest& t) {
                          // One enemy has a plain sensor and the other none. Releasing both
                          // together, with the check looping over the group, catches a script that
                          // turns only the first.
                          return Group{t.hidden(3), t.hidden(3, Trigger::None)};
                      },
                      1.0f, nullptr, false, 2.6f,
                      [](StageScriptTest&, const Group& g) {
                          for (EnemySprite* enemy : g) {
                              EXPECT_NEAR(enemy->getRotation(), 90.0f, 1e-3f);
                              EXPECT_TRUE(enemy->getShouldFollowPlayer());
                          }
                      }},
                     {"the shaker falls out",
                      [](StageScriptTest& t) {
                          EnemySprite* shaker = t.hidden(4);
                          // The shaker is left to rattle for 0.3 s before its release, so that the
                          // release has a running shake to stop.
                          t.seconds(0.3f);
                          return Group{shaker};
                      },
                      0.0f, nullptr, false, 0.4f,
                      [](StageScriptTest& t, const Group& g) {
                          EXPECT_TRUE(g[0]->getShouldHarmPlayer());
                          EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                          EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
                          // The shake moves the enemy sideways, so an x that is unchanged 0.2 s
                          // later shows that it has ended and not merely paused between the two
                          // ends of a swing.
                          const float x = g[0]->getPositionX();
                          t.seconds(0.2f);
                          EXPECT_FLOAT_EQ(g[0]->getPositionX(), x) << "no more shaking";
                      }},
                 });
}

TEST_F(StageScriptTest, StageFiveHangingOnesSwingDownAndOtherKindsFreezeTheWard) {
    ASSERT_NE(play(5), nullptr);
    seconds(0.2f);
    expectShown(hidden(11), Shown::Revealed, "plain sensor");
    expectShown(hidden(11, Trigger::Key), Shown::Revealed, "key sensor");
    expectShown(hidden(3), Shown::Hidden, "another kind");

    // Shared by the two rows that end in a cut-in. They look at 1.6 s, just after the 1.55 s
    // cut-in, when the ward must still be frozen. The resume is due at about 1.55 + 0.5 = 2.05 s,
    // and the second look at 2.2 s lies safely beyond it.
    auto freezesTheWard = [](StageScriptTest& t, const Group& g) {
        EXPECT_EQ(g[0]->getOpacity(), 255) << "revealed after the cut-in";
        EXPECT_TRUE(t.world->getFreezeEnemy()) << "enemies resume 0.5 s later";
        t.seconds(0.6f);
        EXPECT_FALSE(t.world->getFreezeEnemy());
    };
    runScares(5, {
                     {"a hanging one", [](StageScriptTest& t) { return Group{t.hidden(11)}; }, 0.0f,
                      nullptr, false, 0.6f,
                      [](StageScriptTest& t, const Group& g) {
                          // By 0.6 s the swing must be over in both respects, place and angle,
                          // with the sound played once.
                          EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                          EXPECT_NEAR(g[0]->getRotation(), 90.0f, 1e-3f);
                          EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
                      }},
                     {"a shaker", [](StageScriptTest& t) { return Group{t.hidden(4)}; }, 1.55f,
                      "main_cut_in_4.png", true, 1.6f, freezesTheWard},
                     {"a creature", [](StageScriptTest& t) { return Group{t.hidden(3)}; }, 1.55f,
                      "main_cut_in_3.png", true, 1.6f, freezesTheWard},
                 });
}

}  // namespace
