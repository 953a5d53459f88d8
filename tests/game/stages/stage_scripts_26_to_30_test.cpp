// Stages 26 to 30: what each script shows when play starts and how it answers each kind of
// release, played on the fixture world of the later kinds.

#include <gtest/gtest.h>

#include "game/actors/PlayerSprite.h"
#include "tests/game/stages/LateStageScripts.h"

namespace {

using namespace late_stage_test;
using stage_test::Shown;
using stage_test::Trigger;

// Each moves by `by` (within half a point) over the case's settle time.
std::function<void(StageScriptTest&, const Group&)> movedBy(std::shared_ptr<eng::Vec2> start,
                                                            eng::Vec2 by) {
    // The pointer is captured, not the position. When the row is built no release has run yet, so
    // the value has to be read when the check runs.
    return [start, by](StageScriptTest&, const Group& g) {
        // Only the first enemy of the group is measured. From a start of (100, 50) and a move of
        // (20, 0) it has to be within half a point of (120, 50).
        EXPECT_LT(g[0]->getPosition().distance(*start + by), 0.5f)
            << "at " << g[0]->getPositionX() << ", " << g[0]->getPositionY();
    };
}

// Wraps a release so that the first enemy's place is stored before the script can move it. The
// row's check must hold the same pointer, and the group must not be empty, as its first enemy is
// read.
std::function<Group(StageScriptTest&)> noting(std::shared_ptr<eng::Vec2> start,
                                              std::function<Group(StageScriptTest&)> release) {
    return [start, release = std::move(release)](StageScriptTest& t) {
        // The inner release runs first because it chooses the enemy and may change it. The place
        // is noted after that and before the group is handed on.
        Group g = release(t);
        *start = g[0]->getPosition();
        return g;
    };
}

// Counts the flashes by their sound, so a check can tell one flash from none or from two.
int thunders(StageScriptTest& t) {
    return t.effectsPlayed("SE_Thunder.mp3");
}

// Kinds 18 and 19 are treated by how they lie: turned by 90 degrees either way they get up with
// thunder, while upright ones walk to their end or do nothing.
TEST_F(StageScriptTest, StageTwentySixGetsTheAskewUpWithThunderAndSendsTheUprightToTheirEnd) {
    ASSERT_NE(play(26, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(22), Shown::Revealed, "kind 22");
    expectShown(hidden(19, Trigger::Key), Shown::Still, "kind 19, any eligible sensor");
    // The turned one is shown lying from the start, while the upright one of the same kind stays
    // hidden until it is released.
    expectShown(hidden(18, Trigger::Normal, 90.0f), Shown::Still, "kind 18 askew");
    expectShown(hidden(18), Shown::Hidden, "kind 18 upright");

    runScares(
        26,
        {
            {"the screamer", one(16), kCutIn, "main_cut_in_16.png", true, 1.6f, nullptr},
            {"kind 22 chases", one(22), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldFollowPlayer()); }},
            {"kind 18 askew: thunder, up, chase", one(18, Trigger::Normal, 90.0f), 0.0f, nullptr,
             false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 // Exactly one flash for the release, and the turn back to 0 degrees must be
                 // finished within the 0.6 s.
                 EXPECT_EQ(thunders(t), 1);
                 EXPECT_FLOAT_EQ(g[0]->getRotation(), 0.0f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"kind 19 askew the same", one(19, Trigger::Normal, -90.0f), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(thunders(t), 1);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"kind 18 upright: to its end, chase 2 s later", one(18), 0.0f, nullptr, false, 1.2f,
             [](StageScriptTest& t, const Group& g) {
                 // It arrives within 1.2 s without chasing. The chase comes 2 s after the release,
                 // so the check at 2.2 s finds it on.
                 EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                 t.seconds(1.0f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 // Tells this case from the askew one, which does flash.
                 EXPECT_EQ(thunders(t), 0);
             }},
            ignored("kind 19 upright", one(19)),
            ignored("kind 18 upright from a locker", one(18, Trigger::Lock2)),
            baseEmptyRelease(),
        },
        kLateMap);
}

// Here the sensor decides for kind 19: a plain one makes it roll sideways, another one makes it
// sit up. Kind 3 is split by its angle instead.
TEST_F(StageScriptTest, StageTwentySevenRollsTheLyingOffSidewaysOrSitsThemUp) {
    ASSERT_NE(play(27, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(14), Shown::Revealed, "kind 14");
    expectShown(hidden(3), Shown::Still, "kind 3");
    expectShown(hidden(19, Trigger::Key), Shown::Still, "kind 19");

    // One position serves all the rows, because each release that needs it overwrites it before
    // its own check reads it.
    auto start = std::make_shared<eng::Vec2>();
    runScares(
        27,
        {
            {"kind 14 chases", one(14), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldFollowPlayer()); }},
            {"the screamer", one(17), kCutIn, "main_cut_in_17.png", true, 1.6f, nullptr},
            {"kind 3 askew rolls off to the left", noting(start, one(3, Trigger::Normal, 90.0f)),
             0.0f, nullptr, false, 0.6f,
             [start](StageScriptTest& t, const Group& g) {
                 // The margin of 5 points proves the direction without fixing the distance, since
                 // the enemy may already be chasing and moving on.
                 EXPECT_LT(g[0]->getPositionX(), start->x - 5.0f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 0);
             }},
            ignored("kind 3 upright", one(3)),
            {"kind 19, plain sensor: rolls off to the right", noting(start, one(19)), 0.0f, nullptr,
             false, 0.6f,
             [start](StageScriptTest&, const Group& g) {
                 EXPECT_GT(g[0]->getPositionX(), start->x + 5.0f);
                 // An unchanged y shows that the roll is purely sideways, which separates it from
                 // sitting up.
                 EXPECT_FLOAT_EQ(g[0]->getPositionY(), start->y);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            {"kind 19, other sensor: sits up", noting(start, one(19, Trigger::Key)), 0.0f, nullptr,
             false, 0.6f,
             [start](StageScriptTest&, const Group& g) {
                 // Sitting up lowers the enemy by more than 5 points, the opposite of the level
                 // roll above.
                 EXPECT_LT(g[0]->getPositionY(), start->y - 5.0f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
             }},
            baseEmptyRelease(),
        },
        kLateMap);
}

// The number of enemies let out together decides for kind 18: one alone gets up and walks off,
// while two behind the same sensor only appear.
TEST_F(StageScriptTest, StageTwentyEightTellsASingleLyingCreatureFromACrowd) {
    ASSERT_NE(play(28, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(8), Shown::Attacking, "kind 8");
    expectShown(hidden(19, Trigger::Key), Shown::Still, "kind 19, any eligible sensor");
    expectShown(hidden(18), Shown::Still, "kind 18, plain sensor");
    expectShown(hidden(4), Shown::Shaking, "kind 4");

    auto start = std::make_shared<eng::Vec2>();
    // Collects the enemies of kind 18 that share the sensor of the last one in the list, so they
    // make up a group that one sensor would let out together.
    auto crowd = [](StageScriptTest& t) {
        Group two;
        for (EnemySprite* e : t.hiddenOfType(18))
            if (e->getSensor() == t.hiddenOfType(18).back()->getSensor())
                two.push_back(e);
        return two;
    };
    runScares(
        28,
        {
            {"a single one gets up, chases and walks off", noting(start, one(18)), 0.0f, nullptr,
             false, 2.1f,
             [start](StageScriptTest&, const Group& g) {
                 // The way it walks depends on its own size: a third of its width to the right and
                 // half its height down. A box of 60 by 90 would move 20 right and 45 down.
                 const eng::Size size = g[0]->getBoundingBox().size;
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_NEAR(g[0]->getPositionX(), start->x + size.width / 3.0f, 0.5f);
                 EXPECT_NEAR(g[0]->getPositionY(), start->y - size.height / 2.0f, 0.5f);
             }},
            {"a crowd only comes out", crowd, 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest&, const Group& g) {
                 // With any other number this would not be the crowd case, so the test stops
                 // before it judges the behaviour.
                 ASSERT_EQ(g.size(), 2u);
                 for (EnemySprite* e : g) {
                     EXPECT_EQ(e->getOpacity(), 255);
                     // Being visible without chasing is the whole answer to a crowd, in contrast
                     // to the single one above.
                     EXPECT_FALSE(e->getShouldFollowPlayer());
                 }
             }},
            ignored("kind 18 from a locker", one(18, Trigger::Lock2)),
            {"the shaker rattles half a second, then falls", one(4), 0.0f, nullptr, false, 0.6f,
             [](StageScriptTest& t, const Group& g) {
                 // At 0.6 s the rattling is over but the fall is not, so it is still harmless. By
                 // 0.8 s it has landed, with one blood sound.
                 EXPECT_FALSE(g[0]->getShouldHarmPlayer());
                 t.seconds(0.2f);
                 EXPECT_TRUE(g[0]->getShouldHarmPlayer());
                 EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
             }},
            {"kind 23 comes out", one(23), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest&, const Group& g) { EXPECT_EQ(g[0]->getOpacity(), 255); }},
            {"the crawlers' cut-in, the player walks on", one(20), kCutIn, "main_cut_in_20.png",
             false, 0.2f, nullptr},
            {"the attacker rises with thunder", noting(start, one(8)), 0.2f, nullptr, false, 0.3f,
             [start](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(thunders(t), 1);
                 // Rises 10 points above the place noted at its release, and the flash has sounded
                 // once by then.
                 EXPECT_NEAR(g[0]->getPositionY(), start->y + 10.0f, 0.5f);
             }},
            {"kind 19 steps to the right", noting(start, one(19)), 0.1f, nullptr, false, 0.5f,
             movedBy(start, {20.0f, 0.0f})},
            ignored("kind 19 from a locker", one(19, Trigger::Lock2)),
            silentEmptyRelease(),
        },
        kLateMap);
}

// Kind 16 carries two sensors and answers each in its own way, so it has two rows here. The rest
// of the table covers the other kinds, including those that only flash.
TEST_F(StageScriptTest, StageTwentyNineAnswersTheFirstAndTheSecondSensorOfKindSixteenApart) {
    ASSERT_NE(play(29, kLateMap), nullptr);
    seconds(0.2f);
    expectShown(hidden(2), Shown::Still, "kind 2");
    expectShown(hidden(3), Shown::Still, "kind 3");
    expectShown(hidden(19, Trigger::Key), Shown::Still, "kind 19");
    expectShown(hidden(4), Shown::Shaking, "kind 4");

    auto start = std::make_shared<eng::Vec2>();
    runScares(
        29,
        {
            {"crawlers: thunder, then they slide down", noting(start, one(20)), 0.3f, nullptr,
             false, 0.9f,
             [start](StageScriptTest& t, const Group& g) {
                 EXPECT_EQ(thunders(t), 1);
                 // 60 points down from the noted place, with the single flash already played when
                 // the slide is over.
                 EXPECT_NEAR(g[0]->getPositionY(), start->y - 60.0f, 0.5f);
             }},
            {"kind 2: a flash", one(2), 0.0f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) { EXPECT_EQ(thunders(t), 1); }},
            {"the shaker as on stage 28", one(4), 0.0f, nullptr, false, 0.8f,
             [](StageScriptTest&, const Group& g) { EXPECT_TRUE(g[0]->getShouldHarmPlayer()); }},
            {"the attacker's cut-in, the player walks on", one(8), kCutIn, "main_cut_in_8.png",
             false, 0.2f, nullptr},
            {"kind 22: a flash", one(22), 0.2f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) { EXPECT_EQ(thunders(t), 1); }},
            ignored("kind 17", one(17), 0.3f),
            {"kind 16 by its first sensor: startled only", one(16), 0.0f, nullptr, false, 1.2f,
             [](StageScriptTest& t, const Group& g) {
                 // The flash alone, without a chase, is the answer to the first sensor. The second
                 // sensor is left in place in this row.
                 EXPECT_EQ(thunders(t), 1);
                 EXPECT_FALSE(g[0]->getShouldFollowPlayer());
             }},
            {"kind 16 by its second sensor: slides down and chases",
             noting(start,
                    [](StageScriptTest& t) {
                        // The script tells the two releases apart by whether the second sensor is
                        // still set, so the row has to clear it by hand before the release.
                        EnemySprite* e = t.hidden(16);
                        // The world clears the second sensor when it fires.
                        e->setSensorSub(nullptr);
                        return Group{e};
                    }),
             0.0f, nullptr, false, 1.3f,
             [start](StageScriptTest& t, const Group& g) {
                 // It slides 64 points and is already chasing when the check runs at 1.3 s.
                 EXPECT_NEAR(g[0]->getPositionY(), start->y - 64.0f, 0.5f);
                 EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                 EXPECT_EQ(thunders(t), 1) << "the flash comes after the slide";
             }},
            {"kind 19 walks to its sensor", one(19), 0.0f, nullptr, false, 1.2f,
             [](StageScriptTest&, const Group& g) {
                 // The goal is the centre of its own sensor, reached to within half a point, and
                 // it stands upright there.
                 EXPECT_LT(g[0]->getPosition().distance(g[0]->getSensor()->getCenter()), 0.5f);
                 EXPECT_FLOAT_EQ(g[0]->getRotation(), 0.0f);
             }},
            {"pop-ups on the long rows", all(15), 0.0f, nullptr, false, 0.5f,
             [](StageScriptTest& t, const Group& g) {
                 // At 0.5 s no row has started yet. At 1.5 s row 1 is up and row 0 still waits, so
                 // here the odd row goes first.
                 for (EnemySprite* e : g) EXPECT_EQ(e->getStatus(), EnemySprite::StatusHidden);
                 t.seconds(1.0f);
                 EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusActive) << "row 1: after 1 s";
                 EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusHidden) << "row 0: after 3 s";
             }},
            silentEmptyRelease(),
        },
        kLateMap);
}

