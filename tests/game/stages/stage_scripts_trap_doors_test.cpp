// Stages 21 to 25, the trap-door stages: what each does with the doors once the player has
// walked through a trap door, its opening, its answer to each kind of release and its pace.

#include <gtest/gtest.h>

#include "game/actors/BloodSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/stages/StageMoves.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "tests/game/stages/LateStageScripts.h"

namespace {

using namespace late_stage_test;
using stage_test::Shown;
using stage_test::Trigger;

constexpr int kExit = TerrainSprite::TypeGoal;
constexpr int kTrap = TerrainSprite::TypeTrapDoor;

// What the doors do after the player has walked through the first trap door.
enum class Doors {
    // The only outcome in which the exit appears. It does so at once, long before the trap doors
    // begin to fade.
    ExitShownAllTrapsFade,  // 21, 24
    // The trap door not walked through must stay shown to the end.
    UsedTrapFades,          // 22, 23
    // The trap doors go as in the first outcome, but the exit stays hidden throughout.
    AllTrapsFade,           // 25
};

// One run of the parameterised test. The stage number picks the script to play and also makes up
// the name of the run.
struct TrapDoorCase {
    int stage;
    Doors doors;
};

// Joins the stage fixture with the parameter interface, so that one test body can use both play
// and GetParam.
class TrapDoorStages : public StageScriptTest,
                       public ::testing::WithParamInterface<TrapDoorCase> {};

// All the stages share one timeline and differ only in which doors take part. The looks fall at
// 0.05, 1.45, 1.55 and 2.35 s: the first for the exit, the next two on either side of the 1.5 s
// wait, and the last once the fade is over.
TEST_P(TrapDoorStages, WalkingThroughATrapDoorFadesTheStagesTrapDoorsAndShowsItsExit) {
    const TrapDoorCase c = GetParam();
    ASSERT_NE(play(c.stage, kLateMap), nullptr);
    GoalSprite* exit = door(*this, kExit);
    GoalSprite* used = door(*this, kTrap, 0);
    // A second trap door is needed, because it is what separates a stage that fades only the used
    // one from a stage that fades them all.
    GoalSprite* other = door(*this, kTrap, 1);
    // Hidden first, so that showing it can be seen.
    exit->hideImmediately();

    game->playerDidOpenTrapDoor(used);
    seconds(0.05f);
    // Two of the three outcomes keep the exit hidden, so a single flag serves both the look at the
    // start and the look at the end.
    const bool exitShown = c.doors == Doors::ExitShownAllTrapsFade;
    EXPECT_EQ(exit->getVisibilityStatus(),
              exitShown ? GoalSprite::VisibilityFadingIn : GoalSprite::VisibilityHidden)
        << "the exit shows at once, or not at all";
    seconds(1.4f);
    EXPECT_EQ(used->getVisibilityStatus(), GoalSprite::VisibilityShown) << "1.5 s to wait";
    seconds(0.1f);
    EXPECT_EQ(used->getVisibilityStatus(), GoalSprite::VisibilityFadingOut);
    seconds(0.8f);
    EXPECT_EQ(used->getVisibilityStatus(), GoalSprite::VisibilityHidden);
    // Looked at last, when any fade begun along with the used door's has had time to finish.
    EXPECT_EQ(other->getVisibilityStatus(), c.doors == Doors::UsedTrapFades
                                                ? GoalSprite::VisibilityShown
                                                : GoalSprite::VisibilityHidden);
    EXPECT_EQ(exit->getVisibilityStatus(),
              exitShown ? GoalSprite::VisibilityShown : GoalSprite::VisibilityHidden);
}

INSTANTIATE_TEST_SUITE_P(Stages, TrapDoorStages,
                         ::testing::Values(TrapDoorCase{21, Doors::ExitShownAllTrapsFade},
                                           TrapDoorCase{22, Doors::UsedTrapFades},
                                           TrapDoorCase{23, Doors::UsedTrapFades},
                                           TrapDoorCase{24, Doors::ExitShownAllTrapsFade},
                                           TrapDoorCase{25, Doors::AllTrapsFade}),
                         [](const auto& info) {
                             // The test library accepts only letters, digits and underscores in
                             // such a name, and names must not repeat, so each stage may stand in
                             // the list just once.
                             return "Stage" + std::to_string(info.param.stage);
                         });

TEST_F(StageScriptTest, TheOtherStagesLeaveTheDoorsAloneAfterATrapDoor) {
    for (int stage : {16, 20, 26, 30}) {
        SCOPED_TRACE(stage);
        ASSERT_NE(play(stage, kLateMap), nullptr);
        game->playerDidOpenTrapDoor(door(*this, kTrap));
        // This is longer than the 1.5 s wait and the fade after it, which are over by 2.35 s on
        // the stages that do act, so a late fade would be seen here too.
        seconds(2.5f);
        for (GoalSprite* goal : world->getGoalObjects())
            EXPECT_EQ(goal->getVisibilityStatus(), GoalSprite::VisibilityShown);
    }
}

TEST_F(StageScriptTest, StageTwentyOneStandsUpItsCreaturesWithThunderOrSendsThemToTheirEnd) {
    ASSERT_NE(play(21, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(19), Shown::Still, "plain sensor");
    expectShown(hidden(19, Trigger::Key), Shown::Hidden, "needs a plain sensor");

    // The map goes in as the last argument, because the rows start the stage themselves and must
    // play it on the same map as the opening above.
    runScares(
        21,
        {
            {"an empty release freezes the ward behind a cut-in",
             [](StageScriptTest&) { return Group{}; }, kCutIn, "main_cut_in_22.png", true, 1.6f,
             [](StageScriptTest& t, const Group&) {
                 // The looks fall at 1.6 s, right after the cut-in, and at 2.1 s, when the
                 // half-second resume must be over.
                 EXPECT_TRUE(t.world->getFreezeEnemy()) << "resumed half a second later";
                 t.seconds(0.5f);
                 EXPECT_FALSE(t.world->getFreezeEnemy());
             }},
            {"plain sensor: thunder, up sideways, chase", one(19), 0.0f, nullptr, false, 0.4f,
             [](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer()) << "not while it gets up";
                 // The rise is still going on at 0.4 s and must be over by 0.6 s. Looking twice
                 // shows that the chase waits for it.
                 t.seconds(0.2f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"another sensor: to its end, then chase", one(19, Trigger::Key), 0.0f, nullptr, false,
             1.0f,
             [](StageScriptTest& t, const Group& g) {
                 // The walk lasts a little over a second: at 1.0 s the chase has not begun, and at
                 // 1.2 s the enemy is at its end and chasing.
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                 t.seconds(0.2f);
                 EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 0);
             }},
            {"kind 18: a flash", one(18), 0.3f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) {
                 // It is the same sound as for kind 19 with a plain sensor, but this row expects
                 // 0.3 s as its delay where that one expects none.
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
             }},
        },
        kLateMap);
}

// The player and the ward are held separately. The player is let go after a step or so, while the
// enemies stay frozen until their own resume has run.
TEST_F(StageScriptTest, StageTwentyOneKindTwentyTwoHoldsTheWardForOneStep) {
    ASSERT_NE(play(21, kLateMap), nullptr);
    EXPECT_FLOAT_EQ(game->playerShouldScareEnemy(hiddenOfType(22)), 0.0f);
    EXPECT_TRUE(world->getFreezeEnemy());
    // A freeze of no length still needs the game to advance before it ends, so the player is
    // looked at only after two frames.
    harness.advanceFrames(2);
    EXPECT_FALSE(playerFrozen()) << "frozen for no time";
    // Together with the two frames this stays just under the half second of the resume, and the
    // next 0.1 s goes past it.
    seconds(0.45f);
    EXPECT_TRUE(world->getFreezeEnemy()) << "the resume takes half a second";
    seconds(0.1f);
    EXPECT_FALSE(world->getFreezeEnemy());
}

TEST_F(StageScriptTest, StageTwentyTwoEmptyReleaseShowsEveryHiddenCrawlerEvenInALocker) {
    ASSERT_NE(play(22, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(14), Shown::Still, "kind 14");
    expectShown(hidden(19, Trigger::Key), Shown::Still, "kind 19, any eligible sensor");
    expectShown(hidden(19, Trigger::Lock2), Shown::Hidden, "the locker's own");
    // This is a kind 14 already out in the ward, unlike the hidden one checked above. The opening
    // sets its steering, with 25 as the square of a seek distance of 5.
    EnemySprite* patrol = appeared(14);
    ASSERT_NE(patrol, nullptr);
    EXPECT_FLOAT_EQ(patrol->getEntity()->getComp()->getSlowRadius(), 64.0f);
    EXPECT_FLOAT_EQ(patrol->getEntity()->getComp()->getWaypointSeekDistSq(), 25.0f);
    for (BloodSprite* blood : world->getBloodObjects())
        EXPECT_FLOAT_EQ(blood->getSlowEffect(), 0.3f);

    auto lower = [](StageScriptTest& t) {
        return Group{pick(t, 19, [&t](const EnemySprite& e) { return !inUpperHalf(t, e); })};
    };
    // This maker and the next split the upper half by how far the sensor lies below the enemy,
    // with the limit at 70. For an enemy at y 300, a sensor at 229 is far and one at 230 is near.
    // The second test is the exact opposite of the first, so no upper enemy falls between the two.
    auto upperWithSensorFarBelow = [](StageScriptTest& t) {
        return Group{pick(t, 19, [&t](const EnemySprite& e) {
            return inUpperHalf(t, e) && e.getPositionY() - 70.0f > e.getSensor()->getCenter().y;
        })};
    };
    auto upperWithSensorNear = [](StageScriptTest& t) {
        return Group{pick(t, 19, [&t](const EnemySprite& e) {
            return inUpperHalf(t, e) && e.getPositionY() - 70.0f <= e.getSensor()->getCenter().y;
        })};
    };
    runScares(
        22,
        {
            {"empty: the crawlers' cut-in, the player walks on",
             [](StageScriptTest&) { return Group{}; }, kCutIn, "main_cut_in_20.png", false, 0.3f,
             [](StageScriptTest& t, const Group&) {
                 const Group crawlers = t.hiddenOfType(20);
                 // The crawlers are now drawn, yet the list of hidden ones must still hold all
                 // three: the release shows them without letting them out.
                 ASSERT_EQ(crawlers.size(), 3u) << "still waiting for their sensors";
                 for (EnemySprite* crawler : crawlers)
                     t.expectShown(crawler, Shown::Still, "every crawler, lock_2 too");
             }},
            {"lower half: thunder, a leap, chase", lower, 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 // Only the lower half gets thunder. The row for a sensor far below expects a
                 // count of zero.
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"upper half, sensor far below: a second to it", upperWithSensorFarBelow, 0.0f, nullptr,
             false, 0.8f,
             [](StageScriptTest& t, const Group& g) {
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                 // The walk to the sensor takes a second, so the enemy is still on its way at 0.8
                 // s and must have arrived by 1.1 s, when the chase may begin.
                 t.seconds(0.3f);
                 EXPECT_LT(g[0]->getPosition().distance(g[0]->getSensor()->getCenter()), 0.5f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 0);
             }},
            {"upper half, sensor near: half a second", upperWithSensorNear, 0.0f, nullptr, false,
             0.6f,
             [](StageScriptTest&, const Group& g) {
                 // After only 0.6 s this enemy must already be there, a time at which one with a
                 // far sensor would still be walking. Half a unit of slack allows for rounding.
                 EXPECT_LT(g[0]->getPosition().distance(g[0]->getSensor()->getCenter()), 0.5f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            ignored("kind 14", one(14)),
        },
        kLateMap);
}

TEST_F(StageScriptTest, StageTwentyThreeScreamerFreezesTheWardAndShakersFallAfterARattle) {
    ASSERT_NE(play(23, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(22), Shown::Revealed, "kind 22");
    expectShown(hidden(3), Shown::Revealed, "kind 3");
    expectShown(hidden(18), Shown::Still, "kind 18");
    expectShown(hidden(4), Shown::Still, "kind 4");

    runScares(
        23,
        {
            {"empty: the silent flash", [](StageScriptTest&) { return Group{}; }, kSilentFlash,
             "main_cut_in_mob.png", false, 0.2f, nullptr},
            {"the shaker rattles, falls and chases", one(4), 0.0f, nullptr, false, 1.4f,
             [](StageScriptTest& t, const Group& g) {
                 // The shaker must be harmless while it rattles. The looks at 1.4 s and 1.8 s
                 // enclose the moment when it has come down, turns harmful and starts to chase.
                 EXPECT_FALSE(g[0]->getShouldHarmPlayer());
                 t.seconds(0.4f);
                 EXPECT_TRUE(g[0]->getShouldHarmPlayer());
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
             }},
            {"the screamer freezes the ward", one(23), kCutIn, "main_cut_in_23.png", true, 1.6f,
             [](StageScriptTest& t, const Group& g) {
                 // The screamer itself has to be visible once the cut-in is over, while the rest
                 // of the ward is still held.
                 EXPECT_EQ(g[0]->getOpacity(), 255);
                 EXPECT_TRUE(t.world->getFreezeEnemy());
                 t.seconds(0.5f);
                 EXPECT_FALSE(t.world->getFreezeEnemy());
             }},
            ignored("kind 18", one(18), 0.1f),
            {"kind 21: a flash", one(21), 0.0f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) {
                 // The flash holds nothing back here, as the row expects a delay of 0, unlike the
                 // 0.3 s for kind 18 on stage twenty-one.
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
             }},
        },
        kLateMap);
}

TEST_F(StageScriptTest, StageTwentyThreeFollowersLoseThePlayerForAMoment) {
    ASSERT_NE(play(23, kLateMap), nullptr);
    const Group followers = hiddenOfType(22);
    // The second follower is asked for by index below, so the number is settled first.
    ASSERT_EQ(followers.size(), 2u);
    // They are made to chase before the release, or there would be nothing for the script to take
    // away.
    for (EnemySprite* enemy : followers) enemy->setShouldFollowPlayer(true);
    EXPECT_FLOAT_EQ(game->playerShouldScareEnemy(followers), 0.0f);
    // The chase must be gone as soon as the call returns, before any time passes.
    for (EnemySprite* enemy : followers) EXPECT_FALSE(enemy->getShouldFollowPlayer());
    seconds(0.05f);
    // At 0.05 s only the second follower is asked about, and it must still have lost the player.
    // By 0.15 s both must be chasing again.
    EXPECT_FALSE(followers[1]->getShouldFollowPlayer());
    seconds(0.1f);
    for (EnemySprite* enemy : followers) EXPECT_TRUE(enemy->getShouldFollowPlayer());
}

TEST_F(StageScriptTest, StageTwentyFourShakersFallHarmlessAndTheLyingStepAside) {
    ASSERT_NE(play(24, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(22), Shown::Revealed, "kind 22");
    expectShown(hidden(18), Shown::Still, "kind 18");
    expectShown(hidden(4), Shown::Still, "kind 4");

    // Carries the shaker's harm flag from before the release to the check after it. The false set
    // here is only a placeholder, since the group maker overwrites it, so the row holds whichever
    // value the map gave.
    auto harm = std::make_shared<bool>(false);
    runScares(
        24,
        {
            {"the shaker falls but its harm is left",
             [harm](StageScriptTest& t) {
                 EnemySprite* shaker = t.hidden(4);
                 *harm = shaker->getShouldHarmPlayer();
                 return Group{shaker};
             },
             0.0f, nullptr, false, 1.8f,
             [harm](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(g[0]->getShouldHarmPlayer(), *harm) << "as the map made it";
                 EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
                 // The same kind on stage twenty-three ends up harmful and chasing. Here it makes
                 // the same sound as it falls but stays as it was.
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
             }},
            {"not chasing yet: it chases", one(19), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldFollowPlayer()); }},
            {"the lying step aside", one(18, Trigger::Normal, 90.0f), 0.0f, nullptr, false, 1.1f,
             [](StageScriptTest&, const Group& g) { EXPECT_FLOAT_EQ(g[0]->getRotation(), 0.0f); }},
            ignored("kind 22", one(22)),
            {"empty: the silent flash", [](StageScriptTest&) { return Group{}; }, kSilentFlash,
             "main_cut_in_mob.png", false, 0.2f, nullptr},
        },
        kLateMap);
}

TEST_F(StageScriptTest, StageTwentyFourChasingScreamerFreezesThePlayerButHoldsNothingBack) {
    ASSERT_NE(play(24, kLateMap), nullptr);
    EnemySprite* screamer = hidden(19);
    // This flag is what leads to the cut-in. In the table above, the same kind 19 released without
    // it only starts to chase.
    screamer->setShouldFollowPlayer(true);
    // Any opacity seen later must come from this release and not from an earlier picture.
    cutIn->getPicture()->setOpacity(0);
    // The call returns 0, so whoever waits on it goes on at once, although the player stays frozen
    // behind the picture.
    EXPECT_FLOAT_EQ(game->playerShouldScareEnemy({screamer}), 0.0f);
    EXPECT_TRUE(playerFrozen());
    seconds(0.15f);
    EXPECT_EQ(cutInFrame(), "main_cut_in_19.png");
    EXPECT_TRUE(cutInVisible());
    // This brings the clock to 1.45 s, still within the cut-in, and the next step to 1.6 s, just
    // after it.
    seconds(1.3f);
    EXPECT_TRUE(playerFrozen()) << "for the whole cut-in";
    seconds(0.15f);
    EXPECT_FALSE(playerFrozen());
}

TEST_F(StageScriptTest, StageTwentyFivePacesReleasesByTheirFirstEnemy) {
    ASSERT_NE(play(25, kLateMap), nullptr);
    // Each group holds a single kind, so its first enemy speaks for all of them. Mobs get a slower
    // pace, 0.5 and 0.6 s, where the others get 0.1 s for both.
    const Group mobs = hiddenOfType(0);
    EXPECT_FLOAT_EQ(game->delayBeginForEnemyAppear(mobs), 0.5f);
    EXPECT_FLOAT_EQ(game->delayBetweenEnemyAppear(mobs), 0.6f);
    const Group others = hiddenOfType(22);
    EXPECT_FLOAT_EQ(game->delayBeginForEnemyAppear(others), 0.1f);
    EXPECT_FLOAT_EQ(game->delayBetweenEnemyAppear(others), 0.1f);
    seconds(0.2f);
    expectShown(hidden(22), Shown::Revealed, "kind 22");
    expectShown(hidden(19), Shown::Still, "kind 19");
    expectShown(hidden(18), Shown::Still, "kind 18");
    // This kind is already going through its attack when play starts. The next test checks that
    // its release puts an end to that.
    expectShown(hidden(8), Shown::Attacking, "kind 8");
}

TEST_F(StageScriptTest, StageTwentyFiveAnswersEachKind) {
    auto lowerCrawler = [](StageScriptTest& t) {
        return Group{pick(t, 20, [&t](const EnemySprite& e) { return !inUpperHalf(t, e); })};
    };
    // The sensor is tested as well as the half, because the map also has crawlers with a locker's
    // sensor, and those must not be picked for this row.
    auto upperCrawler = [](StageScriptTest& t) {
        return Group{pick(t, 20, [&t](const EnemySprite& e) {
            return inUpperHalf(t, e) && stage_moves::hasNormalSensor(e);
        })};
    };
    runScares(
        25,
        {
            {"empty: the silent flash, nothing resumed", [](StageScriptTest&) { return Group{}; },
             kSilentFlash, "main_cut_in_mob.png", false, 0.2f, nullptr},
            ignored("kind 18", one(18)),
            {"the attacker rises with thunder", one(8), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 // The running attack is found by its tag, so finding nothing under that tag shows
                 // that it was stopped when the enemy rose.
                 EXPECT_EQ(g[0]->getActionByTag(EnemySprite::kAttackTag), nullptr);
             }},
            {"kind 19, plain sensor, rises", one(19), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest&, const Group& g) {
                 EXPECT_FLOAT_EQ(g[0]->getRotation(), 0.0f);
                 // It gets up like the attacker before it, but it must neither chase nor stay
                 // tilted.
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
             }},
            {"a crawler in the lower half: its cut-in", lowerCrawler, kCutIn, "main_cut_in_20.png",
             true, 1.6f, nullptr},
            {"a crawler in the upper half: a flash", upperCrawler, 0.3f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) {
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
             }},
            {"mobs: the mob cut-in, thunder and a zoom on them", all(0), kMobCutIn + 1.2f,
             "main_cut_in_mob.png", false, 1.2f,
             [](StageScriptTest& t, const Group& g) {
                 // Looked at after 1.2 s, while the zoom is on: the ward is frozen, and each mob
                 // can be fully seen.
                 EXPECT_TRUE(t.world->getFreezeEnemy());
                 for (EnemySprite* mob : g) EXPECT_EQ(mob->getOpacity(), 255);
                 // The scale is compared with a lower limit because the zoom may still be moving
                 // at this point. At 2.8 s it must be back at exactly 1.
                 EXPECT_GT(t.game->getGameContainer()->getScale(), 2.0f);
                 t.seconds(1.6f);
                 EXPECT_FLOAT_EQ(t.game->getGameContainer()->getScale(), 1.0f);
                 EXPECT_FALSE(t.world->getFreezeEnemy());
             }},
            {"kind 3: the base scare", one(3), kCutIn + 1.1f, "main_cut_in_3.png", false, 0.2f,
             [](StageScriptTest& t, const Group&) { EXPECT_TRUE(t.world->getFreezeEnemy()); }},
        },
        kLateMap);
}

// Nothing holds the player or the caller back here, only the ward, so the script itself has to
// wake it when the enemy is out.
TEST_F(StageScriptTest, StageTwentyFiveStillOnesHoldTheWardUntilTheyAreOut) {
    ASSERT_NE(play(25, kLateMap), nullptr);
    const Group still = hiddenOfType(5);
    // The times below are worked out for a single enemy, and more of them would take longer to
    // come out.
    ASSERT_EQ(still.size(), 1u);
    EXPECT_FLOAT_EQ(game->playerShouldScareEnemy(still), 0.0f);
    EXPECT_TRUE(world->getFreezeEnemy());
    EXPECT_FALSE(playerFrozen());
    // Out after 0.1 + 0.1 s, held 1.1 s more, then the usual half-second resume.
    seconds(1.25f);
    // The hold ends at 0.1 + 0.1 + 1.1 = 1.3 s and the resume at 1.8 s. This look at 1.25 s comes
    // just before the first and the one at 1.85 s just after the second.
    EXPECT_TRUE(world->getFreezeEnemy());
    seconds(0.6f);
    EXPECT_FALSE(world->getFreezeEnemy()) << "something must wake the ward again";
}

}  // namespace
