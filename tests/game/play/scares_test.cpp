// The game layer's own scares: the cut-in the lead enemy's kind calls for, the zoom about
// the player or the midpoint with the enemies paused until it ends, the empty group's flash,
// the ghost plant, and the locker zoom. Stage 1 has a script of its own, so the scares are
// asked of the game layer past it.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayTestSupport.h"
#include "engine/director/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/LockerSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/play/GameContainerLayer.h"
#include "game/play/GameLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/screens/PauseLayer.h"
#include "game/services/GameViewHelper.h"
#include "game/world/GameWorldNode.h"

namespace {

using play_test::PlayFixture;

// Starts each test in stage 1, already playing, and keeps the scene, game layer, world and cut-in
// layer at hand, so the tests can call the scares directly and step time to watch them run.
class ScaresTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        scene = playStage(1);
        ASSERT_NE(scene, nullptr);
        game = scene->getGameLayer();
        world = game->getGameWorld();
        cutIn = scene->getCutInLayer();
        // A fatal failure in SetUp makes the test body be skipped, so the tests use these pointers
        // without checking them again.
        ASSERT_NE(cutIn, nullptr);
        // Comes last, so sounds made while the stage was starting are not counted as screams.
        recorder->clearEvents();
    }

    // An enemy of the kind standing `offset` from the player.
    EnemySprite* enemyNearPlayer(int type, eng::Vec2 offset) {
        // Checked with EXPECT and an early return because ASSERT cannot be used in a function that
        // returns a value. Callers may therefore get null.
        EnemySprite* enemy = EnemySprite::create(type);
        EXPECT_NE(enemy, nullptr);
        if (!enemy)
            return nullptr;
        enemy->setPosition(game->getPlayer()->getPosition() + offset);
        // The enemy goes into the world's actor layer but is handed to the game layer only through
        // the list a test passes.
        world->getActorLayer()->addChild(enemy);
        return enemy;
    }
    std::string cutInFrame() const {
        const eng::SpriteFrame* frame = cutIn->getPicture()->getSpriteFrame();
        return frame ? frame->getName() : "";
    }
    // The conversion passes through the container that is scaled, so the same world point gives a
    // different screen point if a zoom drifts.
    eng::Vec2 onScreen(eng::Vec2 worldPoint) const {
        return world->convertToWorldSpace(worldPoint);
    }
    float zoom() const { return game->getGameContainer()->getScale(); }

    GameScene* scene = nullptr;
    GameLayer* game = nullptr;
    GameWorldNode* world = nullptr;
    CutInLayer* cutIn = nullptr;
};

TEST_F(ScaresTest, ThePlaySceneHoldsTheCutInLayerAboveEverythingAtTag304) {
    // The lookup by tag and the z-order are checked apart: the tag is how the layer is found, the
    // order is what draws it above the rest.
    EXPECT_EQ(scene->getChildByTag(GameScene::kCutInLayerTag), cutIn);
    EXPECT_EQ(cutIn->getLocalZOrder(), 304);
    EXPECT_EQ(GameScene::kCutInLayerTag, 304);
    EXPECT_EQ(game->getCutInLayer(), cutIn);
}

TEST_F(ScaresTest, AnEmptyGroupResumesTheEnemiesAndFlashesTheMobSilently) {
    // Paused beforehand so that the resume seen later has to come from the scare.
    world->pauseAllEnemy();
    // The qualified name calls GameLayer's own version even where the running stage overrides it.
    // The scare tests that pass a list of enemies all call it this way.
    EXPECT_FLOAT_EQ(game->GameLayer::playerShouldScareEnemy({}), 0.22f);
    EXPECT_EQ(cutInFrame(), "main_cut_in_mob.png");
    EXPECT_EQ(effectsPlayed("SE_CutIn_Horror4.mp3") + effectsPlayed("SE_CutIn_Horror6.mp3"), 0);
    harness.advanceSeconds(0.1f);
    EXPECT_GT(cutIn->getPicture()->getOpacity(), 0);
    // The resume is delayed: the enemies are still frozen at 0.1 s and free again by 0.55 s.
    EXPECT_TRUE(world->getFreezeEnemy());
    harness.advanceSeconds(0.45f);
    EXPECT_FALSE(world->getFreezeEnemy());
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
}

