// The ends of an attempt: the best-score insertion, the one-second delay, the leader board and
// the switch to the result screen.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/TransitionScene.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/play/GameLayer.h"
#include "game/play/InputLayer.h"
#include "game/screens/BestScores.h"
#include "game/screens/ClearLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/screens/StageManager.h"
#include "game/screens/TitleLayer.h"
#include "game/services/PrivateUserDefault.h"

namespace {

using play_test::PlayFixture;
using Table = std::array<long long, 3>;

// The tests preset the best-score table, end an attempt through the scene or the game layer, then
// step the clock past each delay and look at the host calls, the stored table and the running
// scene. Host calls are cleared after the stage has started, so the expected lists hold only what
// the ending reports. Several checks sit just before and just after a deadline, which pins the
// delay from both sides.
class GameEndTest : public PlayFixture {
  protected:
    // Ranks count from 1 and array slots from 0, so rank 1 is table[0].
    static void store(GameMode mode, const Table& table) {
        for (int rank = 1; rank <= 3; ++rank) BestScores::set(mode, rank, table[rank - 1]);
    }
    // Reads the ranks back in the same order, so the result can be compared with a Table as a
    // whole.
    static Table stored(GameMode mode) {
        return {BestScores::get(mode, 1), BestScores::get(mode, 2), BestScores::get(mode, 3)};
    }
    // The result layer once the fade has brought it on screen, or null.
    ClearLayer* resultOnScreen() {
        eng::Scene* running = eng::Director::getInstance().getRunningScene();
        return running ? running->getChildByTag<ClearLayer>(1) : nullptr;
    }
};

// One insertion: the table before, the score, the table after and the returned rank. Rank 0 means
// that the score did not get in.
struct InsertCase {
    const char* name;
    Table before;
    long long score;
    Table after;
    int rank;
};

// With {5, 3, 3} and a score of 4, rank 1 stays because 5 is not smaller; 3 is, so 4 takes rank 2,
// the old second moves to third and the old third drops out. A tie is not strictly smaller: 5 into
// {5, 3, 1} lands at rank 2, below the earlier 5. A score of 0 enters only over a negative value.
TEST_F(GameEndTest, AScoreGoesInAboveTheFirstStrictlySmallerBestAndPushesTheRestDown) {
    const InsertCase cases[] = {
        {"between", {5, 3, 3}, 4, {5, 4, 3}, 2},
        {"new best", {5, 3, 3}, 6, {6, 5, 3}, 1},
        {"equal to the last", {5, 3, 3}, 3, {5, 3, 3}, 0},
        {"equal to the best", {5, 3, 1}, 5, {5, 5, 3}, 2},
        {"below all", {5, 3, 3}, 2, {5, 3, 3}, 0},
        {"a death on an empty table", {0, 0, 0}, 0, {0, 0, 0}, 0},
        {"a death over a negative value", {2, 1, -1}, 0, {2, 1, 0}, 3},
        {"third place", {9, 8, 1}, 4, {9, 8, 4}, 3},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes all three ranks first, so nothing carries over from the case before.
        store(GameModeNormal, c.before);
        EXPECT_EQ(BestScores::insert(GameModeNormal, c.score), c.rank);
        EXPECT_EQ(stored(GameModeNormal), c.after);
    }
}

TEST_F(GameEndTest, EachModeWritesItsOwnTableAndOtherModesNone) {
    store(GameModeNormal, {5, 3, 3});
    store(GameModePremium, {1, 1, 1});
    BestScores::insert(GameModePremium, 7);
    EXPECT_EQ(stored(GameModePremium), (Table{7, 1, 1}));
    EXPECT_EQ(stored(GameModeNormal), (Table{5, 3, 3}));

    // A mode value without a table of its own: inserting returns rank 0, setting is dropped and
    // reading gives 0, and the normal table stays as it was.
    const auto other = static_cast<GameMode>(2);
    EXPECT_EQ(BestScores::insert(other, 100), 0);
    GameScene::setBestPoint(other, 1, 100);
    EXPECT_EQ(GameScene::getBestPoint(other, 1), 0);
    EXPECT_EQ(stored(GameModeNormal), (Table{5, 3, 3}));
}

TEST_F(GameEndTest, AClearedStageScoresItsNumberAndOpensTheResultAfterOneSecond) {
    store(GameModeNormal, {5, 1, 1});
    GameScene* scene = playStage(2);
    ASSERT_NE(scene, nullptr);
    fakeHost.clearCalls();

    // The game-over flag and the disabled pause menu take effect within this call; score, report
    // and scene switch come with the delay.
    scene->gameEnd(true);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    scene->gameEnd(false);  // a late death is ignored
    harness.advanceSeconds(0.9f);
    EXPECT_EQ(eng::Director::getInstance().getRunningScene(), scene);
    EXPECT_TRUE(fakeHost.callsNamed("rankingReportScore").empty());

    // 0.9 s plus 0.15 s makes 1.05 s, just past the one-second delay, while the previous check at
    // 0.9 s still found the play scene and no report.
    harness.advanceSeconds(0.15f);
    EXPECT_EQ(scene->getScore(), 2);
    EXPECT_EQ(fakeHost.callsNamed("rankingReportScore"),
              (std::vector<host::FakeHost::Call>{{"rankingReportScore", {"2", "1"}}}));
    // Stage 2 scores 2: it passes over 5, takes rank 2 from the first 1 and pushes that 1 to rank
    // 3.
    EXPECT_EQ(stored(GameModeNormal), (Table{5, 2, 1}));

    // Leaves time for the fade, since the result layer is looked up in the running scene.
    harness.advanceSeconds(0.5f);
    ClearLayer* result = resultOnScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->getClear());
    EXPECT_EQ(result->getScorePoint(), 2);
    EXPECT_EQ(result->getStage(), 2);
}

