/*
 * Loads one fixture map full of props and checks where the world puts them: which layer holds
 * each, at what anchor and depth, and which cells of the walk grid they block. It goes on to the
 * player, the mask above the actors, and the sensors made from map objects. The stage number is
 * passed separately from the map, so the same map can be loaded under several stages to show rules
 * that depend on the stage alone. A prop's position is the upper left corner of its cell, and its
 * anchor then shifts the picture from there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTestSupport.h"
#include "game/actors/CollisableSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"

using eng::Rect;
using eng::Vec2;

namespace {

// fixture_world_props.tmx: 8 x 8 tiles of 32 points (256 high), walls around the edge.
// Terrain: operating tables 2 and 3 at (1, 2) and (3, 2), windows at (5, 2) and (6, 2) (the
// second flipped), a bed at (1, 4), operating table 1 at (4, 4), a locker frame at (6, 4), a
// switch hint at (6, 5), a stretcher at (1, 6), a chair at (4, 6), a ghost face at (5, 6) and
// a wall picture at (6, 6).
class WorldPlacementTest : public ::testing::Test {
  protected:
    // The check in here does not end the calling test, so null can be returned and each caller has
    // to test for it before going on.
    GameWorldNode* load(int stage) {
        GameWorldNode* world = GameWorldNode::createWithMapFile(stage, "fixture_world_props.tmx");
        EXPECT_NE(world, nullptr);
        return world;
    }

    // Returns the first child of that type in child order, or null. The cast passes over children
    // that are no terrain, such as the player in the actor layer.
    static TerrainSprite* propOfType(const eng::Node* layer, TerrainSprite::Type type) {
        for (eng::Node* child : layer->getChildren()) {
            auto* prop = dynamic_cast<TerrainSprite*>(child);
            if (prop && prop->getType() == type)
                return prop;
        }
        return nullptr;
    }

    world_test::ContentEnvironment env_;
};

TEST(WorldPropAnchor, PictureHeightPicksTheAnchor) {
    struct Case {
        float height;
        Vec2 anchor;
    };
    // The values sit on both sides of the two limits: 16 still belongs to the low group and 17
    // does not, 32 still belongs to the middle group and 33 does not.
    const Case cases[] = {
        {8, {0, -0.5f}}, {16, {0, -0.5f}}, {17, {0, 0}}, {32, {0, 0}}, {33, {0, 0.5f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameWorldNode::anchorForPropHeight(c.height), c.anchor) << c.height;
}

TEST(WorldFurnitureDepth, FarCornerRuleAppliesOnTheListedStagesOnly) {
    // Name and stage decide together. Stage 10 lists the bed and operating table 1, stage 27 the
    // stretcher, and the same names on another stage follow the ordinary rule.
    EXPECT_TRUE(GameWorldNode::usesFarCornerDepth("main_bed", 10));
    EXPECT_TRUE(GameWorldNode::usesFarCornerDepth("main_operating_1", 10));
    EXPECT_FALSE(GameWorldNode::usesFarCornerDepth("main_stretcher", 10));
    EXPECT_FALSE(GameWorldNode::usesFarCornerDepth("main_bed", 11));
    EXPECT_FALSE(GameWorldNode::usesFarCornerDepth("main_operating_1", 11));
    EXPECT_TRUE(GameWorldNode::usesFarCornerDepth("main_stretcher", 27));
    EXPECT_FALSE(GameWorldNode::usesFarCornerDepth("main_chair", 10));
}

TEST_F(WorldPlacementTest, CollisablePropsStandInTheActorLayerAndBlockTheirCells) {
    GameWorldNode* world = load(11);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getTileMap()->getLayer("terrain"), nullptr);

    // Bed, operating tables 1 to 3, stretcher and chair, and the frame's one locker (the
    // frame itself is no prop); lockers take their depth from their top (below).
    ASSERT_EQ(world->getCollisionObject().size(), 7u);
    ASSERT_EQ(world->getLockerObjects().size(), 1u);
    for (CollisableSprite* prop : world->getCollisionObject()) {
        EXPECT_EQ(prop->getParent(), world->getActorLayer());
        // Collision props carry tag 3, which tells them from the player with tag 1 in the same
        // layer.
        EXPECT_EQ(prop->getTag(), 3);
        if (prop->getType() == TerrainSprite::TypeLocker)
            continue;
        // The ordinary depth comes from the lower left corner of the picture, so a prop standing
        // lower on the screen is drawn in front of one behind it.
        EXPECT_EQ(prop->getLocalZOrder(),
                  world->getZOrderForPosition(prop->getBoundingBox().origin))
            << "type " << prop->getType();
    }

    // The grid is indexed by row first and then column, with 1 for a blocked cell. The border is
    // the wall round the map.
    GameWorldNode::Grid expected(8, std::vector<int>(8, 0));
    for (int i = 0; i < 8; ++i)
        expected[0][i] = expected[7][i] = expected[i][0] = expected[i][7] = 1;
    // Pairs are column, row. Bed, stretcher and operating table 1 each block two cells side by
    // side, tables 2 and 3 one each. The chair at (4, 6) and the locker at (6, 4) are collision
    // props as well, yet their cells stay open.
    const std::pair<int, int> blocked[] = {{1, 2}, {3, 2}, {1, 4}, {2, 4},
                                           {4, 4}, {5, 4}, {1, 6}, {2, 6}};
    for (auto [column, row] : blocked)
        expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 1;
    EXPECT_EQ(world->getWalkGrid(), expected);
    // The path finder must hold the grid with the props in it; a copy made before they were placed
    // would lead chasers through the furniture.
    EXPECT_EQ(world->getPathFinder()->getMap(), expected);
}

TEST_F(WorldPlacementTest, PropsStandOnTheUpperLeftCornerOfTheirCell) {
    GameWorldNode* world = load(1);
    ASSERT_NE(world, nullptr);
    // Bed: 64 x 44 points, taller than 32, so anchored half a picture below the corner.
    TerrainSprite* bed = propOfType(world->getActorLayer(), TerrainSprite::TypeBed);
    ASSERT_NE(bed, nullptr);
    // Column 1 starts at 32, and the top of row 4 is at 256 - 4 x 32 = 128. Half of the 44 points
    // of height hang below that, so the picture's lower edge is at 128 - 22 = 106.
    EXPECT_EQ(bed->getPosition(), Vec2(32, 128));
    EXPECT_EQ(bed->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(bed->getBoundingBox().origin, Vec2(32, 106));

    // Ghost face: 16 high, so it hangs below the corner by half its height.
    TerrainSprite* face = propOfType(world->getDecorLayer(), TerrainSprite::TypeGhostFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getAnchorPoint(), Vec2(0, -0.5f));
    // The cell is (5, 6): 5 x 32 = 160 and 256 - 6 x 32 = 64.
    EXPECT_EQ(face->getPosition(), Vec2(160, 64));
    EXPECT_EQ(face->getParent(), world->getDecorLayer());
    EXPECT_EQ(face->getLocalZOrder(), 3);

    TerrainSprite* art = propOfType(world->getDecorLayer(), TerrainSprite::TypeArt);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(WorldPlacementTest, WindowsSitInTheirWallColumnWithALightningOverlay) {
    GameWorldNode* world = load(1);
    ASSERT_NE(world, nullptr);
    std::vector<TerrainSprite*> windows;
    for (eng::Node* child : world->getDecorLayer()->getChildren()) {
        auto* prop = dynamic_cast<TerrainSprite*>(child);
        if (prop && prop->getType() == TerrainSprite::TypeSideWindow)
            windows.push_back(prop);
    }
    ASSERT_EQ(windows.size(), 2u);
    // Sorted from left to right so that index 0 is the plain window in column 5 and index 1 the
    // flipped one in column 6, whatever order the layer holds them in.
    std::sort(windows.begin(), windows.end(),
              [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
    // An x anchor of -1 moves the picture right by its own width, from 160 to 176. The flipped
    // window keeps 0 and starts at the left edge of its cell.
    EXPECT_EQ(windows[0]->getAnchorPoint(), Vec2(-1, 2.0f / 3.0f));
    EXPECT_FALSE(windows[0]->isFlippedX());
    EXPECT_EQ(windows[1]->getAnchorPoint(), Vec2(0, 2.0f / 3.0f));
    EXPECT_TRUE(windows[1]->isFlippedX());
    // 16 wide: the plain one fills the right half of its cell, the flipped one the left half.
    EXPECT_EQ(windows[0]->getBoundingBox().getMinX(), 5 * 32 + 16);
    EXPECT_EQ(windows[1]->getBoundingBox().getMinX(), 6 * 32);

    std::vector<eng::Sprite*> overlays;
    for (eng::Node* child : world->getThunderLayer()->getChildren()) {
        // The tag picks the window overlays out of the flashes that may share this layer.
        if (child->getTag() == 10)
            overlays.push_back(dynamic_cast<eng::Sprite*>(child));
    }
    ASSERT_EQ(overlays.size(), 2u);
    for (eng::Sprite* overlay : overlays) {
        // An overlay has to agree with one window in position, anchor and flip at once; if one of
        // them differed, the lightning would show beside the glass or mirrored.
        const bool matches = std::any_of(windows.begin(), windows.end(), [overlay](auto* w) {
            return w->getPosition() == overlay->getPosition() &&
                   w->getAnchorPoint() == overlay->getAnchorPoint() &&
                   w->isFlippedX() == overlay->isFlippedX();
        });
        EXPECT_TRUE(matches);
    }
}

TEST_F(WorldPlacementTest, StageTenDrawsBedAndOperatingTableFromTheirFarCorner) {
    // The map is the same both times, so a difference in depth can come only from the stage
    // number.
    for (int stage : {10, 11}) {
        GameWorldNode* world = load(stage);
        ASSERT_NE(world, nullptr);
        for (auto type : {TerrainSprite::TypeBed, TerrainSprite::TypeOperating1}) {
            TerrainSprite* prop = propOfType(world->getActorLayer(), type);
            ASSERT_NE(prop, nullptr);
            const Rect box = prop->getBoundingBox();
            // The far corner is the upper right one. The bed's picture spans y 106 to 150 on a map
            // 256 high, so its depth is 266 - 150 = 116 on stage 10 and 266 - 106 = 160 on stage
            // 11, which puts it further back on stage 10.
            const Vec2 base = stage == 10 ? Vec2(box.getMaxX(), box.getMaxY()) : box.origin;
            EXPECT_EQ(prop->getLocalZOrder(), world->getZOrderForPosition(base))
                << "stage " << stage << " type " << type;
        }
    }
}

TEST_F(WorldPlacementTest, CollisionPropHitsIncludeTheRectangleEdges) {
    GameWorldNode* world = load(1);
    ASSERT_NE(world, nullptr);
    auto* chair = dynamic_cast<CollisableSprite*>(
        propOfType(world->getActorLayer(), TerrainSprite::TypeChair));
    ASSERT_NE(chair, nullptr);
    const Rect r = chair->getCollisionRect();
    ASSERT_EQ(r, Rect(128, 64, 32, 20));  // 0,0,32,20 of the picture, at the cell (4, 6)
    struct Case {
        Vec2 point;
        bool hit;
    };
    // The corners (128, 64) and (160, 84) are hits themselves, while a tenth of a point beyond any
    // side is a miss.
    const Case cases[] = {
        {{128, 64}, true},     {{160, 84}, true},     {{144, 74}, true},     {{127.9f, 70}, false},
        {{160.1f, 70}, false}, {{144, 63.9f}, false}, {{144, 84.1f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world->hitColiObjAtPos(c.point), c.hit) << c.point.x << ", " << c.point.y;
}

TEST_F(WorldPlacementTest, PlayerStartsAtTheMapsStartUnderTheMask) {
    GameWorldNode* world = load(1);
    ASSERT_NE(world, nullptr);
    PlayerSprite* player = world->getPlayerSprite();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getParent(), world->getActorLayer());
    EXPECT_EQ(player->getTag(), 1);
    // This is the centre of tile (3, 3): 3 x 32 + 16 = 112 and 256 - 3 x 32 - 16 = 144.
    EXPECT_EQ(player->getPosition(), Vec2(112, 144));
    EXPECT_EQ(player->getEntity()->getVelocity(), Vec2::ZERO);
    const Rect leg = player->getCollisionLegRect();
    // The foot position is the middle of the leg rectangle and is set during loading, so chase
    // paths have a goal before the player first moves.
    EXPECT_EQ(world->getPlayerFootPosition(), Vec2(leg.getMidX(), leg.getMidY()));
    // Depth is taken from the lower left corner of the collision rectangle, not from the player's
    // position, which lies higher.
    EXPECT_EQ(player->getLocalZOrder(),
              world->getZOrderForPosition(player->getCollisionRect().origin));

    MaskSprite* mask = world->getMaskSprite();
    ASSERT_NE(mask, nullptr);
    // The mask belongs to the world and not to the actor layer. At depth 9 it covers the actors at
    // 4 and stays beneath the thunder at 10.
    EXPECT_EQ(mask->getParent(), world);
    EXPECT_EQ(mask->getLocalZOrder(), 9);
    EXPECT_EQ(mask->getTag(), 9);
    EXPECT_EQ(mask->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With its anchor in the middle, sharing the player's position keeps the mask centred on the
    // player.
    EXPECT_EQ(mask->getPosition(), player->getPosition());
}

TEST_F(WorldPlacementTest, CutInAndThunderGroupsGiveOneRetainedSensorEach) {
    GameWorldNode* world = load(1);
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->getCutInSensors().size(), 1u);
    // A reference into the list, valid because the check above has ended the test if the list is
    // empty.
    const Sensor& cutIn = *world->getCutInSensors()[0];
    EXPECT_EQ(cutIn.getType(), Sensor::SensorCutInMob);
    EXPECT_EQ(cutIn.getCenter(), Vec2(64, 208));
    // The range is kept squared so that it can be compared with a squared distance. Half of the
    // larger side, 64 / 2 = 32, is the radius.
    EXPECT_FLOAT_EQ(cutIn.getRangeSQ(), 32 * 32);
    EXPECT_EQ(cutIn.getBound(), Rect(32, 192, 64, 32));
    EXPECT_FALSE(cutIn.getActivated());

    ASSERT_EQ(world->getThunderSensors().size(), 1u);
    // A sensor from the thunder group is of the normal type; its place in this list, and not its
    // type, ties it to thunder.
    EXPECT_EQ(world->getThunderSensors()[0]->getType(), Sensor::SensorNormal);
    EXPECT_EQ(world->getThunderSensors()[0]->getCenter(), Vec2(144, 80));
}

TEST(WorldSensorObjects, RadiusIsHalfTheLargerSideAndOddCustomTextsAreNormal) {
    eng::TmxObject object;
    object.name = "sensor";
    // The centre is (10 + 20, 20 + 10) = (30, 30). The larger side is 40, so the radius is 20 and
    // its square 400.
    object.rect = {{10, 20}, {40, 20}};
    object.properties["custom"] = eng::Value("Room");
    eng::RefPtr<Sensor> sensor = GameWorldNode::createSensorFromProperty(&object);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->getCenter(), Vec2(30, 30));
    EXPECT_FLOAT_EQ(sensor->getRangeSQ(), 400);
    EXPECT_EQ(sensor->getBound(), Rect(10, 20, 40, 20));
    EXPECT_EQ(sensor->getType(), Sensor::SensorNormal);

    // Only the capital letter has changed, which shows that the text must match exactly.
    object.properties["custom"] = eng::Value("room");
    EXPECT_EQ(eng::RefPtr<Sensor>(GameWorldNode::createSensorFromProperty(&object))->getType(),
              Sensor::SensorRoom);
    // A missing object gives no sensor, so callers have to be ready for null.
    EXPECT_EQ(GameWorldNode::createSensorFromProperty(nullptr), nullptr);
}

}  // namespace
