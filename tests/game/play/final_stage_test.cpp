// Clearing the last stage: the play scene hands over to the all-clear ending, which hands over
// to the result screen once. The stage is a small fixture map served as "stage_30.tmx" from a
// folder searched before the real maps.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "game/app/AppResources.h"
#include "game/play/GameLayer.h"
#include "game/screens/BestScores.h"
#include "game/screens/ClearGameLayer.h"
#include "game/screens/ClearLayer.h"
#include "game/services/VisibleRect.h"

namespace {

namespace fs = std::filesystem;
using play_test::PlayFixture;

class FinalStageTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Inside the resource root (content may not reach outside it), one folder per test
        // process: ctest runs the tests side by side.
        const fs::path root(MW_CONTENT_ROOT);
        overlay_ = "final_stage_" + std::to_string(::getpid());
        fs::create_directories(root / overlay_);
        fs::copy_file(root / "data" / "fixture_scare_walk.tmx", root / overlay_ / "stage_30.tmx",
                      fs::copy_options::overwrite_existing);
        std::vector<std::string> paths{overlay_};
        paths.insert(paths.end(), app_resources::kSearchPaths.begin(),
                     app_resources::kSearchPaths.end());
        eng::FileUtils::getInstance().setSearchPaths(paths);
    }
    void TearDown() override {
        PlayFixture::TearDown();
        std::error_code ignored;
        fs::remove_all(fs::path(MW_CONTENT_ROOT) / overlay_, ignored);
    }

    template <class Layer>
    Layer* onScreen() {
        eng::Scene* running = eng::Director::getInstance().getRunningScene();
        return running ? running->getChildByTag<Layer>(1) : nullptr;
    }
    int resultScreensEntered() const {
        int count = 0;
        for (const auto& call : fakeHost.callsNamed("onSceneEnter"))
            count += call.args.at(0) == "2";
        return count;
    }

  private:
    std::string overlay_;
};

TEST_F(FinalStageTest, ClearingTheLastStageShowsTheEndingAndThenTheResultOnce) {
    GameScene* scene = playStage(30);
    ASSERT_NE(scene, nullptr);
    fakeHost.clearCalls();
    scene->getGameLayer()->playerDidOpenFinishDoor();
    // 1.4 s to the end of the attempt, 1 s to the scores, 0.3 s of fade.
    harness.advanceSeconds(3.0f);
    ClearGameLayer* ending = onScreen<ClearGameLayer>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->getGameMode(), GameModeNormal);
    EXPECT_EQ(ending->getScorePoint(), 30);
    EXPECT_TRUE(ending->getClear());
    EXPECT_EQ(ending->getStage(), 30);
    EXPECT_EQ(BestScores::get(GameModeNormal, 1), 30);
    EXPECT_EQ(resultScreensEntered(), 0);

    for (int tap = 0; tap < 3; ++tap) harness.tap(VisibleRect::center());
    EXPECT_EQ(ending->getStep(), ClearGameLayer::StepQuiet);
    // Taps all the way through change nothing.
    for (int second = 0; second < 12; ++second) {
        harness.tap(VisibleRect::center());
        harness.advanceSeconds(1.0f);
    }
    ClearLayer* result = onScreen<ClearLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->getClear());
    EXPECT_EQ(result->getStage(), 30);
    EXPECT_EQ(result->getScorePoint(), 30);
    harness.advanceSeconds(3.0f);
    EXPECT_EQ(resultScreensEntered(), 1);
}

TEST_F(FinalStageTest, DyingOnTheLastStageGoesStraightToTheResult) {
    GameScene* scene = playStage(30);
    ASSERT_NE(scene, nullptr);
    scene->gameEnd(false);
    harness.advanceSeconds(1.5f);
    EXPECT_EQ(onScreen<ClearGameLayer>(), nullptr);
    ClearLayer* result = onScreen<ClearLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getClear());
}

}  // namespace