TEST_F(ScaresTest, TheMobShowsItsCutInWithAScreamAndNoZoom) {
    EnemySprite* mob = enemyNearPlayer(0, {40, 0});
    EXPECT_FLOAT_EQ(game->GameLayer::playerShouldScareEnemy({mob}), 0.95f);
    EXPECT_EQ(cutInFrame(), "main_cut_in_mob.png");
    // Either scream may be chosen, so the two counts are added and exactly one play is expected.
    EXPECT_EQ(effectsPlayed("SE_CutIn_Horror4.mp3") + effectsPlayed("SE_CutIn_Horror6.mp3"), 1);
    EXPECT_FALSE(world->getFreezeEnemy());
    harness.advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(zoom(), 1.0f);
}

// One enemy kind with the cut-in it shows, if it has one, and the point its zoom is centred on:
// the player, or halfway between player and enemy.
struct ZoomCase {
    int type;
    const char* frame;  // the cut-in shown, or none
    bool aboutMidpoint;
};

TEST_F(ScaresTest, OtherKindsPauseTheEnemiesAndZoomAfterTheirCutIn) {
    const ZoomCase cases[] = {
        {3, "main_cut_in_3.png", false},
        {2, "main_cut_in_2.png", true},
        {1, nullptr, true},
        {10, nullptr, false},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.type);
        EnemySprite* enemy = enemyNearPlayer(c.type, {60, 40});
        ASSERT_NE(enemy, nullptr);
        // Puts a known picture up first. For a kind without a cut-in the frame must still be this
        // one afterwards, which shows that nothing was displayed.
        cutIn->getPicture()->setSpriteFrame("main_cut_in_mob.png");
        const eng::Vec2 player = game->getPlayer()->getPosition();
        // With the enemy at {60, 40} from the player, the midpoint lies {30, 20} from the player.
        const eng::Vec2 focus = c.aboutMidpoint ? (player + enemy->getPosition()) * 0.5f : player;
        // Taken before the scare begins, as the reference for where the focus must stay while the
        // world grows around it.
        const eng::Vec2 focusBefore = onScreen(focus);
        // Seconds the cut-in holds the zoom back. The value returned is this plus the zoom's 1.1
        // s: 2.65 with a cut-in, 1.1 without.
        const float shown = c.frame ? 1.55f : 0.0f;

        // The shared reaction itself: stage 1's own script answers other kinds its own way.
        EXPECT_FLOAT_EQ(game->GameLayer::playerShouldScareEnemy({enemy}), shown + 1.1f);
        EXPECT_EQ(cutInFrame(), c.frame ? c.frame : "main_cut_in_mob.png");
        EXPECT_TRUE(world->getFreezeEnemy());
        if (shown > 0.0f) {
            // Stops at 1.5 s, just short of the cut-in's end. The next half second reaches 2.0 s,
            // which is 0.45 s into the zoom, the same moment the other branch arrives at.
            harness.advanceSeconds(shown - 0.05f);
            EXPECT_FLOAT_EQ(zoom(), 1.0f) << "the zoom waits for the cut-in";
            harness.advanceSeconds(0.5f);
        } else {
            harness.advanceSeconds(0.45f);
        }
        EXPECT_NEAR(zoom(), 2.5f, 1e-3f);
        // Scaling alone would push the focus across the screen, so the container also has to move
        // to keep this point where it was.
        const eng::Vec2 focusZoomed = onScreen(focus);
        EXPECT_NEAR(focusZoomed.x, focusBefore.x, 0.05f);
        EXPECT_NEAR(focusZoomed.y, focusBefore.y, 0.05f);
        // Now 1.15 s after the zoom began, just past its 1.1 s length, so the scale is back to 1
        // while the enemies are still held.
        harness.advanceSeconds(0.7f);
        EXPECT_NEAR(zoom(), 1.0f, 1e-3f);
        EXPECT_TRUE(world->getFreezeEnemy()) << "enemies resume 0.5 s after the zoom";
        // Reaches 1.7 s, past the 1.6 s (1.1 + 0.5) at which the enemies resume.
        harness.advanceSeconds(0.55f);
        EXPECT_FALSE(world->getFreezeEnemy());
        // Leaves the world without this enemy before the next kind is tried.
        enemy->removeFromParent();
    }
}

