// A whole scare walked through on a map: the player walks up a corridor into a sensor; a
// stage script's answer shows the cut-in and freezes him for its length; the hidden enemy comes
// out when it is over, and the push carries him to the map's "player_after" meanwhile.

#include <gtest/gtest.h>

#include "engine/resources/SpriteFrameCache.h"
#include "game/screens/CutInLayer.h"
#include "tests/game/DrainPoolAfterEachTest.h"
#include "tests/game/world_movement/SensorStage.h"

using eng::Vec2;

namespace {

// The answer of a stage script's "cut-in freeze" to a released group.
class CutInFreezeDelegate : public actors_test::RecordingPlayerDelegate {
  public:
    using RecordingPlayerDelegate::RecordingPlayerDelegate;
    float playerShouldScareEnemy(const std::vector<EnemySprite*>& enemies) override {
        RecordingPlayerDelegate::playerShouldScareEnemy(enemies);
        const float shown = cutIn->showEnemy(enemies.front()->getType());
        player->freeze(shown);
        return shown;
    }
    CutInLayer* cutIn = nullptr;
    PlayerSprite* player = nullptr;
};

class SensorWalk : public world_play_test::SensorStage {
  protected:
    void SetUp() override {
        SensorStage::SetUp();
        ASSERT_TRUE(
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("main_gameimage_4.plist"));
        cutIn = CutInLayer::create();
        scene->addChild(cutIn, 304, 304);
        script = std::make_unique<CutInFreezeDelegate>([this] { return now(); });
        script->cutIn = cutIn;
    }

    CutInLayer* cutIn = nullptr;
    std::unique_ptr<CutInFreezeDelegate> script;
};

TEST_F(SensorWalk, TheEnemyComesOutAfterTheCutInWhileThePlayerIsFrozenAndPushed) {
    ASSERT_NE(loadWithDelays("fixture_scare_walk.tmx", 13), nullptr);
    script->player = player;
    player->setDelegate(script.get());
    delays.begin = 0.5f;
    ASSERT_EQ(world->getHideEnemyObjects().size(), 1u);
    EnemySprite* enemy = world->getHideEnemyObjects()[0];
    const Vec2 after = enemy->getSensor()->getPlayerAfterPos();

    // Up the corridor at full stick until the sensor fires.
    int walked = 0;
    while (world->getHideEnemyObjects().size() == 1 && walked < 120) {
        step({0.0f, 2.0f});
        ++walked;
    }
    ASSERT_LT(walked, 120) << "never reached the sensor";
    EXPECT_EQ(script->scaredGroupSize, 1u);
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusFrozen);

    // The stick still pushed up: the frozen player goes only where the push takes him.
    steps({0.0f, 2.0f}, 12);
    EXPECT_EQ(cutIn->getPicture()->getOpacity(), 255);
    EXPECT_EQ(cutIn->getPicture()->getSpriteFrame()->getName(), "main_cut_in_3.png");
    EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusHidden);
    steps({0.0f, 2.0f}, 78);  // 1.5 s
    EXPECT_EQ(player->getStatus(), PlayerSprite::StatusFrozen);
    EXPECT_FALSE(hasAppeared(enemy));

    steps({0.0f, 0.0f}, 6);  // past 1.55 s: the cut-in is over
    EXPECT_TRUE(hasAppeared(enemy));
    steps({0.0f, 0.0f}, 30);  // the push lasts 1.55 + 0.5 s
    EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusActive);
    EXPECT_FALSE(world->getSpecialMoveActive());
    EXPECT_NEAR(player->getPositionX(), after.x, 1.5f);
    EXPECT_NEAR(player->getPositionY(), after.y, 1.5f);
    EXPECT_NE(player->getStatus(), PlayerSprite::StatusFrozen) << "free to walk again";
}

}  // namespace
