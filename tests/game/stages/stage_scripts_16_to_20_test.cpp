// Stages 16 to 20: what each script shows when play starts, how it answers each kind of
// release and how fast a release comes out, played on the fixture world of the later kinds.

#include <gtest/gtest.h>

#include "game/actors/BloodSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/PlayerSprite.h"
#include "tests/game/stages/LateStageScripts.h"

namespace {

using namespace late_stage_test;
using stage_test::Shown;
using stage_test::Trigger;

// Reads the first hands object only, and front needs a list that is not empty, so the map has to
// hold at least one.
float handsHold(StageScriptTest& t) {
    return t.world->getHandsObjects().front()->getSlowEffect();
}

// Checks the opening state first, then the two pacing values, then hands a table of releases to
// runScares, which plays them on the same stage and map.
TEST_F(StageScriptTest, StageSixteenGetsTheLyingUpTowardsThePlayerAndPopsUpRowsOfThree) {
    ASSERT_NE(play(16, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(3), Shown::Revealed, "plain sensor");
    expectShown(hidden(3, Trigger::Lock2), Shown::Hidden, "the locker's own");
    expectShown(hidden(18), Shown::Hidden, "another kind");
    for (HandsSprite* hands : world->getHandsObjects())
        EXPECT_FLOAT_EQ(hands->getSlowEffect(), 0.3f);
    // With no wait before the first enemy and none between two, a whole release comes out
    // together.
    EXPECT_FLOAT_EQ(game->delayBeginForEnemyAppear({hidden(3)}), 0.0f);
    EXPECT_FLOAT_EQ(game->delayBetweenEnemyAppear({hidden(3)}), 0.0f);

    // In these rows nullptr in place of a picture name means that no cut-in is expected, and the
    // flag after it tells whether the player is held. The seconds before the check let the move
    // play out.
    runScares(
        16,
        {
            {"lying above the player it gets up towards him", one(3), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 // Confirms the setting the case depends on: y grows upwards, so a larger y means
                 // the enemy really lies above the player, the side on which it gets up towards
                 // him.
                 EXPECT_GT(g[0]->getPositionY(), t.game->getPlayer()->getPositionY());
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"lying below the player it rolls off to the left",
             [](StageScriptTest& t) {
                 // The release is built by a function because the enemy must first be moved to the
                 // other side of the player. That position is what selects the roll to the left.
                 EnemySprite* lying = t.hidden(3);
                 // Below him: the top of its box under his feet.
                 lying->setPosition(t.game->getPlayer()->getPosition() - eng::Vec2(0.0f, 100.0f));
                 return Group{lying};
             },
             0.0f, nullptr, false, 0.5f,
             [](StageScriptTest& t, const Group& g) {
                 // At 0.5 s it is still getting up. Another 0.3 s make 0.8 s, just past the 0.75 s
                 // it needs, and only then does it chase.
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer()) << "0.75 s to get up";
                 const float width = g[0]->getBoundingBox().size.width;
                 const float x = t.game->getPlayer()->getPositionX();
                 t.seconds(0.3f);
                 // The roll is aimed from the player and not from where the enemy lay: it ends one
                 // box width to the left of his x.
                 EXPECT_NEAR(g[0]->getPositionX(), x - width, 0.5f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"pop-ups in their rows", all(15), 0.0f, nullptr, false, 0.7f,
             [](StageScriptTest& t, const Group& g) {
                 // Asserted because the lines below index three enemies. Rows 0 and 2 start
                 // together and row 1 later.
                 ASSERT_EQ(g.size(), 3u);
                 EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusActive) << "row 0: at once";
                 EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusHidden) << "row 1: after 3 s";
                 EXPECT_EQ(g[2]->getStatus(), EnemySprite::StatusActive);
                 // 0.7 s have passed already, so this reaches 3.7 s, beyond the 3 s of row 1.
                 t.seconds(3.0f);
                 EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusActive);
             }},
            ignored("another kind", one(18)),
            baseEmptyRelease(),
        },
        kLateMap);
}

