// Stage 14: the first stretcher drawn as a bed, the creature that rides it with its sensor,
// the sensor checked every frame, and the stage's answers to each kind of release.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/resources/SpriteFrame.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/actors/StretcherSprite.h"
#include "game/stages/GameLayer_Stage14.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

using stage_test::ScareCase;
using stage_test::Shown;
using stage_test::StageScriptTest;
using stage_test::Trigger;
using Group = std::vector<EnemySprite*>;

// Plays stage 14 on the bed map before each test, so a test body starts with the opening already
// run. The assertions in SetUp are fatal, which keeps a body from running with a null stage or
// bed.
class Stage14Test : public StageScriptTest {
  protected:
    void SetUp() override {
        StageScriptTest::SetUp();
        ASSERT_NE(play(14, "fixture_bed_riders.tmx"), nullptr);
        stage = dynamic_cast<GameLayer_Stage14*>(game);
        ASSERT_NE(stage, nullptr);
        ASSERT_FALSE(world->getStretcherObjects().empty());
        bed = world->getStretcherObjects().front();
    }

    // Looks for membership in the world's hidden list, not at opacity: the rider is already
    // visible on the bed while it still waits in that list for its release.
    bool isHidden(EnemySprite* enemy) const {
        const Group& hidden = world->getHideEnemyObjects();
        return std::find(hidden.begin(), hidden.end(), enemy) != hidden.end();
    }
    // The player stands on the bed's sensor just for the direct check, then returns to the start.
    // No frame runs in between, so the visit cannot set off anything that is checked per frame.
    void startTheBed() {
        game->getPlayer()->setPosition(bed->getSensor()->getCenter());
        world->checkStretcherWithSensor();
        game->getPlayer()->setPosition(world->getPlayerStartPosition());
    }
    // The rider lies 32 units right of the bed, but its sensor is centred on the bed itself: with
    // the bed at (100, 200) the rider is at (132, 200) and the sensor at (100, 200). The sensor's
    // centre and its bounds are read separately, so both have to be moved; the bounds' centre is
    // their origin plus half their size.
    void expectRidesTheBed(EnemySprite* rider) {
        const eng::Vec2 p = bed->getPosition();
        EXPECT_TRUE(closeTo(rider->getPosition(), p + eng::Vec2(32.0f, 0.0f)));
        const Sensor* sensor = rider->getSensor();
        EXPECT_TRUE(closeTo(sensor->getCenter(), p));
        EXPECT_TRUE(closeTo(
            sensor->getBound().origin +
                eng::Vec2(sensor->getBound().size.width, sensor->getBound().size.height) * 0.5f,
            p));
        EXPECT_GT(rider->getLocalZOrder(), bed->getLocalZOrder()) << "on the bed, not under it";
    }

    GameLayer_Stage14* stage = nullptr;
    StretcherSprite* bed = nullptr;
};

TEST_F(Stage14Test, TheFirstStretcherIsABedAndTheLastPlainSensoredCreatureNearItRidesIt) {
    EXPECT_EQ(bed->getSpriteFrame()->getName(), "main_bed.png");
    EXPECT_EQ(stage->getBedStretcher(), bed);
    ASSERT_NE(stage->getTrappedEnemy(), nullptr);
    // Leaves time for the opening's reveals to finish before opacity and walking are checked.
    seconds(0.2f);

    // Starts: 32 and 64 units right of the bed (both shown, the later rides), 100 units
    // (too far), and two near it without a sensor or with a locker's.
    const Group threes = hiddenOfType(3);
    // Fatal, because the checks below index the group by its place in the list.
    ASSERT_EQ(threes.size(), 5u);
    EXPECT_EQ(stage->getTrappedEnemy(), threes[1]);
    expectShown(threes[0], Shown::Revealed, "32 units away");
    expectShown(threes[1], Shown::Revealed, "64 units away, riding");
    expectShown(threes[2], Shown::Hidden, "exactly 100 units away");
    expectShown(threes[3], Shown::Hidden, "near, without a sensor");
    expectShown(threes[4], Shown::Hidden, "near, the locker's own");
    // Confirms the fixture's premise: only at exactly 100 units does the hidden creature show that
    // the limit itself is excluded.
    EXPECT_NEAR(
        threes[2]->getPosition().distance(world->getStretcherObjects().front()->getPosition()),
        100.0f, 1e-3f);
    expectShown(hidden(4), Shown::Shaking, "the shaker");

    EnemySprite* popUp = appeared(15);
    ASSERT_NE(popUp, nullptr);
    EXPECT_FLOAT_EQ(popUp->getEntity()->getDelayWhenChangePath(), 1.0f);
    EXPECT_TRUE(popUp->getEntity()->getResetVelocWhenChangePath());
    // A squared distance: 25 stands for 5 units.
    EXPECT_FLOAT_EQ(popUp->getEntity()->getComp()->getWaypointSeekDistSq(), 25.0f);
    EXPECT_FLOAT_EQ(popUp->getEntity()->getComp()->getSlowRadius(), 64.0f);
}

