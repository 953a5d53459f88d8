// How fast a release through a trap door comes out, stage by stage: all at once on stages 16
// and 30, together after the mob cut-in on stage 25 (its scare shows them), at the base pace
// elsewhere. Played on the trap-door ward, whose two mobs wait behind the left trap door.

#include <gtest/gtest.h>

#include "game/actors/PlayerSprite.h"
#include "tests/game/stages/LateStageScripts.h"

namespace {

using namespace late_stage_test;

struct PacingCase {
    int stage;
    float first;  // seconds after the trap door's release
    float second;
};

class ReleasePacing : public StageScriptTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(ReleasePacing, MobsBehindATrapDoorComeOutAtTheStagesPace) {
    const PacingCase c = GetParam();
    ASSERT_NE(play(c.stage, "fixture_trap_doors.tmx"), nullptr);
    const Group mobs = hiddenOfType(0);
    ASSERT_EQ(mobs.size(), 2u);
    PlayerSprite* player = game->getPlayer();
    player->setPosition(mobs.front()->getSensor()->getCenter());
    world->checkEnemyWithSensor_AfterHitFakeDoor(door(*this, TerrainSprite::TypeTrapDoor));
    float out[2] = {-1.0f, -1.0f};
    for (int frame = 1; frame <= 240 && out[1] < 0.0f; ++frame) {
        harness.advanceFrames(1);
        for (int i = 0; i < 2; ++i)
            if (out[i] < 0.0f && mobs[i]->getOpacity() > 0)
                out[i] = static_cast<float>(frame) / 60.0f;
    }
    EXPECT_NEAR(out[0], c.first, 0.04f);
    EXPECT_NEAR(out[1], c.second, 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Stages, ReleasePacing,
                         ::testing::Values(PacingCase{16, 0.0f, 0.0f}, PacingCase{30, 0.0f, 0.0f},
                                           // The mob scare shows them itself, together,
                                           // once its cut-in is over.
                                           PacingCase{25, 0.95f, 0.95f},
                                           PacingCase{20, 0.5f, 1.1f}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(info.param.stage);
                         });

}  // namespace
