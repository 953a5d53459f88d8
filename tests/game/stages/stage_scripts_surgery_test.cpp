// Stages 11, 12, 13 and 15: what each script shows when play starts and how it answers each
// kind of release, played on the fixture world of every kind. Stage 14 has a test of its own.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/actors/HandsSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/steering/Component.h"
#include "game/steering/MoveEntity.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

using stage_test::ScareCase;
using stage_test::Shown;
using stage_test::StageScriptTest;
using stage_test::Trigger;
using Group = std::vector<EnemySprite*>;

// Builds the group maker for a row with a single enemy. It copies the kind and the trigger, and
// looks the enemy up only when the row runs, because the enemy must come from the world that row
// is played in.
auto one(int type, Trigger trigger = Trigger::Normal) {
    return [type, trigger](StageScriptTest& t) { return Group{t.hidden(type, trigger)}; };
}

// It has the shape of a row's check, so a row can name it directly, and a longer check can call it
// before adding its own expectations. The count must be exactly one, so a flash that plays its
// sound twice fails as well.
void expectThunder(StageScriptTest& t, const Group&) {
    EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 1);
}

// The first two rows release the same kind 10 and differ only in whether it already chases. That
// alone decides between a bare flash of 0.3 s and a full cut-in of 1.55 s.
TEST_F(StageScriptTest, StageElevenFlashesThunderForTheCrawlerAndScreamsForTheRest) {
    runScares(11, {
                      {"a crawler already chasing",
                       [](StageScriptTest& t) {
                           EnemySprite* crawler = t.hidden(10);
                           // The flag is set before the group is handed over, since the script
                           // reads it at the moment of release.
                           crawler->setShouldFollowPlayer(true);
                           return Group{crawler};
                       },
                       0.3f, nullptr, false, 0.3f, expectThunder},
                      {"a crawler not chasing yet", one(10), 1.55f, "main_cut_in_9.png", true, 1.6f,
                       [](StageScriptTest& t, const Group& g) {
                           // The cut-in comes on top of the thunder here and does not replace it.
                           // Its picture is numbered 9 although the crawler is kind 10, so picture
                           // names cannot be worked out from the kind.
                           expectThunder(t, g);
                           EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                       }},
                      {"a creature", one(3), 1.55f, "main_cut_in_3.png", true, 1.6f,
                       [](StageScriptTest& t, const Group&) {
                           // The creature gets a cut-in of the same length as the crawler's but no
                           // thunder, which ties the thunder to the crawler and not to the cut-in.
                           EXPECT_EQ(t.effectsPlayed("SE_Thunder.mp3"), 0);
                       }},
                      {"another kind", one(4), 0.0f, nullptr, false, 0.5f, nullptr},
                  });
}

