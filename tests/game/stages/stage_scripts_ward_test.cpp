// Stages 6 to 10: what each script shows when play starts and how it answers each kind of
// release, played on the fixture world of every kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/actors/PlayerSprite.h"
#include "tests/game/stages/StageScriptTest.h"

namespace {

using stage_test::ScareCase;
using stage_test::Shown;
using stage_test::StageScriptTest;
using stage_test::Trigger;
using Group = std::vector<EnemySprite*>;

// The returned callable looks the creature up when it is invoked, not here, so a case table can be
// built before its creature is needed. The group it returns holds exactly one entry, which is why
// the checks below may read g[0].
auto one(int type, Trigger trigger = Trigger::Normal) {
    return [type, trigger](StageScriptTest& t) { return Group{t.hidden(type, trigger)}; };
}

// Suits the cases where the script must leave a released creature alone: it stays hidden and does
// not start following. It reads g[0] unguarded, so pair it with a setup that returns at least one
// creature.
void expectNothingDone(StageScriptTest&, const Group& g) {
    EXPECT_FALSE(g[0]->getShouldFollowPlayer());
    EXPECT_EQ(g[0]->getStatus(), EnemySprite::StatusHidden);
}

TEST_F(StageScriptTest, StageSixShowsPlainSensoredCreaturesAndPopsUpMobs) {
    // ASSERT ends the test at once if the stage did not start, because the lookups that follow
    // need it in play.
    ASSERT_NE(play(6), nullptr);
    seconds(0.2f);
    expectShown(hidden(3), Shown::Revealed, "kind 3, plain sensor");
    expectShown(hidden(11), Shown::Revealed, "kind 11, plain sensor");
    // Kinds 3 and 11 are each looked up twice with different triggers, so showing them by kind
    // alone would fail here.
    expectShown(hidden(3, Trigger::None), Shown::Hidden, "kind 3 without a sensor");
    expectShown(hidden(11, Trigger::Key), Shown::Hidden, "kind 11, key sensor");
    expectShown(hidden(10), Shown::Hidden, "another kind");

    runScares(
        6, {
               {"mobs pop up", [](StageScriptTest& t) { return t.hiddenOfType(0); }, 0.0f, nullptr,
                false, 0.5f,
                [](StageScriptTest& t, const Group& g) {
                    // The count covers the whole release: all mobs go in as one group, and a sound
                    // per mob would give 2 as soon as the group held two.
                    EXPECT_EQ(t.effectsPlayed("SE_Ghost.mp3"), 1);
                    for (EnemySprite* mob : g) EXPECT_TRUE(mob->getShouldFollowPlayer());
                }},
               {"a creature", one(3, Trigger::None), 0.0f, nullptr, false, 1.0f, expectNothingDone},
           });
}

TEST_F(StageScriptTest, StageSevenCreaturesSitUpChaseAndEdgeSideways) {
    ASSERT_NE(play(7), nullptr);
    seconds(0.2f);
    expectShown(hidden(3), Shown::Revealed, "plain sensor");
    expectShown(hidden(3, Trigger::None), Shown::Revealed, "no sensor");
    expectShown(hidden(3, Trigger::Lock2), Shown::Hidden, "the locker's own");

    struct Start {
        eng::Vec2 position;
        eng::Size size;
    };
    // Setup and check are separate lambdas that capture by value. Sharing one record through the
    // pointer lets the check read what the setup measured before the release.
    auto start = std::make_shared<Start>();
    runScares(7, {
                     {"a lying creature",
                      [start](StageScriptTest& t) {
                          // The creature starts turned by -90 degrees, so the rotation of 0 in the
                          // check proves that it sat up.
                          EnemySprite* lying = t.hidden(3, Trigger::Normal, -90.0f);
                          *start = {lying->getPosition(), lying->getBoundingBox().size};
                          return Group{lying};
                      },
                      0.0f, nullptr, false, 0.55f,
                      [start](StageScriptTest& t, const Group& g) {
                          EXPECT_FLOAT_EQ(g[0]->getRotation(), 0.0f);
                          // Sitting up lowers it by half the height measured while lying: from y
                          // 100 with a height of 40 it ends at 80.
                          EXPECT_NEAR(g[0]->getPositionY(),
                                      start->position.y - start->size.height * 0.5f, 0.01f);
                          EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                          // The sideways step comes later than the sitting up, so the check itself
                          // lets more time pass before it reads x. A width of 60 moves the
                          // creature from x 100 to 120.
                          t.seconds(1.55f);
                          EXPECT_NEAR(g[0]->getPositionX(),
                                      start->position.x + start->size.width / 3.0f, 0.01f);
                      }},
                     {"another kind", one(4), 0.0f, nullptr, false, 0.6f, expectNothingDone},
                 });
}

TEST_F(StageScriptTest, StageEightSmallGhostsVanishAtTheirEndOrScream) {
    ASSERT_NE(play(8), nullptr);
    seconds(0.2f);
    expectShown(hidden(10), Shown::Revealed, "the crawler");
    expectShown(hidden(3), Shown::Hidden, "another kind");

    runScares(
        8,
        {
            {"a ghost with an end vanishes",
             [](StageScriptTest& t) {
                 EnemySprite* ghost = nullptr;
                 // An end position of ZERO marks a ghost without an end. This loop keeps the last
                 // ghost that has one, while the next case takes the first that has none.
                 for (EnemySprite* e : t.hiddenOfType(2))
                     if (e->getEndPosition() != eng::Vec2::ZERO)
                         ghost = e;
                 // EXPECT rather than ASSERT, since a fatal assertion needs a function returning
                 // void and this lambda returns a group.
                 EXPECT_NE(ghost, nullptr);
                 // As released by its sensor: about, and listed twice by a re-release.
                 Group appeared = t.world->getAppearedEnemyObjects();
                 // Two entries make the later count of 0 meaningful: erasing a single match would
                 // leave the other behind.
                 appeared.push_back(ghost);
                 appeared.push_back(ghost);
                 t.world->setAppearedEnemyObjects(appeared);
                 // The script takes the ghost out of its parent and out of the list, which could
                 // drop the last references. This extra one keeps it valid for the check, which
                 // gives it back.
                 ghost->retain();
                 return Group{ghost};
             },
             0.0f, nullptr, false, 1.0f,
             [](StageScriptTest& t, const Group& g) {
                 const Group& appeared = t.world->getAppearedEnemyObjects();
                 EXPECT_EQ(std::count(appeared.begin(), appeared.end(), g[0]), 0);
                 EXPECT_EQ(g[0]->getParent(), nullptr);
                 EXPECT_NEAR(g[0]->getScale(), 1.2f, 1e-4f);
                 EXPECT_TRUE(StageScriptTest::atEnd(g[0]));
                 // Balances the retain in the setup, and must stay after the last read of the
                 // ghost.
                 g[0]->release();
             }},
            {"a ghost without an end screams",
             [](StageScriptTest& t) {
                 for (EnemySprite* e : t.hiddenOfType(2))
                     if (e->getEndPosition() == eng::Vec2::ZERO)
                         return Group{e};
                 return Group{};
             },
             1.55f, "main_cut_in_2.png", true, 1.6f,
             [](StageScriptTest&, const Group& g) { EXPECT_NE(g[0]->getParent(), nullptr); }},
            {"the crawler", one(10), 0.0f, nullptr, false, 0.5f,
             [](StageScriptTest&, const Group& g) { EXPECT_FALSE(g[0]->getShouldFollowPlayer()); }},
        });
}

TEST_F(StageScriptTest, StageNineSendsTheFlyingCreatureAcrossWhenItIsOnThePlayersLeft) {
    ASSERT_NE(play(9), nullptr);
    seconds(0.2f);
    expectShown(hidden(6), Shown::Revealed, "the big one");
    expectShown(hidden(11), Shown::Revealed, "a hanging one");
    expectShown(hidden(3), Shown::Hidden, "another kind");

    // Makes a check for either outcome. Opacity above 0 counts as flying, and comparing that with
    // the flag tests presence and absence in one line.
    auto creatureFlies = [](bool flies) {
        return [flies](StageScriptTest& t, const Group& g) {
            EXPECT_EQ(t.cutIn->getFlyingCreature()->getOpacity() > 0, flies);
            // The empty release has no g[0] to read, so the guard lets the same check serve that
            // case too.
            if (!g.empty()) {
                // Expected whether or not the flight happens: the side the big one stands on
                // decides the flight, not the following.
                EXPECT_TRUE(g[0]->getShouldFollowPlayer());
            }
        };
    };
    runScares(9, {
                     {"an empty release", [](StageScriptTest&) { return Group{}; }, 2.552f,
                      stage_test::kFlyingCreature, false, 0.5f, creatureFlies(true)},
                     {"the big one on the player's left", one(6), 0.0f, stage_test::kFlyingCreature,
                      false, 0.5f, creatureFlies(true)},
                     {"the big one on his right",
                      [](StageScriptTest& t) {
                          EnemySprite* big = t.hidden(6);
                          // Placed relative to the player, so the case holds wherever the fixture
                          // puts him: at x 100, the big one stands at 140.
                          big->setPositionX(t.game->getPlayer()->getPositionX() + 40.0f);
                          return Group{big};
                      },
                      0.0f, nullptr, false, 0.5f, creatureFlies(false)},
                     {"another kind", one(3), 0.0f, nullptr, false, 0.5f, expectNothingDone},
                 });
}

TEST_F(StageScriptTest, StageTenSmallOnesStandStillAndTheAttackerStrikesOnTheSpot) {
    ASSERT_NE(play(10), nullptr);
    seconds(0.2f);
    expectShown(hidden(7), Shown::Still, "small one, plain sensor");
    EXPECT_NEAR(hidden(7)->getScale(), 1.2f, 1e-4f);
    expectShown(hidden(7, Trigger::Key), Shown::Hidden, "small one, key sensor");
    expectShown(hidden(8), Shown::Revealed, "the attacker walks for a second");
    // Play is now at 1.2 s, past the one-second walk, so the creature that was revealed at 0.2 s
    // must have changed state without any release.
    seconds(1.0f);
    expectShown(hidden(8), Shown::Attacking, "then strikes on the spot");

    // Not a position: x carries the small one's width and y its starting height, both taken before
    // the release.
    auto y0 = std::make_shared<eng::Vec2>();
    runScares(10, {
                      {"the attacker", one(8), 1.55f, "main_cut_in_8.png", true, 1.6f,
                       [](StageScriptTest&, const Group& g) {
                           EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                           // The lookup gives null when no action with that tag is running, so
                           // this proves the walk was started again.
                           EXPECT_NE(g[0]->getActionByTag(EnemySprite::kWalkAnimationTag), nullptr)
                               << "walking again, no longer striking";
                       }},
                      {"a small one",
                       [y0](StageScriptTest& t) {
                           EnemySprite* small = t.hidden(7);
                           *y0 = {small->getBoundingBox().size.width, small->getPositionY()};
                           return Group{small};
                       },
                       0.0f, nullptr, false, 0.8f,
                       [y0](StageScriptTest&, const Group& g) {
                           // The drop is half the width here, not half the height as in stage
                           // seven: from y 100 with a width of 40 it ends at 80.
                           EXPECT_NEAR(g[0]->getPositionY(), y0->y - y0->x * 0.5f, 0.01f);
                           EXPECT_TRUE(g[0]->getShouldFollowPlayer());
                       }},
                  });
}

}  // namespace
