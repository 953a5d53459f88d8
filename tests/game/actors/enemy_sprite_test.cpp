/*
 * Builds enemies of the various kinds on a test stage and follows them through walking, hiding,
 * attacking and popping up and down. The fixture fills the shared animation cache before each
 * test, and make() puts an enemy on the layer, where its actions run as advance() moves the clock.
 * Tests then compare the enemy's status, picture and opacity, the animation it walks with and the
 * times of recorded sounds. Animations and frames are compared as pointers into the shared caches,
 * so an equal copy would not pass. Checks in time sit shortly before and after the moment at which
 * something should change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/actors/EnemyKinds.h"
#include "game/actors/EnemySprite.h"
#include "game/services/AnimateCreator.h"
#include "tests/game/actors/ActorTestStage.h"

namespace {

using E = EnemySprite;

class EnemySpriteTest : public actors_test::ActorStage {
  protected:
    void SetUp() override {
        ActorStage::SetUp();
        // Comes after the base set-up and before any enemy is made, so that cached() finds the
        // walk and attack animations in each test.
        EnemySprite::makeAnimation();
    }

    // Gives null when create() refuses the type; the check keeps a null child from reaching the
    // layer.
    E* make(int type) {
        E* enemy = E::create(type);
        if (enemy)
            layer->addChild(enemy);
        return enemy;
    }
    static eng::Animation* cached(const std::string& name) {
        return eng::AnimationCache::getInstance().getAnimation(name);
    }
    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    // The animation shown by the walk-animation action (a repeated one), or null.
    static eng::Animation* walkAnimation(E* enemy) {
        // The walk is nested as a Speed around a RepeatForever around an Animate. A failed cast
        // gives null and each later step passes null on, so an enemy without a walk action, or
        // with one of another shape, yields null instead of a crash.
        auto* speed = dynamic_cast<eng::Speed*>(enemy->getActionByTag(E::kWalkAnimationTag));
        auto* forever =
            speed ? dynamic_cast<eng::RepeatForever*>(speed->getInnerAction()) : nullptr;
        auto* animate = forever ? dynamic_cast<eng::Animate*>(forever->getInnerAction()) : nullptr;
        return animate ? animate->getAnimation() : nullptr;
    }
    // Keeps the order of the record. An empty result means that the file has not been played so
    // far.
    std::vector<double> timesOf(const std::string& file) const {
        std::vector<double> times;
        for (const Played& p : effectsPlayed())
            if (p.file == file)
                times.push_back(p.time);
        return times;
    }
};

TEST_F(EnemySpriteTest, AnimationsHoldTheFramesAndDelaysOfEachKind) {
    struct Case {
        std::string name;
        std::vector<std::string> frames;
        float delay;
    };
    // Puts each number in place of "%d", keeping order and repeats: "main_enemy_mob_%d.png" with
    // {1, 2} gives main_enemy_mob_1.png and main_enemy_mob_2.png. The format must contain "%d",
    // since replace() throws when find() reports no position.
    auto frames = [](const std::string& format, std::vector<int> numbers) {
        std::vector<std::string> names;
        for (int n : numbers) {
            std::string name = format;
            name.replace(name.find("%d"), 2, std::to_string(n));
            names.push_back(name);
        }
        return names;
    };
    const std::string mob = "main_enemy_mob_%d.png";
    const Case cases[] = {
        {"enemy_mob_go_up", frames(mob, {1, 2}), 0.5f},
        {"enemy_mob_go_down", frames(mob, {3, 4}), 0.5f},
        {"enemy_mob_attack", frames(mob, {5, 6, 7, 6, 7, 6, 7, 6, 7, 6, 7, 8, 8, 9, 9}), 0.1f},
        {"enemy_mob_go_in", frames("main_enemy_mob_in_%d.png", {1, 2, 3}), 0.1f},
        {"enemy_1_go_up", frames("main_enemy_1_%d.png", {1, 2, 3, 4}), 0.1f},
        {"enemy_2_attack", frames("main_enemy_2_%d.png", {9, 9, 10, 10}), 0.1f},
        {"enemy_3_go_down", frames("main_enemy_3_%d.png", {7, 8, 9, 10, 11, 12}), 0.2f},
        {"enemy_8_attack", frames("main_enemy_8_%d.png", {9, 9, 10}), 0.25f},
        {"enemy_9_attack", frames("main_enemy_9_%d.png", {12, 13, 14, 15, 16, 17, 18, 19, 20, 21}),
         0.15f},
        {"enemy_11_go_down", frames("main_enemy_11_%d.png", {2}), 0.1f},
        {"enemy_13_go_up", frames("main_enemy_13_%d.png", {1}), 0.1f},
        {"enemy_15_go_up", frames("main_enemy_15_%d.png", {3}), 0.1f},
        {"enemy_15_go_in", frames("main_enemy_15_%d.png", {1, 2}), 0.25f},
        {"enemy_15_go_out", frames("main_enemy_15_%d.png", {3, 2, 1}), 0.25f},
        {"enemy_16_attack", frames("main_enemy_16_%d.png", {2, 3}), 0.4f},
        {"enemy_22_attack", frames("main_enemy_22_%d.png", {3, 4, 5, 6}), 0.2f},
        {"enemy_23_go_down", frames("main_enemy_23_%d.png", {2}), 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Animation* animation = cached(c.name);
        // Must stop the test here, because the next lines read through the pointer.
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), c.delay);
        // The sizes must agree before the loop indexes both lists by the same number.
        ASSERT_EQ(animation->getFrames().size(), c.frames.size());
        // Compares the frame objects themselves, so a repeated number such as 9, 9 stands for the
        // same cached frame twice.
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(animation->getFrames()[i].get(), frame(c.frames[i])) << c.frames[i];
    }
    // Kind 12 has no pictures, so nothing may be cached under its name.
    EXPECT_EQ(cached("enemy_12_go_down"), nullptr);
    EXPECT_EQ(cached("enemy_1_go_in"), nullptr) << "only the mob and kind 15 pop up";
}

TEST_F(EnemySpriteTest, EveryKindWithPicturesIsBuiltActiveFacingDown) {
    // A missing frame of any animation fails the test through the frame cache's miss handler.
    for (int type = 0; type <= E::TypeLast; ++type) {
        // The one number between 0 and TypeLast that create() refuses; the next test checks that
        // refusal.
        if (type == 12)
            continue;
        SCOPED_TRACE(type);
        E* enemy = make(type);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->getType(), type);
        EXPECT_EQ(enemy->getStatus(), E::StatusActive);
        EXPECT_TRUE(enemy->getIsOnAnim());
        EXPECT_FALSE(enemy->getShouldHarmPlayer());
        EXPECT_FALSE(enemy->getShouldMove());
        EXPECT_FLOAT_EQ(enemy->getAppearRangeSQ(), 1.0f);
        // The prefix plus the movement's name is the cache key, for example "enemy_mob" +
        // "_go_down" for kind 0 and "enemy_7" + "_go_down" for kind 7.
        EXPECT_EQ(walkAnimation(enemy), cached(enemy->getAnimationPrefix() + "_go_down"));
        // Until the walk's first step it shows its still picture, named as the kind's frames.
        const std::string still = AnimateCreator::formatFrameName(
            enemy_kinds::frameFormat(type).c_str(), enemy_kinds::kind(type)->goDown.front());
        EXPECT_EQ(enemy_kinds::frameName(type, enemy_kinds::kind(type)->goDown.front()), still);
        EXPECT_EQ(enemy->getSpriteFrame(),
                  eng::SpriteFrameCache::getInstance().getSpriteFrameByName(still));
    }
    EXPECT_EQ(make(0)->getAnimationPrefix(), "enemy_mob");
    EXPECT_EQ(make(7)->getAnimationPrefix(), "enemy_7");
}

TEST_F(EnemySpriteTest, KindsWithoutPicturesOrOutOfRangeAreRefusedWithOneLogLine) {
    for (int type : {12, 24, -1}) {
        std::vector<std::string> lines;
        // The sink is replaced just around create(), so that `lines` gathers only the messages of
        // that call. The lambda refers to `lines`, which dies at the end of this round, so the old
        // sink has to be back before then. The check in between is an EXPECT, which does not
        // return early and skip that.
        eng::LogSink old =
            eng::setLogSink([&lines](eng::LogLevel, std::string_view, std::string_view message) {
                lines.emplace_back(message);
            });
        EXPECT_EQ(E::create(type), nullptr) << type;
        eng::setLogSink(std::move(old));
        ASSERT_EQ(lines.size(), 1u) << type;
        EXPECT_NE(lines[0].find(std::to_string(type)), std::string::npos) << lines[0];
    }
}

TEST_F(EnemySpriteTest, RectanglesFollowTheKindAndTheNodeTransform) {
    E* one = make(1);
    one->setAnchorPoint({0, 0});
    one->setPosition(100, 50);
    // With the anchor at (0, 0) the picture's corner lies at the node's position, so the kind's
    // own offsets are simply added to (100, 50): legs at 12 right and 3 up, the attack rectangle
    // at 23 right and 8 up.
    EXPECT_EQ(one->getCollisionLegRect(), eng::Rect(112, 53, 24, 10));
    EXPECT_EQ(one->getCollisionAttackRect(), eng::Rect(123, 58, 12, 30));
    // Kind 9 reaches with its whole picture.
    E* nine = make(9);
    nine->setAnchorPoint({0, 0});
    const eng::Size size = nine->getContentSize();
    EXPECT_EQ(nine->getCollisionLegRect(), eng::Rect(0, 0, size.width, size.height));
    EXPECT_EQ(nine->getCollisionAttackRect(), eng::Rect(0, 0, size.width, size.height));
}

TEST_F(EnemySpriteTest, SensorsAreRetainedAndReleased) {
    E* enemy = make(0);
    eng::RefPtr<Sensor> first = Sensor::create({1, 2}, 3);
    eng::RefPtr<Sensor> second = Sensor::create({1, 2}, 3);
    // Takes in the references that exist before the enemy gets the sensor, so the checks below
    // measure only what the enemy adds.
    const auto base = first->getReferenceCount();
    enemy->setSensor(first.get());
    enemy->setSensor(first.get());
    EXPECT_EQ(first->getReferenceCount(), base + 1) << "the same sensor again changes nothing";
    // The two slots count separately: one sensor in both of them is held twice.
    enemy->setSensorSub(first.get());
    EXPECT_EQ(first->getReferenceCount(), base + 2);
    // Replacing the first slot and clearing the second each give back one reference, which brings
    // the count down from base + 2 to base.
    enemy->setSensor(second.get());
    enemy->setSensorSub(nullptr);
    EXPECT_EQ(first->getReferenceCount(), base);
    EXPECT_EQ(enemy->getSensor(), second.get());
    EXPECT_EQ(enemy->getSensorSub(), nullptr);
}

TEST_F(EnemySpriteTest, TurnsItsWalkOnlyWhenItWalks) {
    E* enemy = make(1);
    // While movement is off the request to turn is refused, and the very same animation goes on.
    enemy->setShouldMove(false);
    eng::Animation* before = walkAnimation(enemy);
    EXPECT_FALSE(enemy->shouldUpdateAnimateByDirection(E::MoveUp));
    EXPECT_EQ(walkAnimation(enemy), before);

    enemy->setShouldMove(true);
    // The first request counts as a change even though the enemy already shows its downward walk;
    // only asking again for the same direction gives false.
    EXPECT_TRUE(enemy->shouldUpdateAnimateByDirection(E::MoveDown));
    EXPECT_EQ(walkAnimation(enemy), cached("enemy_1_go_down"));
    EXPECT_FALSE(enemy->shouldUpdateAnimateByDirection(E::MoveDown)) << "no change";
    // No turn is asked for here. Setting a higher position is enough for the enemy to work out its
    // direction and change its walk.
    enemy->setPosition(enemy->getPosition() + eng::Vec2{0, 5});
    EXPECT_EQ(walkAnimation(enemy), cached("enemy_1_go_up")) << "walking up turns it";
}

TEST_F(EnemySpriteTest, AppearsOnlyFromHiding) {
    E* enemy = make(2);
    enemy->appear(0.5f);
    EXPECT_EQ(enemy->getOpacity(), 255) << "an active enemy does not fade in again";
    enemy->hide();
    EXPECT_EQ(enemy->getStatus(), E::StatusHidden);
    EXPECT_EQ(enemy->getOpacity(), 0);
    enemy->appear(0.5f);
    // At 0.45 of 0.5 s an even fade has reached about 0.9 * 255 = 230. The enemy still counts as
    // hidden, because it becomes active only when the fade is over.
    advance(0.45f);
    EXPECT_EQ(enemy->getStatus(), E::StatusHidden);
    EXPECT_GT(enemy->getOpacity(), 150);
    advance(0.1f);
    EXPECT_EQ(enemy->getStatus(), E::StatusActive);
    EXPECT_EQ(enemy->getOpacity(), 255);
}

TEST_F(EnemySpriteTest, AMobAttackLastsOneAndAHalfSecondsStandingOverThePlayer) {
    E* enemy = make(0);
    enemy->setPosition(200, 100);
    // Measured before the turn below: the rectangle follows the node's transform, so at 90 degrees
    // its height would be another number than the one the attack uses after setting the rotation
    // back to 0.
    const float height = enemy->getCollisionAttackRect().size.height;
    enemy->setRotation(90);
    const eng::Vec2 agentBefore = enemy->getEntity()->getPosition();
    const float d = enemy->attack({150, 80});
    // The mob's attack has 15 pictures of 0.1 s each, which makes 1.5 s.
    EXPECT_FLOAT_EQ(d, 1.5f);
    EXPECT_EQ(enemy->getStatus(), E::StatusAttacking);
    EXPECT_TRUE(enemy->isFlippedX()) << "the player is to its left";
    EXPECT_EQ(enemy->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(enemy->getPositionX(), 150);
    EXPECT_FLOAT_EQ(enemy->getPositionY(), 80 + height * 0.4f);
    EXPECT_EQ(enemy->getEntity()->getPosition(), agentBefore) << "the agent is not told";
    EXPECT_FLOAT_EQ(enemy->attack({150, 80}), 0.0f) << "no second strike while striking";
    EXPECT_EQ(enemy->getActionByTag(E::kAttackTag)->getTag(), E::kAttackTag);

    // Just short of the 1.5 s: the knife has not sounded and the status has not changed. Both come
    // at the end of the strike, not at its start.
    advance(1.45f);
    EXPECT_EQ(enemy->getStatus(), E::StatusAttacking);
    EXPECT_TRUE(timesOf("SE_Knife.mp3").empty());
    advance(0.1f);
    EXPECT_EQ(enemy->getStatus(), E::StatusActive);
    ASSERT_EQ(timesOf("SE_Knife.mp3").size(), 1u);
    // The tolerance is a little more than one frame of 1/60 s, since the sound can start only on a
    // frame.
    EXPECT_NEAR(timesOf("SE_Knife.mp3")[0], 1.5, 0.02);
    EXPECT_EQ(walkAnimation(enemy), cached("enemy_mob_go_down"));

    // Accepted because the first strike is over and the enemy is active again.
    EXPECT_GT(enemy->attack({300, 80}), 0.0f);
    EXPECT_FALSE(enemy->isFlippedX()) << "the player is to its right";
}

TEST_F(EnemySpriteTest, AttackPlacementByKind) {
    // An attacking enemy is put at the player's x, and at the player's y plus this share of its
    // attack rectangle's height. With the player at y = 50, a height of 100 and a factor of 0.4
    // would give y = 90.
    struct Case {
        int type;
        float factor;  // 0: stays where it is
    };
    const Case cases[] = {{3, 0.08f},  {14, 0.08f}, {16, 0.08f}, {18, 0.08f}, {8, 0.18f},
                          {17, 0.15f}, {21, 0.15f}, {23, 0.15f}, {19, 0.1f},  {22, 0.12f},
                          {5, 0.4f},   {13, 0.0f},  {15, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        E* enemy = make(c.type);
        enemy->setPosition(300, 300);
        // Read before the attack, so that the expected place does not depend on what the attack
        // does to the sprite.
        const float height = enemy->getCollisionAttackRect().size.height;
        EXPECT_GT(enemy->attack({100, 50}), 0.0f);
        if (c.factor == 0.0f) {
            EXPECT_EQ(enemy->getPosition(), eng::Vec2(300, 300));
        } else {
            EXPECT_FLOAT_EQ(enemy->getPositionX(), 100);
            EXPECT_NEAR(enemy->getPositionY(), 50 + height * c.factor, 1e-3);
        }
    }
}

TEST_F(EnemySpriteTest, AHiddenEnemyDoesNotAttackButIsShown) {
    E* enemy = make(4);
    enemy->hide();
    // A duration of 0 tells the caller that no strike began, just as for an enemy that is already
    // striking.
    EXPECT_FLOAT_EQ(enemy->attack({0, 0}), 0.0f);
    EXPECT_EQ(enemy->getStatus(), E::StatusHidden);
}

TEST_F(EnemySpriteTest, ShowAttackRepeatsWithTheKnifeOnlyWithinTheLight) {
    E* enemy = make(1);
    enemy->setPosition(100, 100);
    eng::Vec2 player{100, 100 + 170};
    // The callback is asked again while the loop runs. It refers to `player`, so moving that
    // variable below changes the distance without a new call.
    enemy->showAttackNear([&player]() -> std::optional<eng::Vec2> { return player; });
    const float loop = cached("enemy_1_attack")->getDuration();  // 0.7 s
    // The extra 0.05 s puts each later check shortly after the end of a loop, clear of rounding in
    // the frame times.
    advance(loop * 2 + 0.05f);
    EXPECT_TRUE(timesOf("SE_Knife.mp3").empty()) << "170 units away is outside the light";
    player = {100, 100 + 150};
    // The limit of the light lies between the two distances tried, 150 and 170. From here on each
    // further loop adds exactly one knife sound.
    advance(loop);
    EXPECT_EQ(timesOf("SE_Knife.mp3").size(), 1u);
    advance(loop);
    EXPECT_EQ(timesOf("SE_Knife.mp3").size(), 2u);
}

TEST_F(EnemySpriteTest, PopUpAndSinkOnlyForKindsThatCan) {
    E* mob = make(0);
    mob->hide();
    // Three pictures of 0.1 s each.
    EXPECT_FLOAT_EQ(mob->spawnUp(), 0.3f);
    EXPECT_EQ(mob->getSpriteFrame(), frame("main_enemy_mob_in_1.png"));
    EXPECT_EQ(mob->getStatus(), E::StatusHidden) << "the mob takes part once it is up";
    advance(0.35f);
    EXPECT_EQ(mob->getStatus(), E::StatusActive);
    EXPECT_EQ(walkAnimation(mob), cached("enemy_mob_go_down"));
    EXPECT_FLOAT_EQ(mob->spawnDown(), 0.0f) << "the mob cannot sink";

    for (int type : {1, 13, 22}) {
        E* other = make(type);
        // Remembered to show that a refused call leaves the running walk alone instead of starting
        // it anew with another animation.
        eng::Animation* walk = walkAnimation(other);
        EXPECT_FLOAT_EQ(other->spawnUp(), 0.0f) << type;
        EXPECT_FLOAT_EQ(other->spawnDown(), 0.0f) << type;
        EXPECT_EQ(walkAnimation(other), walk);
        EXPECT_EQ(other->getOpacity(), 255);
    }
}

TEST_F(EnemySpriteTest, PopLoopOfKind15GoesUpAndDownOnTime) {
    E* enemy = make(15);
    enemy->hide();
    // Up for 2 s, then 3 s until the next rise, with no first delay. The 3 s count from the start
    // of the sinking, not from its end, so a round takes 2 + 3 = 5 s.
    enemy->spawnInOutLoop(2, 3, 0);
    // Up at once (kind 15 takes part at once), down from 2 s (gone 0.7 s later), up at 5 s,
    // down from 7 s, up at 10 s.
    EXPECT_EQ(enemy->getStatus(), E::StatusActive);
    struct Check {
        float at;
        E::Status status;
    };
    const Check checks[] = {{1.9f, E::StatusActive}, {2.6f, E::StatusActive},
                            {2.8f, E::StatusHidden}, {4.9f, E::StatusHidden},
                            {5.1f, E::StatusActive}, {6.9f, E::StatusActive},
                            {7.8f, E::StatusHidden}, {10.1f, E::StatusActive}};
    float t = 0;
    for (const Check& c : checks) {
        // The table holds times since the start, so only the difference is advanced: 1.9 s, then
        // 0.7 s, then 0.2 s.
        advance(c.at - t);
        t = c.at;
        EXPECT_EQ(enemy->getStatus(), c.status) << "at " << c.at;
    }
    advance(0.5f);
    EXPECT_EQ(enemy->getOpacity(), 255) << "faded in again";
}

TEST_F(EnemySpriteTest, PopLoopWithAFirstDelayStartsDown) {
    E* enemy = make(15);
    // The enemy is active when made and the test does not hide it; the first delay of 1.5 s makes
    // the loop itself take it down before its first rise.
    enemy->spawnInOutLoop(1, 1, 1.5f);
    advance(0.8f);
    EXPECT_EQ(enemy->getStatus(), E::StatusHidden);
    EXPECT_EQ(enemy->getOpacity(), 0);
    advance(0.8f);  // 1.6 s
    EXPECT_EQ(enemy->getStatus(), E::StatusActive);
    advance(1.7f);  // 3.3 s: sinking since 2.5 s, gone at 3.2 s
    EXPECT_EQ(enemy->getStatus(), E::StatusHidden);
}

TEST_F(EnemySpriteTest, FaceDownShowsTheFirstWalkingDownPictureStill) {
    E* enemy = make(3);
    enemy->faceDown();
    // The walk has to be gone, or its next step would replace the still picture. Picture 7 is the
    // first of kind 3's downward walk.
    EXPECT_EQ(enemy->getActionByTag(E::kWalkAnimationTag), nullptr);
    EXPECT_EQ(enemy->getSpriteFrame(), frame("main_enemy_3_7.png"));
}

}  // namespace
