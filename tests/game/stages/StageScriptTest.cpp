/*
 * Runs a stage's script on a fixture map by copying that map, under the stage's own file name,
 * into a per-process folder that is searched before the real maps. SetUp makes the folder and the
 * search order, and play fills game, world and cutIn, which the other helpers read, so play has to
 * come first. runScares calls play again for each row, so enemies picked in one row must not be
 * used in the next.
 */
#include "tests/game/stages/StageScriptTest.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/Sensor.h"
#include "game/app/AppResources.h"

namespace stage_test {

namespace fs = std::filesystem;

namespace {

// None matches only an enemy without a sensor; the other values need a sensor of exactly that
// type, so a missing one is never dereferenced.
bool hasTrigger(const EnemySprite& enemy, Trigger trigger) {
    const Sensor* sensor = enemy.getSensor();
    switch (trigger) {
        case Trigger::None:
            return !sensor;
        case Trigger::Normal:
            return sensor && sensor->getType() == Sensor::SensorNormal;
        case Trigger::Lock2:
            return sensor && sensor->getType() == Sensor::SensorLock2;
        case Trigger::Lock3:
            return sensor && sensor->getType() == Sensor::SensorLock3;
        case Trigger::Key:
            return sensor && sensor->getType() == Sensor::SensorKey;
    }
    return false;
}

}  // namespace

void StageScriptTest::SetUp() {
    PlayFixture::SetUp();
    // Inside the resource root, one folder per test process: ctest runs tests side by side.
    overlay_ = "stage_scripts_" + std::to_string(::getpid());
    fs::create_directories(fs::path(MW_CONTENT_ROOT) / overlay_);
    // The call below takes the complete list, so the ordinary paths are appended after the
    // overlay. Without them only the overlay would be searched; with the overlay last, a real map
    // could be found first.
    std::vector<std::string> paths{overlay_};
    paths.insert(paths.end(), app_resources::kSearchPaths.begin(),
                 app_resources::kSearchPaths.end());
    eng::FileUtils::getInstance().setSearchPaths(paths);
}

void StageScriptTest::TearDown() {
    PlayFixture::TearDown();
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(fs::path(MW_CONTENT_ROOT) / overlay_, ignored);
}

GameLayer* StageScriptTest::play(int stage, const std::string& map) {
    const fs::path root(MW_CONTENT_ROOT);
    char name[32];
    // The number is padded to two digits: stage 5 becomes stage_05.tmx.
    std::snprintf(name, sizeof name, "stage_%02d.tmx", stage);
    // The copy must be in place before the stage is opened. Overwriting is needed because
    // runScares plays the same stage repeatedly, and copy_file reports an existing target as an
    // error otherwise.
    fs::copy_file(root / "data" / map, root / overlay_ / name,
                  fs::copy_options::overwrite_existing);
    GameScene* scene = playStage(stage);
    // On this early return game, world and cutIn keep their previous values, so callers assert on
    // the result before using them.
    if (!scene)
        return nullptr;
    game = scene->getGameLayer();
    world = game ? game->getGameWorld() : nullptr;
    cutIn = scene->getCutInLayer();
    EXPECT_NE(world, nullptr);
    return game;
}

// Rotation is compared exactly, so -90 and 270 are different poses here even though they look
// alike.
EnemySprite* StageScriptTest::hidden(int type, Trigger trigger, float rotation) {
    for (EnemySprite* enemy : world->getHideEnemyObjects())
        if (enemy->getType() == type && hasTrigger(*enemy, trigger) &&
            enemy->getRotation() == rotation)
            return enemy;
    ADD_FAILURE() << "no hidden enemy of kind " << type << " with that sensor";
    return nullptr;
}

// The result is a separate vector, so it keeps its order and size when a later release changes the
// world's hidden list.
std::vector<EnemySprite*> StageScriptTest::hiddenOfType(int type) const {
    std::vector<EnemySprite*> found;
    for (EnemySprite* enemy : world->getHideEnemyObjects())
        if (enemy->getType() == type)
            found.push_back(enemy);
    return found;
}

// Unlike hidden, this returns null without failing the test, so the caller has to check.
EnemySprite* StageScriptTest::appeared(int type) const {
    for (EnemySprite* enemy : world->getAppearedEnemyObjects())
        if (enemy->getType() == type)
            return enemy;
    return nullptr;
}

void StageScriptTest::expectShown(EnemySprite* enemy, Shown shown, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(enemy, nullptr);
    // Sampled once on entry, before the shaking case lets frames pass.
    const bool walking = enemy->getActionByTag(EnemySprite::kWalkAnimationTag) != nullptr;
    switch (shown) {
        case Shown::Hidden:
            EXPECT_EQ(enemy->getOpacity(), 0);
            EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusHidden);
            break;
        case Shown::Revealed:
            EXPECT_EQ(enemy->getOpacity(), 255);
            EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusActive);
            EXPECT_TRUE(walking);
            break;
        case Shown::Still:
            EXPECT_EQ(enemy->getOpacity(), 255);
            EXPECT_EQ(enemy->getStatus(), EnemySprite::StatusActive);
            EXPECT_FALSE(walking);
            break;
        case Shown::Attacking:
            EXPECT_EQ(enemy->getOpacity(), 255);
            EXPECT_FALSE(walking);
            EXPECT_GT(enemy->getNumberOfRunningActions(), 0u);
            break;
        // This case advances the game by six frames. It tracks the lowest and highest x over them,
        // so a creature swinging from 99 to 102 passes with a range of 3, wherever the swing
        // began.
        case Shown::Shaking: {
            EXPECT_EQ(enemy->getOpacity(), 0);
            EXPECT_FALSE(enemy->getShouldHarmPlayer());
            float left = enemy->getPositionX();
            float right = left;
            for (int i = 0; i < 6; ++i) {
                harness.advanceFrames(1);
                left = std::min(left, enemy->getPositionX());
                right = std::max(right, enemy->getPositionX());
            }
            EXPECT_GT(right - left, 2.0f) << "it rattles";
            break;
        }
    }
}

