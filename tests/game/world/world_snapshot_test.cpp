// Renders each map as the player first sees it (dark, a circle of light around the start)
// through the SDL software renderer, writes the picture beside the test binary for a person
// to look at, and checks the light and the darkness where they must be.

#include <gtest/gtest.h>

#include <filesystem>

#include "WorldTestSupport.h"
#include "engine/director/Director.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Image.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"

using eng::Vec2;

namespace {

struct Pixel {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

Pixel pixelAt(const eng::Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Brightest pixel in a square of the output, so one dark floor crack cannot decide.
int brightestAround(const eng::Image& image, int cx, int cy, int half) {
    int best = 0;
    for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x)
            best = std::max(best, pixelAt(image, x, y).brightness());
    return best;
}

class WorldSnapshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WorldSnapshotTest, StartShowsTheMapInACircleOfLightAndDarknessAround) {
    world_test::ContentEnvironment env;
    eng::sdl::OffscreenTarget target(640, 960);
    ASSERT_TRUE(target.isValid());
    eng::sdl::SdlRenderBackend backend(target.getRenderer(), target.getSurface());
    backend.setPlacement(eng::sdl::makeRenderView(640, 960, eng::sdl::ViewPolicy{}));
    eng::Director& director = eng::Director::getInstance();
    director.setRenderBackend(&backend);

    GameWorldNode* world = GameWorldNode::createWithMapFile(1, GetParam());
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->getPlayerSprite(), nullptr);
    // The game layer's camera: the player in the middle of the screen.
    const eng::Size screen = director.getWinSize();
    const Vec2 player = world->getPlayerSprite()->getPosition();
    world->setPosition(Vec2{screen.width / 2, screen.height / 2} - player);
    world_test::runWorldInScene(env.harness(), world);

    std::optional<eng::Image> image = backend.readPixels();
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 640);
    const std::filesystem::path dir = std::filesystem::path(MW_SNAPSHOT_DIR);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / (std::filesystem::path(GetParam()).stem().string() + ".png"));
    EXPECT_TRUE(eng::writePng(*image, file)) << file;

    // Two output pixels per point. The player stands lit in the middle; well inside the
    // light (80 points out) the map shows; beyond it (200 points out) all is dark.
    const int cx = 320, cy = 480;
    // A player who starts inside a dark room is hidden by the room's shade like the room.
    bool inDarkRoom = false;
    for (eng::Node* shade : world->getRoomShades())
        for (eng::Node* cell : shade->getChildren())
            inDarkRoom = inDarkRoom || cell->getBoundingBox().containsPoint(player);
    if (inDarkRoom)
        EXPECT_LT(brightestAround(*image, cx, cy, 16), 30) << "player in a dark room";
    else
        EXPECT_GT(brightestAround(*image, cx, cy, 16), 150) << "player";
    const float light = MaskSprite::getDefaultRange();
    const int inside = static_cast<int>(light / 2) * 2;
    int litSides = 0;
    for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}})
        litSides += brightestAround(*image, cx + static_cast<int>(d.x) * inside,
                                    cy + static_cast<int>(d.y) * inside, 12) > 60;
    EXPECT_GE(litSides, 1) << "the light shows some of the map around the player";
    const int outside = static_cast<int>(light * 1.25f) * 2;
    for (Vec2 d : {Vec2{0, 1}, Vec2{0, -1}})
        EXPECT_LT(brightestAround(*image, cx + static_cast<int>(d.x) * outside,
                                  cy + static_cast<int>(d.y) * outside, 12),
                  30)
            << "dark at " << d.x << ", " << d.y;
    for (auto [x, y] : {std::pair{4, 4}, {635, 4}, {4, 955}, {635, 955}})
        EXPECT_LT(pixelAt(*image, x, y).brightness(), 30) << "corner " << x << ", " << y;
    director.setRenderBackend(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Maps, WorldSnapshotTest,
                         ::testing::Values("stage_01.tmx", "stage_02.tmx", "fixture_floor.tmx",
                                           "fixture_props.tmx", "fixture_rooms.tmx",
                                           "fixture_thunder.tmx", "fixture_objects.tmx",
                                           "fixture_world_props.tmx"),
                         [](const auto& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

}  // namespace