TEST_F(GameEndTest, ADeathShowsTheEffectsAndEndsWithNoScore) {
    store(GameModeNormal, {5, 3, 3});
    GameScene* scene = playStage(2);
    ASSERT_NE(scene, nullptr);
    fakeHost.clearCalls();

    // Enters through the game layer rather than gameEnd, so the effects and the sound are covered
    // too. The effects are there as soon as the call returns; the game-over flag is checked two
    // frames later.
    scene->getGameLayer()->playerDidDieByAttack();
    EXPECT_NE(scene->getChildByTag(GameScene::kDieEffectTag), nullptr);
    ASSERT_NE(scene->getChildByTag(GameScene::kHitEffectTag), nullptr);
    EXPECT_FLOAT_EQ(scene->getChildByTag(GameScene::kHitEffectTag)->getScale(), 2.5f);
    harness.advanceFrames(2);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_EQ(effectsPlayed("SE_GameOver.mp3"), 1);

    harness.advanceSeconds(1.6f);
    EXPECT_EQ(fakeHost.callsNamed("rankingReportScore"),
              (std::vector<host::FakeHost::Call>{{"rankingReportScore", {"0", "1"}}}));
    // The death is still reported to the leader board with a score of 0, but 0 is not above any
    // stored best, so the table is unchanged.
    EXPECT_EQ(stored(GameModeNormal), (Table{5, 3, 3}));
    ClearLayer* result = resultOnScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getClear());
    EXPECT_EQ(result->getScorePoint(), 0);
}

TEST_F(GameEndTest, TheFinishDoorOpensTheNextStageAtOnceAndEndsClearedLater) {
    GameScene* scene = playStage(2);
    ASSERT_NE(scene, nullptr);
    // Stage 2 is made the highest one open, so that finishing it has something to unlock and the
    // value must go from 2 to 3.
    PrivateUserDefault::setUnlockedStage(2);
    GameLayer* game = scene->getGameLayer();

    game->playerDidOpenFinishDoor();
    // Checked before the clock moves: the unlock does not wait for the attempt to end, so leaving
    // during the clear animation does not lose it.
    EXPECT_EQ(StageManager::getUnlockedStage(), 3);
    ASSERT_NE(game->getChildByTag(GameLayer::kStageClearTag), nullptr);
    harness.advanceSeconds(1.3f);
    EXPECT_FALSE(scene->getIsGameOver());
    // The two steps bracket the end of the attempt: not over at 1.3 s, over at 1.5 s. The delay
    // before the result screen starts only then.
    harness.advanceSeconds(0.2f);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_EQ(effectsPlayed("SE_Clear.mp3"), 1);
    harness.advanceSeconds(1.5f);
    ClearLayer* result = resultOnScreen();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->getClear());
    EXPECT_EQ(result->getScorePoint(), 2);
}

