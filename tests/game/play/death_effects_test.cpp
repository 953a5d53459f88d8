// The two death effects: their frame runs, where the play scene puts them, and that they stay.

#include <gtest/gtest.h>

#include <string>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameLayer.h"
#include "game/play/effects/EffectDieSprite.h"
#include "game/play/effects/EffectHitSprite.h"
#include "game/world/GameWorldNode.h"

namespace {

using play_test::PlayFixture;

// Each test puts an effect on a real play scene, moves the harness clock by hand and reads back
// what the sprite shows. The first two tests create the effect themselves to check its timing; the
// last lets the game layer create both, so that their tags, places and scale come from the play
// code.
class DeathEffectsTest : public PlayFixture {
  protected:
    // Gives an empty string for a null sprite or one with no frame yet, so a comparison fails with
    // a readable message instead of a crash.
    static std::string frameName(const eng::Sprite* sprite) {
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
};

struct FrameAt {
    float seconds;  // since the effect was created
    const char* frame;
    int opacity;
};

TEST_F(DeathEffectsTest, TheBurstWaitsThenRunsItsEightFramesOnceAndKeepsTheLast) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    EffectDieSprite* die = EffectDieSprite::create();
    ASSERT_NE(die, nullptr);
    scene->addChild(die, 500);
    const FrameAt samples[] = {
        {0.02f, "main_effect_die_1.png", 255}, {0.20f, "main_effect_die_2.png", 255},
        {0.50f, "main_effect_die_5.png", 255}, {0.80f, "main_effect_die_8.png", 255},
        {3.00f, "main_effect_die_8.png", 255},
    };
    float now = 0.0f;
    for (const FrameAt& s : samples) {
        SCOPED_TRACE(s.seconds);
        // Sample times count from creation, so the clock moves only by the difference: from 0.02
        // to 0.20 it advances 0.18 s.
        harness.advanceSeconds(s.seconds - now);
        now = s.seconds;
        EXPECT_EQ(frameName(die), s.frame);
        EXPECT_EQ(die->getOpacity(), s.opacity);
        // Still having the scene as parent at 3 s shows that the effect does not remove itself
        // when its run ends.
        EXPECT_EQ(die->getParent(), scene);
    }
}

TEST_F(DeathEffectsTest, TheBlowFlashesTwoFramesThenFadesAwayAndStays) {
    GameScene* scene = startScene(1);
    ASSERT_NE(scene, nullptr);
    EffectHitSprite* hit = EffectHitSprite::create();
    ASSERT_NE(hit, nullptr);
    scene->addChild(hit, 500);
    EXPECT_EQ(frameName(hit), "main_effect_hit_1.png");
    harness.advanceSeconds(0.07f);
    EXPECT_EQ(frameName(hit), "main_effect_hit_2.png");
    EXPECT_EQ(hit->getOpacity(), 255);
    // The clock now stands at 0.67 s, inside the fade, so the opacity must lie strictly between
    // the two ends. The next step reaches 1.67 s, when the fade is over.
    harness.advanceSeconds(0.6f);
    EXPECT_GT(hit->getOpacity(), 0);
    EXPECT_LT(hit->getOpacity(), 255);
    harness.advanceSeconds(1.0f);
    EXPECT_EQ(hit->getOpacity(), 0);
    EXPECT_EQ(frameName(hit), "main_effect_hit_2.png");
    EXPECT_EQ(hit->getParent(), scene);
}

TEST_F(DeathEffectsTest, TheBurstFillsTheMiddleAndTheBlowLandsOnThePlayerOnScreen) {
    GameScene* scene = playStage(1);
    ASSERT_NE(scene, nullptr);
    GameLayer* game = scene->getGameLayer();
    GameWorldNode* world = game->getGameWorld();
    // Taken before the death, while the world still has the transform the effect is placed by. The
    // player's position is in world-node coordinates; one step up gives the point the hit effect
    // must match.
    const eng::Vec2 onScreen =
        world->getNodeToParentTransform().apply(game->getPlayer()->getPosition());

    game->playerDidDieByAttack();
    auto* die = scene->getChildByTag<EffectDieSprite>(GameScene::kDieEffectTag);
    auto* hit = scene->getChildByTag<EffectHitSprite>(GameScene::kHitEffectTag);
    ASSERT_NE(die, nullptr);
    ASSERT_NE(hit, nullptr);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The tag doubles as the z-order, so changing the constant also changes what the effect is
    // drawn above.
    EXPECT_EQ(die->getLocalZOrder(), GameScene::kDieEffectTag);
    EXPECT_EQ(die->getPosition(), eng::Vec2(win.width * 0.5f, win.height * 0.5f));
    EXPECT_EQ(hit->getLocalZOrder(), GameScene::kHitEffectTag);
    EXPECT_EQ(hit->getPosition(), onScreen);
    EXPECT_FLOAT_EQ(hit->getScale(), 2.5f);
}

}  // namespace