TEST_F(Stage14Test, TheRiderAndItsSensorTravelWithTheBedAndAreHeldBackUntilItStops) {
    EnemySprite* rider = stage->getTrappedEnemy();
    ASSERT_NE(rider, nullptr);
    // The rider is placed on the bed frame by frame, so one frame has to pass before its position
    // is compared.
    harness.advanceFrames(1);
    expectRidesTheBed(rider);

    const eng::Vec2 bedStart = bed->getPosition();
    startTheBed();
    seconds(1.5f);
    ASSERT_TRUE(bed->getFollowsPath());
    EXPECT_LT(bed->getPositionY(), bedStart.y - 10.0f) << "the bed rolls";
    expectRidesTheBed(rider);

    // Standing in its sensor while the bed still rolls does not release it.
    game->getPlayer()->setPosition(bed->getPosition() + eng::Vec2(-40.0f, 10.0f));
    // Two frames are enough for a release to show, since after the bed has stopped a single frame
    // does it. Staying hidden here therefore means the release is held back.
    harness.advanceFrames(2);
    EXPECT_TRUE(isHidden(rider));
    // Without this the player could still be inside the sensor when the bed stops, and the rider
    // would be released before the test is ready for it.
    game->getPlayer()->setPosition(world->getPlayerStartPosition());

    // The limit of 600 frames keeps a bed that never stops from hanging the test; the assertion
    // below then reports it.
    for (int i = 0; i < 600 && bed->getFollowsPath(); ++i) harness.advanceFrames(1);
    ASSERT_FALSE(bed->getFollowsPath()) << "the bed stops at the end of its path";
    expectRidesTheBed(rider);

    // Now its sensor, where the bed stopped, releases it: it sits up off the bed.
    game->getPlayer()->setPosition(bed->getPosition() + eng::Vec2(-40.0f, 10.0f));
    // The release takes two frames to complete: in the first the rider leaves the hidden list, in
    // the second the stage marks it as released.
    harness.advanceFrames(1);
    EXPECT_FALSE(isHidden(rider));
    EXPECT_FALSE(stage->getReleased()) << "it rides the frame of its release once more";
    harness.advanceFrames(1);
    EXPECT_TRUE(stage->getReleased());
    // Sitting up takes 0.15 seconds, so the pose and position recorded next are those after the
    // movement.
    seconds(0.2f);
    EXPECT_FLOAT_EQ(rider->getRotation(), 0.0f);
    const eng::Vec2 left = rider->getPosition();
    const eng::Vec2 sensorLeft = rider->getSensor()->getCenter();
    // Moves the bed by hand to prove the tie is cut. A carried sensor and rider would shift by 64
    // units within the two frames; the sensor must stay put, while the rider is allowed up to 10
    // units of movement of its own.
    bed->setPosition(bed->getPosition() + eng::Vec2(0.0f, 64.0f));
    harness.advanceFrames(2);
    EXPECT_TRUE(closeTo(rider->getSensor()->getCenter(), sensorLeft)) << "no longer carried";
    EXPECT_LT(rider->getPosition().distance(left), 10.0f);
}

// Built on the plain fixture, since runScares starts the stage itself for each row, on the general
// script map instead of the bed map.
TEST_F(StageScriptTest, StageFourteenAnswersEachKind) {
    // Shared between two lambdas of one row: release stores the starting heights and check reads
    // them later. Plain captured copies would leave check with an empty list.
    auto ys = std::make_shared<std::vector<float>>();
    runScares(
        14, {
                {"an empty release flashes silently", [](StageScriptTest&) { return Group{}; },
                 0.22f, "main_cut_in_mob.png", false, 0.2f,
                 [](StageScriptTest& t, const Group&) {
                     // A sum of zero means neither effect was played since the recorder was
                     // cleared just before the call.
                     EXPECT_EQ(t.effectsPlayed("SE_CutIn_Horror4.mp3") +
                                   t.effectsPlayed("SE_CutIn_Horror6.mp3"),
                               0);
                 }},
                {"lying creatures sit up off the bed, each",
                 [ys](StageScriptTest& t) {
                     // One creature lies to each side, so the row proves that both -90 and 90
                     // degrees end upright.
                     const Group g{t.hidden(3, Trigger::Normal, -90.0f),
                                   t.hidden(3, Trigger::Normal, 90.0f)};
                     *ys = {g[0]->getPositionY(), g[1]->getPositionY()};
                     return g;
                 },
                 0.15f, nullptr, false, 0.3f,
                 [ys](StageScriptTest&, const Group& g) {
                     for (std::size_t i = 0; i < g.size(); ++i) {
                         EXPECT_FLOAT_EQ(g[i]->getRotation(), 0.0f);
                         // Sitting up lowers each creature by 28 units from its own start: one at
                         // y = 200 ends at 172.
                         EXPECT_NEAR(g[i]->getPositionY(), (*ys)[i] - 28.0f, 0.01f);
                         EXPECT_NE(g[i]->getActionByTag(EnemySprite::kWalkAnimationTag), nullptr);
                     }
                 }},
                {"a shaker falls out and stays",
                 [](StageScriptTest& t) { return Group{t.hidden(4)}; }, 0.0f, nullptr, false, 0.4f,
                 [](StageScriptTest& t, const Group& g) {
                     // A shaking creature is harmless, so this shows that the fall makes it
                     // dangerous, although it does not give chase.
                     EXPECT_TRUE(g[0]->getShouldHarmPlayer());
                     EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                     // Exactly one, so a sound repeated during the 0.4 seconds of settling would
                     // fail as well.
                     EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
                 }},
                {"crawlers are revealed", [](StageScriptTest& t) { return Group{t.hidden(10)}; },
                 0.0f, nullptr, false, 0.3f,
                 [](StageScriptTest& t, const Group& g) {
                     t.expectShown(g[0], Shown::Revealed, "crawler");
                 }},
            });
}

}  // namespace