TEST_F(GameEndTest, PauseHaltsEverythingOnceAndResumeRestoresTheControls) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    fakeHost.clearCalls();

    // The second call must be ignored; a second overlay would remain after a single resume.
    scene->pauseGame(false);
    scene->pauseGame(false);
    int overlays = 0;
    // Counts by type over all children, because a lookup by tag would return one overlay even if
    // two were there.
    for (eng::Node* child : scene->getChildren())
        overlays += dynamic_cast<PauseLayer*>(child) ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(eng::Director::getInstance().isPaused());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_EQ(fakeHost.callsNamed("onSceneEnter").front().args, (std::vector<std::string>{"4"}));

    // The handlers take the menu item that was pressed; a null sender works here, so the test can
    // call them directly.
    scene->restartTouched(nullptr);
    EXPECT_FALSE(eng::Director::getInstance().isPaused());
    EXPECT_TRUE(scene->getPauseMenu()->isEnabled());
    EXPECT_TRUE(scene->getInputLayer()->isTouchEnabled());
}

// Leaving through the pause menu both ends the attempt and wakes the director, which has to run
// again for the switch to the title.
TEST_F(GameEndTest, BackToTheTitleFromThePauseRunsTheTitle) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    scene->pauseGame(false);
    scene->titleTouched(nullptr);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_FALSE(eng::Director::getInstance().isPaused());
    harness.advanceSeconds(1.0f);
    // The title layer is itself the running scene, unlike the result layer, which is a child of
    // its scene.
    EXPECT_NE(dynamic_cast<TitleLayer*>(eng::Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(GameEndTest, GoingToTheBackgroundPausesAStageInPlayButNotOneWaitingForTheTap) {
    // The application object is driven directly: the test calls its background and foreground
    // handlers in pairs, as the platform would, and the second stage starts only after the first
    // pair is complete.
    AppDelegate app;
    GameScene* waiting = startScene(1);
    ASSERT_NE(waiting, nullptr);
    app.applicationDidEnterBackground();
    EXPECT_EQ(waiting->getChildByTag(GameScene::kPauseLayerTag), nullptr);
    app.applicationWillEnterForeground();

    GameScene* playing = playStage(2);
    ASSERT_NE(playing, nullptr);
    app.applicationDidEnterBackground();
    EXPECT_NE(playing->getChildByTag(GameScene::kPauseLayerTag), nullptr);
    EXPECT_FALSE(playing->getPauseMenu()->isEnabled());
    app.applicationWillEnterForeground();
}

}  // namespace

namespace {
// Inserting 9 into {5, 3, 2} changes all three ranks, so three separate writes would show up in
// the write count.
TEST_F(GameEndTest, ANewBestScoreRewritesTheWholeTableInOneWrite) {
    // A kill between two writes would leave a table with a score lost or doubled.
    const std::string path = ::testing::TempDir() + "mw_best_scores_store.txt";
    // Removes what an earlier run may have left, so the store starts without old values.
    std::remove(path.c_str());
    // This replaces the store for the whole process, which is why the test puts an in-memory one
    // back at the end.
    eng::KeyValueStore::setInstance(eng::KeyValueStore::openFile(path));
    store(GameModeNormal, {5, 3, 2});
    // Taken after the table is preset, so that those writes are not counted.
    const std::size_t before = eng::KeyValueStore::getInstance().getWriteCount();
    EXPECT_EQ(BestScores::insert(GameModeNormal, 9), 1);
    EXPECT_EQ(eng::KeyValueStore::getInstance().getWriteCount(), before + 1);
    // Opens the file a second time to prove that the table reached the disk and not just the live
    // store. Rank 3 must hold 3, the former second place.
    EXPECT_EQ(eng::KeyValueStore::openFile(path)->getIntegerForKey(
                  PrivateUserDefault::getKeyName("BestScore_Point_%d", 3)),
              3);
    EXPECT_EQ(stored(GameModeNormal), (Table{9, 5, 3}));
    // Switches away from the file before deleting it. The checks above are EXPECTs, which do not
    // leave the test, so this cleanup runs even when one of them fails.
    eng::KeyValueStore::setInstance(eng::KeyValueStore::inMemory());
    std::remove(path.c_str());
}
}  // namespace