// Covers a stage on which plain lying enemies, shakers and one that merely appears are all visible
// before any release, while the one tied to a locker stays hidden.
TEST_F(StageScriptTest, StageSeventeenShakersFallOutAndTheScreamerWalksToItsEnd) {
    ASSERT_NE(play(17, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(3), Shown::Still, "plain sensor");
    expectShown(hidden(13), Shown::Revealed, "appears only");
    expectShown(hidden(4), Shown::Shaking, "shaker");
    expectShown(hidden(4, Trigger::Lock3), Shown::Hidden, "the locker's own");
    EXPECT_FLOAT_EQ(handsHold(*this), 0.3f);

    runScares(
        17,
        {
            {"lying one rolls off sideways", one(3), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldFollowPlayer()); }},
            {"the shaker falls out and chases", one(4), 0.0f, nullptr, false, 0.4f,
             [](StageScriptTest& t, const Group& g) {
                 // Harm and the blood sound come with the landing, so 0.4 s has to be enough for
                 // the whole fall.
                 EXPECT_TRUE(g[0]->getShouldHarmPlayer());
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
             }},
            {"the screamer, then to its end", one(19), kCutIn, "main_cut_in_19.png", true, 2.6f,
             [](StageScriptTest&, const Group& g) {
                 // Both must hold at the end of the wait: the walk has reached its goal and the
                 // chase has been switched on.
                 EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"the crawler walks to its end", one(10), 0.0f, nullptr, false, 1.1f,
             [](StageScriptTest&, const Group& g) {
                 // The same ending as for the screamer, but without a cut-in, so a much shorter
                 // wait is enough.
                 EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            baseEmptyRelease(),
        },
        kLateMap);
}

TEST_F(StageScriptTest, StageEighteenMobsFileOffLeftBeforeTheyChase) {
    runScares(18,
              {
                  {"mobs", all(0), 0.0f, nullptr, false, 2.5f,
                   [](StageScriptTest& t, const Group& g) {
                       // Noted in the middle of the walk, not at its start, so the check below
                       // measures only the second half.
                       const float x = g[0]->getPositionX();
                       EXPECT_EQ(g[0]->getOpacity(), 255) << "shown at once, no cut-in";
                       EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                       t.seconds(2.5f);
                       // 192 points in 4.8 s is 40 a second. The 96 points still to go take 2.4 s,
                       // which fits into the 2.5 s waited.
                       EXPECT_NEAR(g[0]->getPositionX(), x - 96.0f, 0.5f) << "192 points in 4.8 s";
                       // The chase was off during the walk and is on for the whole group after it,
                       // so walking off and chasing never compete for the position.
                       for (EnemySprite* mob : g) EXPECT_TRUE(mob->getShouldFollowPlayer());
                   }},
                  {"pop-ups in their rows", all(15), 0.0f, nullptr, false, 0.7f,
                   [](StageScriptTest& t, const Group& g) {
                       EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusActive);
                       EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusHidden);
                       // Row 1 is still down at 0.7 s and up by 2.7 s, sooner than the 3 s it
                       // waits on stage 16.
                       t.seconds(2.0f);
                       EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusActive);
                   }},
                  ignored("another kind", one(3)),
                  baseEmptyRelease(),
              },
              kLateMap);
}

TEST_F(StageScriptTest, StageNineteenSlowsOnlyTheLowerRightBloodAndTheMirrorShowsTheShaker) {
    ASSERT_NE(play(19, kLateMap), nullptr);
    // Asserts the number first, since the loop below would pass without checking anything if the
    // list were empty.
    ASSERT_EQ(world->getBloodObjects().size(), 2u);
    for (BloodSprite* blood : world->getBloodObjects()) {
        // Lower right means past the middle in x and below the middle in y, with y growing
        // upwards. Blood there gets 0.15 and blood elsewhere 0.5.
        const bool lowerRight = blood->getPositionX() > world->getContentSize().width / 2 &&
                                blood->getPositionY() < world->getContentSize().height / 2;
        EXPECT_FLOAT_EQ(blood->getSlowEffect(), lowerRight ? 0.15f : 0.5f);
    }

    runScares(
        19,
        {
            {"kind 19: a flash", one(19), 0.3f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) {
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
             }},
            {"the mirror shows the shaker", one(4), 3.65f, "main_cut_in_mirror_1.png", true, 3.8f,
             [](StageScriptTest&, const Group& g) {
                 // At the end of the wait the shaker is visible but has not landed, so it must not
                 // harm yet.
                 EXPECT_EQ(g[0]->getOpacity(), 255) << "out after the cut-in, rattling";
                 EXPECT_FALSE(g[0]->getShouldHarmPlayer());
             }},
            {"the lying lie still, then get up", all(18), 1.5f, nullptr, false, 2.0f,
             [](StageScriptTest& t, const Group& g) {
                 // No action under the walk tag shows that it really lies still and does not
                 // merely stay in place while its walk animation plays.
                 EXPECT_EQ(g[0]->getActionByTag(EnemySprite::kWalkAnimationTag), nullptr);
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                 // From 2.0 s to 3.1 s: within this span the whole group must be upright and
                 // chasing.
                 t.seconds(1.1f);
                 for (EnemySprite* enemy : g) {
                     EXPECT_TRUE(enemy->getShouldFollowPlayer());
                     EXPECT_FLOAT_EQ(enemy->getRotation(), 0.0f);
                 }
             }},
            baseEmptyRelease(),
        },
        kLateMap);
}

// The two kinds follow different rules here: kind 19 is shown only with a plain sensor, kind 18
// with other sensors too, as long as it is not the locker's own.
TEST_F(StageScriptTest, StageTwentyStandsItsCreaturesStillUntilTheirSensorFires) {
    ASSERT_NE(play(20, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(19), Shown::Still, "kind 19, plain sensor");
    expectShown(hidden(19, Trigger::Key), Shown::Hidden, "kind 19 needs a plain sensor");
    expectShown(hidden(18, Trigger::Normal, 90.0f), Shown::Still, "kind 18, any sensor");
    expectShown(hidden(18, Trigger::Lock2), Shown::Hidden, "the locker's own");
    EXPECT_FLOAT_EQ(handsHold(*this), 0.35f);
    for (BloodSprite* blood : world->getBloodObjects())
        EXPECT_FLOAT_EQ(blood->getSlowEffect(), 0.35f);

    runScares(
        20,
        {
            {"kind 19 chases", one(19), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldFollowPlayer()); }},
            {"kind 18 gets up after a second", one(18), 0.0f, nullptr, false, 0.9f,
             [](StageScriptTest& t, const Group& g) {
                 // Checked at 0.9 s, just before the one second it waits, and again at 1.6 s,
                 // which also leaves time for getting up.
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                 t.seconds(0.7f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"the screamer", one(23), kCutIn, "main_cut_in_23.png", true, 1.6f, nullptr},
            silentEmptyRelease(),
        },
        kLateMap);
}

}  // namespace