void StageScriptTest::runScares(int stage, const std::vector<ScareCase>& cases,
                                const std::string& map) {
    for (const ScareCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(stage) + ": " + c.what);
        ASSERT_NE(play(stage, map), nullptr);
        const std::vector<EnemySprite*> group = c.release(*this);
        // Clears whatever the stage's opening left on view, so a picture seen later belongs to
        // this scare. Clearing the recorder likewise makes the effect counts in check start here.
        cutIn->getPicture()->setOpacity(0);
        recorder->clearEvents();
        const std::string frameBefore = cutInFrame();
        // The script is called directly with the group, so no player has to walk into a sensor
        // first.
        EXPECT_NEAR(game->playerShouldScareEnemy(group), c.length, 1e-4f);
        EXPECT_EQ(playerFrozen(), c.freezes);
        // Early enough to catch the shortest cut-ins: a flash of 0.22 seconds is still running at
        // 0.15.
        seconds(0.15f);
        // The flying creature is a node of its own, so when it is expected the ordinary picture
        // must stay invisible.
        const bool flying = c.cutIn && std::string(c.cutIn) == kFlyingCreature;
        EXPECT_EQ(cutIn->getFlyingCreature()->getOpacity() > 0, flying);
        if (c.cutIn && !flying) {
            EXPECT_EQ(cutInFrame(), c.cutIn);
            EXPECT_TRUE(cutInVisible());
        } else {
            EXPECT_FALSE(cutInVisible()) << "no cut-in, yet " << cutInFrame() << " shows";
        }
        if (c.freezes) {
            // Brackets the end of the freeze. With a length of 1.55 this reaches 1.50, still
            // frozen, and the next step reaches 1.60, free again. A freezing row needs a length of
            // at least 0.2 and a settle no shorter than its length, or a step would turn negative.
            seconds(c.length - 0.15f - 0.05f);
            EXPECT_TRUE(playerFrozen()) << "frozen for the whole scare";
            seconds(0.1f);
            EXPECT_FALSE(playerFrozen());
            seconds(c.settle - c.length);
        } else {
            seconds(c.settle - 0.15f);
        }
        if (c.check)
            c.check(*this, group);
    }
}

std::string StageScriptTest::cutInFrame() const {
    const eng::SpriteFrame* frame = cutIn->getPicture()->getSpriteFrame();
    return frame ? frame->getName() : "";
}

bool StageScriptTest::cutInVisible() const {
    return cutIn->getPicture()->getOpacity() > 0;
}

bool StageScriptTest::playerFrozen() const {
    return game->getPlayer()->getStatus() == PlayerSprite::StatusFrozen;
}

}  // namespace stage_test