TEST_F(ScaresTest, AGhostPlantsGhostsFlyAtTheScreenAndThePlantForgetsThem) {
    PlantSprite* plant = PlantSprite::create();
    ASSERT_NE(plant, nullptr);
    plant->setPosition(game->getPlayer()->getPosition());
    world->getActorLayer()->addChild(plant);
    plant->enableGhost(2);
    // A copy of the list, because the plant empties its own when the scare starts. The pointers
    // stay usable since the sprites remain the plant's children.
    const std::vector<eng::Sprite*> ghosts = plant->getGhosts();
    ASSERT_EQ(ghosts.size(), 2u);

    game->playerShouldScareGhost(plant);
    EXPECT_TRUE(plant->getGhosts().empty());
    EXPECT_EQ(effectsPlayed("SE_CutIn_Horror4.mp3") + effectsPlayed("SE_CutIn_Horror6.mp3"), 1);
    const eng::Size win = eng::Director::getInstance().getWinSize();
    const eng::Size size = plant->getContentSize();
    std::vector<eng::Vec2> targets;
    // Works out each ghost's goal before any frame moves it. Its place inside the plant is
    // stretched to the same place on the screen between the top and bottom banners. For example, a
    // ghost at the plant's middle goes to x = width / 2 and y = banner + (height - 2 * banner) /
    // 2, the middle of the screen.
    for (eng::Sprite* ghost : ghosts) {
        const eng::Vec2 at = ghost->getPosition();
        const float banner = GameViewHelper::getAdHeight();
        targets.push_back({at.x * win.width / size.width,
                           banner + at.y * (win.height - 2 * banner) / size.height});
        EXPECT_EQ(ghost->getParent(), plant) << "still the plant's child";
    }
    harness.advanceSeconds(0.9f);
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        // The ghosts' positions are still in the plant's coordinates, so they are converted before
        // being compared with the screen targets.
        const eng::Vec2 reached = plant->convertToWorldSpace(ghosts[i]->getPosition());
        EXPECT_NEAR(reached.x, targets[i].x, 0.5f);
        EXPECT_NEAR(reached.y, targets[i].y, 0.5f);
        EXPECT_NEAR(ghosts[i]->getScale(), 30.0f, 1e-3f);
    }
    // By 1.3 s in all the ghosts have faded out completely; the flight had ended by 0.9 s.
    harness.advanceSeconds(0.4f);
    for (eng::Sprite* ghost : ghosts) EXPECT_EQ(ghost->getOpacity(), 0);
}

TEST_F(ScaresTest, TheLockerZoomHoldsLongerForKeyAndEnemyLockers) {
    EXPECT_FLOAT_EQ(GameLayer::lockerZoomHold(LockerSprite::LockerEmpty), 2.0f);
    EXPECT_FLOAT_EQ(GameLayer::lockerZoomHold(LockerSprite::LockerKey), 2.2f);
    EXPECT_FLOAT_EQ(GameLayer::lockerZoomHold(LockerSprite::LockerEnemy), 3.5f);

    LockerSprite* locker = LockerSprite::create();
    ASSERT_NE(locker, nullptr);
    locker->setLockerType(LockerSprite::LockerKey);
    // Returns the time the zoom in takes, 0.2 s, without the hold that follows it.
    EXPECT_FLOAT_EQ(game->shouldZoomInWhenOpenLocker(locker), 0.2f);
    harness.advanceSeconds(0.25f);
    EXPECT_NEAR(zoom(), 2.5f, 1e-3f);
    // At 2.35 s the key locker is still held, because the hold lasts until 0.2 + 2.2 = 2.4 s. An
    // empty locker would have been released at 2.2 s.
    harness.advanceSeconds(2.1f);
    EXPECT_NEAR(zoom(), 2.5f, 1e-3f);
    // At 2.7 s the view is back to normal, so zooming out takes no more than 0.3 s.
    harness.advanceSeconds(0.35f);
    EXPECT_NEAR(zoom(), 1.0f, 1e-3f);
}

TEST_F(ScaresTest, PausedDuringACutInTheOverlaysResumeButtonStillAnswers) {
    cutIn->showEnemy(3);
    harness.advanceSeconds(0.3f);
    // The test means something only while the cut-in is opaque enough to swallow touches, so this
    // is asserted before pausing.
    ASSERT_GT(cutIn->getPicture()->getOpacity(), CutInLayer::kSwallowOpacity);
    scene->pauseGame(false);
    auto* overlay = scene->getChildByTag<PauseLayer>(GameScene::kPauseLayerTag);
    ASSERT_NE(overlay, nullptr);
    eng::Node* resume = overlay->getMenu()->getChildByTag(PauseLayer::kResumeItemTag);
    ASSERT_NE(resume, nullptr);
    // The button must get the tap although the cut-in layer sits above and, with the game paused,
    // stays as opaque as it was.
    tapItem(resume);
    EXPECT_FALSE(eng::Director::getInstance().isPaused());
}

}  // namespace
