#include <gtest/gtest.h>

#include "../DrainPoolAfterEachTest.h"
#include "WorldTestSupport.h"

using eng::Vec2;

namespace {

// fixture_walk_grid.tmx: 4 x 20 tiles of 64 pixels, 32 points at content scale 2.
class WorldMapSpaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = GameWorldNode::createWithMapFile(1, "fixture_walk_grid.tmx");
        ASSERT_NE(world_, nullptr);
    }

    world_test::ContentEnvironment env_;
    GameWorldNode* world_ = nullptr;
};

TEST_F(WorldMapSpaceTest, TileCentresAndTilesUnderPointsFollowTheMapsTopDownRows) {
    EXPECT_EQ(world_->positionForCoordinate({0, 0}), Vec2(16, 624));
    EXPECT_EQ(world_->positionForCoordinate({3, 19}), Vec2(112, 16));
    EXPECT_EQ(world_->tileCoordinateForPosition({16, 624}), Vec2(0, 0));

    struct Case {
        Vec2 point;
        Vec2 tile;
    };
    // Cut toward zero: less than one tile outside the top or left edge still gives 0.
    const Case cases[] = {
        {{5, 641}, {0, 0}},   {{5, 672}, {0, -1}},       {{5, -40}, {0, 21}},
        {{-5, 300}, {0, 10}}, {{-40, 300}, {-1, 10}},    {{31.99f, 608.01f}, {0, 0}},
        {{32, 608}, {1, 1}},  {{127.9f, 0.1f}, {3, 19}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world_->tileCoordinateForPosition(c.point), c.tile)
            << "point " << c.point.x << ", " << c.point.y;
        EXPECT_EQ(GameWorldNode::tileCoordinateForPosition(c.point, {32, 32}, {4, 20}), c.tile);
    }
}

TEST(WorldDepthRule, LowerObjectsGetHigherDepthsCutTowardZero) {
    struct Case {
        float y;
        int depth;
    };
    const Case cases[] = {
        {100, 550}, {630, 20}, {100.5f, 549}, {0, 650}, {650, -0}, {650.5f, 0}, {700, -50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameWorldNode::zOrderForPosition({7, c.y}, 640), c.depth) << "y " << c.y;
}

TEST_F(WorldMapSpaceTest, DepthUsesTheWorldsContentHeight) {
    ASSERT_EQ(world_->getContentSize().height, 640);
    EXPECT_EQ(world_->getZOrderForPosition({0, 100}), 550);
    EXPECT_EQ(world_->getZOrderForPosition({0, 630}), 20);
}

TEST_F(WorldMapSpaceTest, WalkGridOpensOnlyCellsWhoseMoveIsExactlyTrue) {
    const GameWorldNode::Grid& grid = world_->getWalkGrid();
    ASSERT_EQ(grid.size(), 20u);
    for (const auto& row : grid) ASSERT_EQ(row.size(), 4u);
    // Row 0: floor, floor, "True", wall. Row 1: no properties, floor, empty cell, floor.
    EXPECT_EQ(grid[0], (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(grid[1], (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(grid[2], (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(grid[19], (std::vector<int>{1, 0, 0, 1}));
    // The path finder starts from the same grid.
    EXPECT_EQ(world_->getPathFinder()->getMap(), grid);
}

TEST_F(WorldMapSpaceTest, TileHitsReadNegativeTilesAsZeroAndTilesPastTheGridAsBlocked) {
    struct Case {
        Vec2 point;
        bool blocked;
    };
    const Case cases[] = {
        {{16, 624}, false},   // (0, 0) floor
        {{80, 624}, true},    // (2, 0) "True"
        {{16, 592}, true},    // (0, 1) tile without properties
        {{5, 641}, false},    // row 0 from just above the map
        {{5, 672}, false},    // row -1 reads as row 0
        {{-40, 624}, false},  // column -1 reads as column 0
        {{-40, 592}, true},   // column -1 of row 1
        {{5, -40}, true},     // row 21: past the grid
        {{130, 300}, true},   // column 4: past the grid
        {{40, 16}, false},    // (1, 19)
    };
    for (const Case& c : cases)
        EXPECT_EQ(world_->hitTilesAtPos(c.point), c.blocked)
            << "point " << c.point.x << ", " << c.point.y;
}

}  // namespace
