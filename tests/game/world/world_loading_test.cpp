/*
 * Loads small fixture maps through GameWorldNode and checks the world that results: its child
 * nodes and their depths, the room shades, the thunder settings and the player's start. Room and
 * thunder layers are taken out of the tile map and turned into nodes of the world, so the tests
 * look for them there and expect the map to have lost them. Expected positions are in points with
 * y running upward, while the map files count pixels from the top. The helper tests at the end
 * call static functions and need no content environment.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/resources/TmxLoader.h"

using eng::Vec2;

namespace {

// The environment is made anew for each test before its body runs, so the body can load maps at
// once.
class WorldLoadingTest : public ::testing::Test {
  protected:
    world_test::ContentEnvironment env_;
};

TEST_F(WorldLoadingTest, MissingMapOrMissingFloorLayerYieldsNoWorld) {
    EXPECT_EQ(GameWorldNode::createWithMapFile(1, "no_such_map.tmx"), nullptr);
    EXPECT_EQ(GameWorldNode::createWithMapFile(1, "fixture_no_floor.tmx"), nullptr);
    EXPECT_EQ(GameWorldNode::create(99), nullptr);  // stage_99.tmx does not exist
}

TEST_F(WorldLoadingTest, StageNumberNamesTheMapFile) {
    // The number is padded to two digits: 4 becomes "04", while 30 stays as it is.
    EXPECT_EQ(GameWorldNode::mapFileForStage(4), "stage_04.tmx");
    EXPECT_EQ(GameWorldNode::mapFileForStage(30), "stage_30.tmx");
    GameWorldNode* world = GameWorldNode::create(1);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getStage(), 1);
    EXPECT_FALSE(world->getFreezeEnemy());
}

TEST_F(WorldLoadingTest, ChildrenSitAtTheirDepthsWithTagsEqualToDepth) {
    GameWorldNode* world = GameWorldNode::createWithMapFile(3, "fixture_rooms.tmx");
    ASSERT_NE(world, nullptr);
    eng::TMXTiledMap* map = world->getTileMap();
    EXPECT_EQ(world->getContentSize(), map->getContentSize());
    EXPECT_EQ(map->getContentSize(), eng::Size(224, 192));  // 7 x 6 tiles of 32 points
    // With position and anchor both at zero, a point in the map is the same point in the world,
    // and no conversion is needed between them.
    EXPECT_EQ(map->getPosition(), Vec2::ZERO);
    EXPECT_EQ(map->getAnchorPoint(), Vec2::ZERO);

    struct Expected {
        eng::Node* child;
        int depth;
    };
    // Both shades share depth 11 and therefore tag 11, so a lookup by tag cannot tell them apart;
    // getRoomShades() can.
    const Expected expected[] = {
        {map, 0},
        {world->getDecorLayer(), 2},
        {world->getActorLayer(), 4},
        {world->getThunderLayer(), 10},
        {world->getRoomShades().at(0), 11},
        {world->getRoomShades().at(1), 11},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.child, nullptr);
        EXPECT_EQ(e.child->getParent(), world);
        EXPECT_EQ(e.child->getLocalZOrder(), e.depth);
        EXPECT_EQ(e.child->getTag(), e.depth);
    }
    EXPECT_EQ(world->getChildByTag(0), map);
    EXPECT_EQ(world->getChildByTag(4), world->getActorLayer());
}

TEST_F(WorldLoadingTest, EachRoomLayerGetsItsOwnShadeAndLeavesTheMap) {
    GameWorldNode* world = GameWorldNode::createWithMapFile(3, "fixture_rooms.tmx");
    ASSERT_NE(world, nullptr);
    // Fatal, because the shades are indexed below.
    ASSERT_EQ(world->getRoomShades().size(), 2u);
    EXPECT_EQ(world->getTileMap()->getLayer("room"), nullptr);
    // The first room has six dark cells and a closed door; the second an open door and five.
    EXPECT_EQ(world->getRoomShades()[0]->getChildrenCount(), 6u);
    // The doors add no child to either shade; six and five are the dark cells alone.
    EXPECT_EQ(world->getRoomShades()[1]->getChildrenCount(), 5u);
    for (eng::Node* shade : world->getRoomShades()) {
        EXPECT_TRUE(shade->isVisible());
        EXPECT_EQ(shade->getOpacity(), 255);
        // Cascading lets a fade of the shade node carry its dark cells along, so they need no
        // fades of their own.
        EXPECT_TRUE(shade->isCascadeOpacityEnabled());
    }
    // Dark cells lie on their tiles: tile (1, 2) of a 6-row map has its lower-left at (32, 96).
    bool found = false;
    // Column 1 begins at 1 x 32 = 32. Row 2 from the top has 6 - 1 - 2 = 3 rows beneath it, so its
    // lower edge is at 3 x 32 = 96. The anchor is checked as well, since the position is the
    // cell's corner only when the anchor is zero.
    for (eng::Node* dark : world->getRoomShades()[0]->getChildren())
        found =
            found || (dark->getPosition() == Vec2(32, 96) && dark->getAnchorPoint() == Vec2::ZERO);
    EXPECT_TRUE(found);
}

TEST_F(WorldLoadingTest, ThunderLayerCarriesOneFlashPerCellAndTheLayersSettings) {
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, "fixture_thunder.tmx");
    ASSERT_NE(world, nullptr);
    // The file is read a second time by the plain loader because the world no longer has this
    // layer in its tile map, as the last check here shows.
    eng::TmxLoadResult model = eng::loadTmxFile("fixture_thunder.tmx");
    ASSERT_TRUE(model.ok);
    const eng::TmxLayer* thunder = model.map.getLayer("thunder");
    ASSERT_NE(thunder, nullptr);
    std::size_t cells = 0;
    // A gid of 0 marks an empty cell, and the comparison adds 1 for each filled one.
    for (const eng::TmxCell& cell : thunder->cells) cells += cell.gid != 0;
    // If the fixture had no filled cell, the count of flashes below would match as 0 = 0 and prove
    // nothing.
    ASSERT_GT(cells, 0u);

    eng::Node* layer = world->getThunderLayer();
    std::size_t flashes = 0, windows = 0;
    for (eng::Node* child : layer->getChildren()) {
        // Flashes and window overlays share one layer and are told apart by tag alone, 1 and 10.
        flashes += child->getTag() == 1;
        windows += child->getTag() == 10;
    }
    EXPECT_EQ(flashes, cells);
    EXPECT_EQ(windows, 1u) << "the map's thunder window gets its lightning overlay";
    // The layer starts fully transparent; with cascading on, its flashes stay unseen until the
    // layer's own opacity rises.
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());
    EXPECT_TRUE(world->getThunderEnabled());
    EXPECT_FLOAT_EQ(world->getThunderDuration(), 0.5f);
    EXPECT_FLOAT_EQ(world->getThunderDelay(), 3.0f);
    EXPECT_EQ(world->getTileMap()->getLayer("thunder"), nullptr);
}

TEST_F(WorldLoadingTest, MapWithoutThunderLayerHasAnEmptyThunderLayerAndNoThunder) {
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, "fixture_floor.tmx");
    ASSERT_NE(world, nullptr);
    // The layer node exists even without thunder, so code that asks for it gets an empty node and
    // not null.
    EXPECT_EQ(world->getThunderLayer()->getChildrenCount(), 0u);
    EXPECT_FALSE(world->getThunderEnabled());
    // With no layer to read from, the duration and delay are the defaults, 0.7 and 15.
    EXPECT_FLOAT_EQ(world->getThunderDuration(), 0.7f);
    EXPECT_FLOAT_EQ(world->getThunderDelay(), 15.0f);
}

TEST_F(WorldLoadingTest, PlayerStartIsTheCentreOfTheStartObject) {
    // fixture_props.tmx: start at pixels (192, 384) 64 x 64 on an 8 x 8 map of 64-pixel tiles.
    GameWorldNode* world = GameWorldNode::createWithMapFile(1, "fixture_props.tmx");
    ASSERT_NE(world, nullptr);
    // The map is 8 x 64 = 512 pixels high, so the object's lower edge is at 512 - 384 - 64 = 64
    // and its centre at (192 + 32, 64 + 32) = (224, 96). Two pixels to a point give (112, 48).
    EXPECT_EQ(world->getPlayerStartPosition(), Vec2(112, 48));
    // A map without a "player" group starts at the origin.
    GameWorldNode* bare = GameWorldNode::createWithMapFile(1, "fixture_walk_grid.tmx");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getPlayerStartPosition(), Vec2::ZERO);
}

TEST(WorldLoadingHelpers, ObjectPositionIsTheCentreOfItsRectangle) {
    eng::ValueMap object{{"x", eng::Value(10.0f)},
                         {"y", eng::Value(20.0f)},
                         {"width", eng::Value(40.0f)},
                         {"height", eng::Value(20.0f)}};
    // Half the size is added to the corner: 10 + 40 / 2 = 30 and 20 + 20 / 2 = 30. The helper
    // neither flips y nor scales, so the object must already be in world points.
    EXPECT_EQ(GameWorldNode::getPositionFromProperty(object), Vec2(30, 30));
    eng::ValueMap point{{"x", eng::Value(7.0f)},
                        {"y", eng::Value(9.0f)},
                        {"width", eng::Value(0.0f)},
                        {"height", eng::Value(0.0f)}};
    // An object without size is its own centre.
    EXPECT_EQ(GameWorldNode::getPositionFromProperty(point), Vec2(7, 9));
}

TEST(WorldLoadingHelpers, PathStopsAtTheFirstMissingNumber) {
    eng::TmxObjectGroup group;
    auto add = [&group](const std::string& name, float x, float y) {
        eng::TmxObject object;
        object.name = name;
        object.rect = {{x, y}, {0, 0}};
        group.objects.push_back(object);
    };
    // Added out of order on purpose, with a name that is no number and with "3" left out.
    add("2", 20, 0);
    add("start", 99, 99);
    add("1", 10, 0);
    add("4", 40, 0);
    // Points are looked up by name from "1" on, whatever their place in the group. "1" and "2" are
    // found, "3" is not, so "4" is never reached, and "start" takes no part.
    EXPECT_EQ(GameWorldNode::parsePathFromGroup(group), (std::vector<Vec2>{{10, 0}, {20, 0}}));
    EXPECT_TRUE(GameWorldNode::parsePathFromGroup(eng::TmxObjectGroup{}).empty());
}

TEST(WorldLoadingHelpers, SensorKindComesFromTheExactCustomText) {
    struct Case {
        const char* custom;
        int type;
    };
    // Zero stands for a text that is not on the list. "Room" with a capital, the empty text and
    // "lock_4" all end there, so a misspelt map gives an ordinary sensor and no error.
    const Case cases[] = {
        {"lock_door", 1}, {"lock_1", 2},   {"mirror_1", 3},  {"cut_in_mob", 4},
        {"key", 5},       {"have_key", 6}, {"fake_goal", 7}, {"lock_2", 8},
        {"lock_3", 9},    {"bed", 10},     {"visible", 11},  {"thunder", 12},
        {"room", 13},     {"Room", 0},     {"", 0},          {"lock_4", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameWorldNode::sensorTypeForCustom(c.custom), c.type) << c.custom;
}

}  // namespace
