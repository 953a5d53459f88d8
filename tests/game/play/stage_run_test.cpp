// Stage 1 headless from the tap-to-start overlay to walking, drawn by the software renderer.
// Set MW_SCREENSHOT_DIR to keep the pictures; otherwise they go to a scratch folder that is
// removed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/platform/VirtualInput.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/play/JoyStickLayer.h"
#include "game/screens/ClearLayer.h"
#include "game/world/GameWorldNode.h"

namespace {

using play_test::PlayFixture;

// Plays one attempt through and saves a picture at each stage. The pictures are judged only by not
// being black, while positions and velocities are checked on the objects.
class StageRunTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        if (const char* dir = std::getenv("MW_SCREENSHOT_DIR")) {
            dir_ = dir;
            std::filesystem::create_directories(dir_);
        } else {
            // mkdtemp writes the folder's real name over the X's, so it needs a mutable buffer and
            // not a literal.
            std::string pattern =
                (std::filesystem::temp_directory_path() / "mw_stage_run_XXXXXX").string();
            dir_ = ::mkdtemp(pattern.data());
            scratch_ = true;
        }
    }
    void TearDown() override {
        // Only the folder made by SetUp is removed; one named in the environment is kept. The
        // error code keeps a failed removal from throwing out of TearDown.
        if (scratch_) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        PlayFixture::TearDown();
    }
    // Mean brightness of the picture (0 to 255), after writing it.
    double shoot(const std::string& name) {
        EXPECT_TRUE(harness.saveScreenshot((dir_ / name).string())) << name;
        auto image = harness.renderScreenshot();
        // A missing picture gives -1, which fails the callers' check for more than 0 and also
        // avoids dividing by zero pixels.
        if (!image || image->width == 0)
            return -1.0;
        double sum = 0.0;
        // Four bytes a pixel with alpha left out: a pixel of 30, 60, 90 adds 60. The sum is then
        // divided by the number of pixels.
        for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4)
            sum += (image->rgba[i] + image->rgba[i + 1] + image->rgba[i + 2]) / 3.0;
        return sum / (static_cast<double>(image->rgba.size()) / 4.0);
    }

    std::filesystem::path dir_;
    bool scratch_ = false;
};

TEST_F(StageRunTest, FromTheOverlayToWalking) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    const double overlay = shoot("stage01_1_tap_to_start.png");
    EXPECT_GT(overlay, 0.0);

    tapToStart();
    ASSERT_TRUE(scene->getGameLayer()->getIsPlaying());
    const double playing = shoot("stage01_2_playing.png");
    EXPECT_GT(playing, 0.0);

    PlayerSprite* player = scene->getGameLayer()->getPlayer();
    const eng::Vec2 start = player->getPosition();
    eng::VirtualInput::shared().stick = {0.0f, 1.0f};
    // A full push moves about 2 points a frame, so a second covers far more than the 10 points
    // asked for below.
    harness.advanceSeconds(1.0f);
    const double walking = shoot("stage01_3_walking.png");
    EXPECT_GT(walking, 0.0);
    // Read before the stick is released, while the player is still being driven.
    EXPECT_GT(player->getEntity()->getVelocity().y, 0.0f);
    EXPECT_GT(player->getPosition().y, start.y + 10.0f) << "the player did not walk up";
    // The stick is shared and keeps its value, so it is centred before the death begins.
    eng::VirtualInput::shared().stick = {};
    harness.advanceFrames(2);

    scene->getGameLayer()->playerDidDieByAttack();
    // The first wait lands inside the death sequence for its picture; the second, 1.9 s after the
    // death, is past the change to the result scene.
    harness.advanceSeconds(0.4f);
    EXPECT_GT(shoot("stage01_4_death.png"), 0.0);
    harness.advanceSeconds(1.5f);
    ASSERT_NE(eng::Director::getInstance().getRunningScene()->getChildByTag<ClearLayer>(1),
              nullptr);
    EXPECT_GT(shoot("stage01_5_result.png"), 0.0);
}

}  // namespace
