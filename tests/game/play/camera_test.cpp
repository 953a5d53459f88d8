// The camera: bounds of the world node from the world's extent, and the follow that keeps the
// player centred within them.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/world/GameWorldNode.h"

namespace {

using play_test::PlayFixture;

class CameraTest : public PlayFixture {};

struct BoundsCase {
    const char* name;
    eng::Rect world;
    // Limits for the position of the world node, not of the player. The node moves against the
    // player, which is why they are negative for a large world.
    float minX, maxX, minY, maxY;
};

// On an axis where the world is larger, the maximum is minus the origin and the minimum is the
// window size minus the far edge: with origin 32 and width 640 that is -32 and 320 - 672 = -352. A
// smaller world gets one value for both, half the spare room: (320 - 200) / 2 = 60.
TEST_F(CameraTest, BoundsKeepTheWindowInsideTheWorldOrCentreASmallerWorld) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    // The window is 320 x 480.
    const BoundsCase cases[] = {
        {"larger both ways", {0, 0, 640, 960}, -320, 0, -480, 0},
        {"offset origin", {32, 64, 640, 960}, -352, -32, -544, -64},
        {"narrower", {0, 0, 200, 960}, 60, 60, -480, 0},
        {"lower", {0, 0, 640, 300}, -320, 0, 90, 90},
        {"exactly the window", {0, 0, 320, 480}, 0, 0, 0, 0},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        game->setupWorld(c.world);
        EXPECT_FLOAT_EQ(game->getCameraMinX(), c.minX);
        EXPECT_FLOAT_EQ(game->getCameraMaxX(), c.maxX);
        EXPECT_FLOAT_EQ(game->getCameraMinY(), c.minY);
        EXPECT_FLOAT_EQ(game->getCameraMaxY(), c.maxY);
    }
}

TEST_F(CameraTest, TheWorldIsClampedAtTheMapEdgesAndCentresThePlayerInBetween) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    GameWorldNode* world = game->getGameWorld();
    game->setupWorld({0, 0, 640, 960});

    // The wanted position is the screen centre minus the given point, then clamped. Here x is 160
    // + 100 = 260, cut to 0; for {300, 500} below it is 160 - 300 = -140 and 240 - 500 = -260,
    // both within the limits.
    game->updateWorldPosToPosition({-100, -100});
    EXPECT_EQ(world->getPosition(), eng::Vec2(0, 0));
    game->updateWorldPosToPosition({5000, 5000});
    EXPECT_EQ(world->getPosition(), eng::Vec2(-320, -480));
    game->updateWorldPosToPosition({300, 500});
    EXPECT_EQ(world->getPosition(), eng::Vec2(-140, -260));

    // With equal limits on both axes the world stays put wherever the player is.
    game->setupWorld({0, 0, 200, 300});
    game->updateWorldPosToPosition({5000, -5000});
    EXPECT_EQ(world->getPosition(), eng::Vec2(60, 90));
}

TEST_F(CameraTest, FollowsThePlayerEveryFrameOncePlayStarts) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    GameWorldNode* world = game->getGameWorld();
    PlayerSprite* player = game->getPlayer();
    const eng::Size size = world->getContentSize();
    ASSERT_GT(size.width, 0.0f);

    for (eng::Vec2 spot : {eng::Vec2{0, 0}, eng::Vec2{size.width, size.height},
                           eng::Vec2{size.width * 0.5f, size.height * 0.5f}}) {
        // Placing the player does not move the world by itself; the next frame does. The middle of
        // the map has to be the last spot, because the checks after the loop use the position it
        // leaves.
        player->setPosition(spot);
        harness.advanceFrames(1);
        const eng::Vec2 at = world->getPosition();
        EXPECT_GE(at.x, game->getCameraMinX());
        EXPECT_LE(at.x, game->getCameraMaxX());
        EXPECT_GE(at.y, game->getCameraMinY());
        EXPECT_LE(at.y, game->getCameraMaxY());
    }
    // In the middle of the map the player stands in the middle of the screen, on each axis
    // along which the map is larger than the window.
    const eng::Vec2 onScreen = world->convertToWorldSpace(player->getPosition());
    if (size.width > 320.0f) {
        EXPECT_NEAR(onScreen.x, 160.0f, 1e-3f);
    }
    if (size.height > 480.0f) {
        EXPECT_NEAR(onScreen.y, 240.0f, 1e-3f);
    }
}

}  // namespace
