// Every stage map the build made, loaded through the world as a stage starts: nothing in it
// may be passed over with a warning, the exit must be winnable with the one key a player can
// hold, and the start and the exit keep clear of the screen's edges, where the heads-up
// plates (top) and the stick and the LIGHT button (bottom) cover the map once the camera
// stops at its edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/base/Log.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/ItemSprite.h"
#include "game/actors/PlayerSprite.h"

namespace {

// Rows the heads-up plates and the controls cover, counted from each edge.
constexpr int kTopMargin = 2;
constexpr int kBottomMargin = 5;
// The stages whose maps this build must have.
constexpr int kDesignedStages = 15;

std::string mapName(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
    return name;
}

std::vector<int> builtStages() {
    std::vector<int> stages;
    for (int stage = 1; stage <= 30; ++stage)
        if (std::filesystem::exists(std::filesystem::path(MW_CONTENT_ROOT) / "data" /
                                    mapName(stage)))
            stages.push_back(stage);
    return stages;
}

class StageMapTest : public ::testing::TestWithParam<int> {};

TEST(StageMaps, TheDesignedStagesAreAllBuilt) {
    const std::vector<int> stages = builtStages();
    for (int stage = 1; stage <= kDesignedStages; ++stage)
        EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end())
            << mapName(stage) << " missing";
}

TEST_P(StageMapTest, LoadsWithoutWarningsAndIsWinnableWithinTheScreenMargins) {
    const int stage = GetParam();
    world_test::ContentEnvironment env;
    std::vector<std::string> warnings;
    const eng::LogSink old = eng::setLogSink(
        [&warnings](eng::LogLevel level, std::string_view tag, std::string_view message) {
            if (level >= eng::LogLevel::Warning)
                warnings.push_back(std::string(tag) + ": " + std::string(message));
        });
    GameWorldNode* world = GameWorldNode::createWithMapFile(stage, mapName(stage));
    eng::setLogSink(old);
    ASSERT_NE(world, nullptr);
    world->retain();
    for (const std::string& w : warnings) ADD_FAILURE() << w;

    int keys = 0;
    for (const ItemSprite* item : world->getItemObjects()) keys += item->isKey() ? 1 : 0;
    EXPECT_LE(world->getKeyRequire(), 1) << "the player holds one key at most";
    EXPECT_EQ(world->getKeyRequire(), keys) << "every key the exit needs can be picked up";

    const int rows = static_cast<int>(world->getWalkGrid().size());
    auto rowOf = [world](eng::Vec2 p) {
        return static_cast<int>(world->tileCoordinateForPosition(p).y);
    };
    const int startRow = rowOf(world->getPlayerFootPosition());
    EXPECT_GE(startRow, kTopMargin) << "the start is under the heads-up plates";
    EXPECT_LT(startRow, rows - kBottomMargin) << "the start is under the stick";
    int exits = 0;
    for (const GoalSprite* goal : world->getGoalObjects()) {
        if (goal->getType() != TerrainSprite::TypeGoal)
            continue;
        ++exits;
        const int row = rowOf({goal->getBoundingBox().getMidX(), goal->getBoundingBox().getMinY()});
        EXPECT_GE(row, kTopMargin) << "the exit is under the heads-up plates";
        EXPECT_LT(row, rows - kBottomMargin) << "the exit is under the stick";
    }
    EXPECT_GE(exits, 1);
    // Nothing walkable lies in the bottom rows: no route can pass under the controls.
    const GameWorldNode::Grid& grid = world->getWalkGrid();
    for (int row = rows - kBottomMargin; row < rows; ++row)
        for (std::size_t column = 0; column < grid[row].size(); ++column)
            EXPECT_NE(grid[row][column], 0) << "walkable cell (" << column << ", " << row << ")";
    world->release();
}

INSTANTIATE_TEST_SUITE_P(Built, StageMapTest, ::testing::ValuesIn(builtStages()),
                         [](const auto& info) { return mapName(info.param).substr(0, 8); });

}  // namespace
