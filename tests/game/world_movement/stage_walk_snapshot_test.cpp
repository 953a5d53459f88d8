// Stage 1 played from its start: the player walks (joystick steps, frame by frame) up the
// hall past the waiting room's ghosts, into the side ward, whose door opens, picks up the key
// beside the patient lying there, walks back to the padlocked exit and out.
// Two pictures are written beside the test binary for a person to look at: at the key and
// at the open exit.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/director/Director.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/platform/sdl/OffscreenTarget.h"
#include "engine/platform/sdl/SdlRenderBackend.h"
#include "engine/resources/Image.h"
#include "game/actors/ItemComponent.h"
#include "game/actors/RoomDoorSprite.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Vec2;

namespace {

class StageWalk : public world_play_test::WorldPlayStage {
  protected:
    static constexpr float kMapHeight = 26 * 32.0f;
    Vec2 feet() const {
        const eng::Rect leg = player->getCollisionLegRect();
        return {leg.getMidX(), leg.getMidY()};
    }
    // Joystick steps of at most 2 units along one axis, then the other, until the feet are
    // at `target`; false when that takes longer than `maxFrames`.
    bool walkTo(Vec2 target, int maxFrames = 600) {
        for (int axis = 0; axis < 2; ++axis) {
            for (int frame = 0;; ++frame) {
                const float gap = axis == 0 ? target.x - feet().x : target.y - feet().y;
                if (std::fabs(gap) < 0.5f)
                    break;
                if (frame > maxFrames)
                    return false;
                const float v = std::copysign(std::min(2.0f, std::fabs(gap)), gap);
                step(axis == 0 ? Vec2{v, 0} : Vec2{0, v});
            }
        }
        step({0, 0});
        return true;
    }
    static Vec2 tileCentre(int column, int row) {
        return {32.0f * column + 16, kMapHeight - 32 * row - 16};
    }

    // Draws the scene with the software renderer, the camera on the player, and writes it.
    void snapshot(const char* name) {
        eng::sdl::OffscreenTarget target(640, 960);
        ASSERT_TRUE(target.isValid());
        eng::sdl::SdlRenderBackend backend(target.getRenderer(), target.getSurface());
        backend.setPlacement(eng::sdl::makeRenderView(640, 960, eng::sdl::ViewPolicy{}));
        eng::Director& director = eng::Director::getInstance();
        eng::RenderBackend* previous = director.getRenderBackend();
        const eng::Size screen = director.getWinSize();
        world->setPosition(Vec2{screen.width / 2, screen.height / 2} - player->getPosition());
        director.setRenderBackend(&backend);
        director.drawScene();
        std::optional<eng::Image> image = backend.readPixels();
        director.setRenderBackend(previous);
        ASSERT_TRUE(image.has_value());
        const std::filesystem::path dir(MW_SNAPSHOT_DIR);
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(eng::writePng(*image, (dir / name).string()));
    }
};

TEST_F(StageWalk, Stage1FromTheStartThroughTheSideRoomToTheKeyAndOutOfTheExit) {
    ASSERT_NE(load("stage_01.tmx"), nullptr);
    ASSERT_EQ(world->getKeyRequire(), 1);
    GoalSprite* exit = world->getGoalObjects().at(0);
    RoomDoorSprite* roomDoor = world->getRoomDoorObjects().at(0);
    ASSERT_EQ(exit->getStatus(), GoalSprite::StatusLocked);
    ASSERT_EQ(roomDoor->getStatus(), RoomDoorSprite::StatusClosed);
    world->startWorld(nullptr);

    ASSERT_TRUE(walkTo(tileCentre(5, 9))) << "up between the chairs and the hall";
    ASSERT_TRUE(walkTo(tileCentre(6, 8))) << "to the side ward's door";
    ASSERT_TRUE(walkTo(tileCentre(6, 3))) << "into the ward to the key";
    EXPECT_EQ(roomDoor->getStatus(), RoomDoorSprite::StatusOpen);
    EXPECT_EQ(player->getItemKey()->getCurrentQuantity(), 1);
    EXPECT_EQ(played("SE_GetKey.mp3"), 1);
    advance(0.3f);
    snapshot("stage_01_key.png");

    ASSERT_TRUE(walkTo(tileCentre(6, 8))) << "back out of the ward";
    ASSERT_TRUE(walkTo({64, tileCentre(1, 8).y})) << "across to the exit's column";
    ASSERT_TRUE(stepUntilBusy({0, 2}, 400)) << "up to the exit";
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusOpenLockDoor);
    EXPECT_EQ(played("SE_Locker.mp3"), 1);
    advance(1.2f);
    EXPECT_EQ(played("SE_OpenSlow.mp3"), 1);
    advance(0.8f);
    EXPECT_EQ(exit->getStatus(), GoalSprite::StatusOpen);
    EXPECT_GE(delegate->timeOf("openFinishDoor"), 0) << "the stage is cleared";
    snapshot("stage_01_exit.png");
}

}  // namespace