// Like stage 16 this stage has no pacing of its own between enemies, and most of its answers are a
// flash of thunder.
TEST_F(StageScriptTest, StageThirtyLetsAWholeReleaseOutAtOnceMostlyWithThunder) {
    ASSERT_NE(play(30, kLateMap), nullptr);
    // Both waits are asked for a whole group of kind 22. Zero for each means that its members
    // would come out in the same moment.
    EXPECT_FLOAT_EQ(game->delayBeginForEnemyAppear(hiddenOfType(22)), 0.0f);
    EXPECT_FLOAT_EQ(game->delayBetweenEnemyAppear(hiddenOfType(22)), 0.0f);
    seconds(0.2f);
    expectShown(hidden(22), Shown::Revealed, "kind 22");
    // Kind 19 stands for the kinds that stay hidden at the start, though other late stages do show
    // it.
    expectShown(hidden(19), Shown::Hidden, "no other kind");

    // Shared by the noted release and the movedBy check of the crawler row, which must slide 60
    // points straight down.
    auto start = std::make_shared<eng::Vec2>();
    runScares(
        30,
        {
            {"crawlers as on stage 29", noting(start, one(20)), 0.3f, nullptr, false, 0.9f,
             movedBy(start, {0.0f, -60.0f})},
            {"the attacker's cut-in", one(8), kCutIn, "main_cut_in_8.png", false, 0.2f, nullptr},
            {"kind 17: thunder", one(17), 0.3f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) { EXPECT_EQ(thunders(t), 1); }},
            {"kind 18: thunder", all(18), 0.3f, nullptr, false, 0.3f,
             [](StageScriptTest& t, const Group&) { EXPECT_EQ(thunders(t), 1); }},
            {"kind 16 walks down", one(16), 0.0f, nullptr, false, 0.2f,
             [](StageScriptTest& t, const Group& g) {
                 // This kind is the exception to the thunder. Its running walk animation is what
                 // shows that it has set off, as 0.2 s is too short to judge the way it goes.
                 EXPECT_EQ(thunders(t), 0);
                 EXPECT_NE(g[0]->getActionByTag(EnemySprite::kWalkAnimationTag), nullptr);
             }},
            ignored("kind 22", one(22)),
            silentEmptyRelease(),
        },
        kLateMap);
}

}  // namespace