TEST_F(StageScriptTest, StageTwelveShowsTheFaceInTheMirrorBeforeTheShakerFallsOut) {
    ASSERT_NE(play(12), nullptr);
    seconds(0.2f);
    expectShown(hidden(13), Shown::Revealed, "kind 13");
    expectShown(hidden(3), Shown::Hidden, "another kind");

    runScares(12, {
                      {"a creature walks to its end first",
                       [](StageScriptTest& t) {
                           // This walker is made to chase beforehand, so that the check can see
                           // the script take the chase away for the walk and give it back at the
                           // end.
                           EnemySprite* walker = t.hidden(3, Trigger::Key);
                           walker->setShouldFollowPlayer(true);
                           return Group{walker};
                       },
                       1.0f, nullptr, false, 0.5f,
                       [](StageScriptTest& t, const Group& g) {
                           EXPECT_FALSE(g[0]->getShouldFollowPlayer());
                           // The looks fall at 0.5 s, in the middle of the walk, and at 1.1 s,
                           // just past the 1.0 s the row expects as its delay.
                           t.seconds(0.6f);
                           EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                           EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                       }},
                      {"the mirror scene", one(4), 4.65f, nullptr, true, 4.7f,
                       [](StageScriptTest& t, const Group& g) {
                           // At 4.7 s the scene has just passed its 4.65 s, and the second mirror
                           // picture must be the one left in the cut-in. The first one is checked
                           // by the test after this.
                           EXPECT_EQ(t.cutInFrame(), "main_cut_in_mirror_2.png");
                           // Taking the front of the list needs a map with at least one mirror.
                           MirrorSprite* mirror = t.world->getMirrorObjects().front();
                           EXPECT_GT(mirror->getReflection()->getOpacity(), 0);
                           EnemySprite* shaker = g[0];
                           EXPECT_EQ(shaker->getOpacity(), 255);
                           // The shaker can be seen by now but must stay harmless until it has
                           // fallen. The same flag is read again after the fall.
                           EXPECT_FALSE(shaker->getShouldHarmPlayer());
                           // Place and height are read while the shaker still hangs, because the
                           // drop is measured from there and comes to half its height.
                           const float y = shaker->getPositionY();
                           const float height = shaker->getBoundingBox().size.height;
                           // If the shake begins at about 4.65 s, the fall begins at 6.15 s. This
                           // look at 6.1 s comes just before it, so the sound must not have been
                           // heard yet.
                           t.seconds(1.4f);
                           EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 0);
                           // The fall starts 1.5 s into the shake and takes 0.25 s.
                           t.seconds(0.35f);
                           EXPECT_NEAR(shaker->getPositionY(), y - height * 0.5f, 0.01f);
                           EXPECT_TRUE(shaker->getShouldHarmPlayer());
                           EXPECT_EQ(t.effectsPlayed("SE_Blood1.mp3"), 1);
                       }},
                      {"a crawler", one(10), 0.3f, nullptr, false, 0.3f, nullptr},
                  });
}

// The scene is released by hand here, because a row of runScares has its own check only at the end
// and this test must look in the middle.
TEST_F(StageScriptTest, StageTwelvesMirrorSceneHoldsTheCutInBackForASecond) {
    ASSERT_NE(play(12), nullptr);
    // The picture is cleared by hand, so that any opacity seen later can come only from the scene
    // itself.
    cutIn->getPicture()->setOpacity(0);
    game->playerShouldScareEnemy({hidden(4)});
    // The two looks, at 0.9 s and 1.1 s, stand on either side of the one second that the cut-in is
    // held back.
    seconds(0.9f);
    EXPECT_EQ(cutIn->getPicture()->getOpacity(), 0);
    seconds(0.2f);
    EXPECT_EQ(cutInFrame(), "main_cut_in_mirror_1.png");
    EXPECT_GT(cutIn->getPicture()->getOpacity(), 0);
}

TEST_F(StageScriptTest, StageThirteenHandsHoldHarderAndCreaturesScream) {
    ASSERT_NE(play(13), nullptr);
    // Without this the loop below would pass on a map with no hands in it.
    ASSERT_FALSE(world->getHandsObjects().empty());
    for (HandsSprite* hands : world->getHandsObjects())
        EXPECT_FLOAT_EQ(hands->getSlowEffect(), 0.35f);

    runScares(13, {
                      {"a creature", one(3), 1.55f, "main_cut_in_3.png", true, 1.6f, nullptr},
                      {"another kind", one(10), 0.0f, nullptr, false, 0.2f, nullptr},
                  });
}

