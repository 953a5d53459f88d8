/*
 * Loads small fixture maps through TileMapNode and checks the cells, sizes and layers that come
 * out. Cells are addressed by column and row from the top left, while sprite boxes are in points
 * with y growing upwards, so the expected rectangles turn the rows over. Every test loads its own
 * map, so a tile removed in one is not missing in another.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "game/world/TileMapNode.h"

using eng::Vec2;

namespace {

// fixture_walk_grid.tmx: 4 x 20 cells of 64 pixels; cell (0, 2) holds tile 0 flipped
// horizontally, cell (1, 2) tile 1 flipped vertically; cell (2, 1) is empty.
class TileMapNodeTest : public ::testing::Test {
  protected:
    world_test::ContentEnvironment env_;
};

TEST_F(TileMapNodeTest, CellsAreSpritesOnTheirCellsCutFromTheTilesetPicture) {
    TileMapNode* map = TileMapNode::create("fixture_walk_grid.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTileSize(), eng::Size(32, 32));
    EXPECT_EQ(map->getMapSize(), eng::Size(4, 20));
    // 4 columns x 32 = 128 and 20 rows x 32 = 640, in points; a 64-pixel cell is 32 points wide.
    EXPECT_EQ(map->getContentSize(), eng::Size(128, 640));
    TileLayerNode* floor = map->getLayer("floor");
    ASSERT_NE(floor, nullptr);

    eng::Sprite* topLeft = floor->getTileAt(0, 0);
    ASSERT_NE(topLeft, nullptr);
    // Row 0 is the top one: (20 - 1 - 0) * 32 = 608.
    EXPECT_EQ(topLeft->getBoundingBox(), eng::Rect(0, 608, 32, 32));
    // Tile 1 of the 8-column tileset picture: the second 64-pixel square of its first row.
    EXPECT_EQ(floor->getTileAt(1, 0)->getTextureRectInPixels(), eng::Rect(64, 0, 64, 64));
    EXPECT_EQ(floor->getTileAt(3, 19)->getBoundingBox(), eng::Rect(96, 0, 32, 32));

    EXPECT_TRUE(floor->getTileAt(0, 2)->isFlippedX());
    EXPECT_FALSE(floor->getTileAt(0, 2)->isFlippedY());
    EXPECT_TRUE(floor->getTileAt(1, 2)->isFlippedY());
    // TMX keeps the flips in the high bits of the stored id, so they have to be masked off before
    // 1 is left.
    EXPECT_EQ(floor->getTileGIDAt(0, 2), 1u) << "flip bits are not part of the tile id";

    EXPECT_EQ(floor->getTileAt(2, 1), nullptr);
    EXPECT_EQ(floor->getTileGIDAt(2, 1), 0u);
    // Column 4 is one past the last of four; outside the map, reads answer as for an empty cell.
    EXPECT_EQ(floor->getTileAt(4, 0), nullptr);
    EXPECT_EQ(floor->getTileGIDAt(-1, 0), 0u);
}

TEST_F(TileMapNodeTest, RemovedTileLeavesItsCellEmpty) {
    TileMapNode* map = TileMapNode::create("fixture_walk_grid.tmx");
    ASSERT_NE(map, nullptr);
    TileLayerNode* floor = map->getLayer("floor");
    const std::size_t before = floor->getChildrenCount();
    floor->removeTileAt(1, 0);
    EXPECT_EQ(floor->getTileAt(1, 0), nullptr);
    EXPECT_EQ(floor->getTileGIDAt(1, 0), 0u);
    EXPECT_EQ(floor->getChildrenCount(), before - 1);
    // Removing an already empty cell, or one outside the map, changes nothing.
    floor->removeTileAt(1, 0);
    floor->removeTileAt(9, 9);
    EXPECT_EQ(floor->getChildrenCount(), before - 1);
}

TEST_F(TileMapNodeTest, LayersKeepMapOrderAndRepeatedNames) {
    TileMapNode* map = TileMapNode::create("fixture_rooms.tmx");
    ASSERT_NE(map, nullptr);
    const std::vector<TileLayerNode*> rooms = map->getLayers("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(map->getLayer("room"), rooms[0]);
    EXPECT_LT(rooms[0]->getLocalZOrder(), rooms[1]->getLocalZOrder());
    EXPECT_LT(map->getLayer("floor")->getLocalZOrder(), rooms[0]->getLocalZOrder());
    EXPECT_EQ(map->getLayer("terrain"), nullptr);
    EXPECT_EQ(TileMapNode::create("no_such_map.tmx"), nullptr);
}

}  // namespace