TEST_F(StageScriptTest, StageFifteenRollsCreaturesOffTheWayTheyLieAndPopsInRows) {
    ASSERT_NE(play(15), nullptr);
    seconds(0.2f);
    // Unlike the enemies fetched with hidden, this one is already out in the ward, and it may be
    // missing, so the pointer is checked before use.
    EnemySprite* big = appeared(6);
    ASSERT_NE(big, nullptr);
    // The seek distance is held squared: 256 stands for 16 units.
    EXPECT_FLOAT_EQ(big->getEntity()->getComp()->getWaypointSeekDistSq(), 256.0f);
    EXPECT_FLOAT_EQ(big->getEntity()->getComp()->getSlowRadius(), 8.0f);
    EXPECT_FLOAT_EQ(big->getEntity()->getDelayWhenChangePath(), 0.5f);
    expectShown(hidden(3), Shown::Revealed, "plain sensor");
    // The third argument picks the enemy by its rotation. The opening must reveal a creature
    // whichever way it lies, while the kind of sensor still counts.
    expectShown(hidden(3, Trigger::Normal, -90.0f), Shown::Revealed, "lying on its left");
    expectShown(hidden(3, Trigger::Key), Shown::Hidden, "key sensor");

    // The maker of a group writes the starting places and the check of the same row reads them.
    // Each lambda holds its own pointer to the one vector, and each maker fills it anew, so no
    // places are left over from an earlier row.
    auto starts = std::make_shared<std::vector<eng::Vec2>>();
    runScares(15,
              {
                  {"each rolls off by the way it lies",
                   [starts](StageScriptTest& t) {
                       const float playerY = t.game->getPlayer()->getPositionY();
                       EnemySprite* below = t.hidden(3, Trigger::Normal, -90.0f);
                       // Its twin lies below the player, so it rolls up to him.
                       below->setPositionY(playerY - 40.0f);
                       // The order matters: 90, 0 and -90 degrees here match the three entries of
                       // moved in the check, index by index.
                       const Group group{t.hidden(3, Trigger::Normal, 90.0f),
                                         t.hidden(3, Trigger::Normal, 0.0f), below};
                       starts->clear();
                       for (EnemySprite* e : group) starts->push_back(e->getPosition());
                       return group;
                   },
                   0.0f, nullptr, false, 1.3f,
                   [starts](StageScriptTest&, const Group& g) {
                       // The one at 90 degrees rolls 64 to the right, the one at 0 stays where it
                       // is, and the one at -90, placed 40 below the player, rolls 26 up. All
                       // three must end upright at rotation 0.
                       const eng::Vec2 moved[] = {{64, 0}, {0, 0}, {0, 26}};
                       for (std::size_t i = 0; i < g.size(); ++i) {
                           SCOPED_TRACE(i);
                           EXPECT_FLOAT_EQ(g[i]->getRotation(), 0.0f);
                           EXPECT_TRUE(StageScriptTest::closeTo(g[i]->getPosition(),
                                                                (*starts)[i] + moved[i]));
                           EXPECT_FALSE(g[i]->getShouldFollowPlayer());
                       }
                   }},
                  {"one above the player rolls down to him",
                   [starts](StageScriptTest& t) {
                       // This is the same creature lying at -90, but left where the map put it,
                       // above the player. The distance stays 26 and only the sign turns, so the
                       // side the player is on decides the direction.
                       EnemySprite* above = t.hidden(3, Trigger::Normal, -90.0f);
                       *starts = {above->getPosition()};
                       return Group{above};
                   },
                   0.0f, nullptr, false, 0.9f,
                   [starts](StageScriptTest&, const Group& g) {
                       EXPECT_TRUE(StageScriptTest::closeTo(g[0]->getPosition(),
                                                            (*starts)[0] + eng::Vec2(0, -26)));
                   }},
                  {"pop-ins in their rows", [](StageScriptTest& t) { return t.hiddenOfType(15); },
                   0.0f, nullptr, false, 1.3f,
                   [](StageScriptTest& t, const Group& g) {
                       // The check goes on to use the indexes 0 to 2, so it must stop here if the
                       // map gives another number.
                       ASSERT_EQ(g.size(), 3u);
                       // First pop ups after 0.1 s plus 3, 1 and 2 s.
                       EXPECT_EQ(g[1]->getStatus(), EnemySprite::StatusActive);
                       EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusHidden);
                       EXPECT_EQ(g[2]->getStatus(), EnemySprite::StatusHidden);
                       // The pop-ups are due at 1.1, 2.1 and 3.1 s, and the looks fall 0.2 s after
                       // each, at 1.3, 2.3 and 3.3 s. The first enemy of the list comes out last,
                       // so the order cannot be that of the list.
                       t.seconds(1.0f);
                       EXPECT_EQ(g[2]->getStatus(), EnemySprite::StatusActive);
                       EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusHidden);
                       t.seconds(1.0f);
                       EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusActive);
                   }},
              });
}

}  // namespace
