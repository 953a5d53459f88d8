// The player's contacts with the scare props: hands and blood under his feet, ghosts in
// plants, mirrors watching his tile.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "game/actors/BloodSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/services/SoundTakes.h"
#include "tests/game/world_movement/WorldPlayStage.h"

using eng::Rect;
using eng::Vec2;

namespace {

// fixture_scare_props.tmx: hands at cell (2, 8), a blood pool at (5, 10), a ghost plant at
// (8, 6), a mirror at (2, 2) watching tile (3, 2).
class PropContacts : public world_play_test::WorldPlayStage {
  protected:
    void SetUp() override {
        WorldPlayStage::SetUp();
        ASSERT_NE(load("fixture_scare_props.tmx"), nullptr);
        ASSERT_EQ(world->getHandsObjects().size(), 1u);
        ASSERT_EQ(world->getBloodObjects().size(), 1u);
        hands = world->getHandsObjects().front();
        blood = world->getBloodObjects().front();
    }
    void putFeetAt(Vec2 point) { putPlayer(positionWithFeetAt(point)); }
    static Vec2 middleOf(const Rect& r) { return {r.getMidX(), r.getMidY()}; }
    // A small step from where the feet stand, so that they stay on the same props.
    void nudge() { world->processPlayerMove({0.5f, 0}); }
    // The file a footstep asked for: the first take of the set the played take belongs to.
    static std::string stepAskedFor(const std::string& take) {
        for (const sound_takes::TakeSet& set : sound_takes::kTakeSets)
            for (std::string_view t : set.takes)
                if (t == take)
                    return std::string(set.file);
        return take;
    }
    int scares() const {
        const std::vector<std::string> names = delegate->names();
        return static_cast<int>(std::count(names.begin(), names.end(), "scareGhost"));
    }

    HandsSprite* hands = nullptr;
    BloodSprite* blood = nullptr;
};

TEST_F(PropContacts, WhatLiesUnderTheFeetSetsSpeedAndFootstep) {
    struct Case {
        const char* what;
        bool onHands;
        float handsSlow;
        bool onBlood;
        float bloodSlow;
        PlayerSprite::WalkingOnType on;
        float speed;
    };
    const Case cases[] = {
        {"floor", false, 0.5f, false, 0.5f, PlayerSprite::WalkingOnFloor, 1.0f},
        {"hands", true, 0.5f, false, 0.5f, PlayerSprite::WalkingOnHands, 0.5f},
        {"blood", false, 0.5f, true, 0.5f, PlayerSprite::WalkingOnBlood, 0.5f},
        {"hands before blood", true, 0.3f, true, 0.5f, PlayerSprite::WalkingOnHands, 0.3f},
        {"harmless hands over blood", true, 1.0f, true, 0.5f, PlayerSprite::WalkingOnBlood, 0.5f},
        {"harmless hands alone", true, 1.0f, false, 0.5f, PlayerSprite::WalkingOnFloor, 1.0f},
        {"harmless blood", false, 0.5f, true, 1.0f, PlayerSprite::WalkingOnFloor, 1.0f},
    };
    const Vec2 handsAt = hands->getPosition();
    for (const Case& c : cases) {
        hands->setSlowEffect(c.handsSlow);
        blood->setSlowEffect(c.bloodSlow);
        // The hands are laid over the middle of the pool when both are to be met.
        hands->setPosition(handsAt);
        const Vec2 feet = c.onBlood
                              ? middleOf(blood->getCollisionRect())
                              : (c.onHands ? middleOf(hands->getCollisionRect()) : Vec2{144, 240});
        if (c.onHands && c.onBlood)
            hands->setPosition(handsAt + (feet - middleOf(hands->getCollisionRect())));
        putFeetAt(feet);
        nudge();
        EXPECT_EQ(player->getWalkingOn(), c.on) << c.what;
        EXPECT_FLOAT_EQ(player->getSpeedEffect(), c.speed) << c.what;
    }
}

TEST_F(PropContacts, WadingThroughBloodUnderHarmlessHandsPlaysTheBloodFootstep) {
    hands->setSlowEffect(1.0f);
    const Vec2 pool = middleOf(blood->getCollisionRect());
    hands->setPosition(hands->getPosition() + (pool - middleOf(hands->getCollisionRect())));
    putFeetAt(pool + Vec2{0, -18});
    sounds->clearEvents();
    // Walking up through it (sideways steps alone do not make the player walk).
    steps({0, 0.5f}, 60);
    EXPECT_EQ(player->getWalkingOn(), PlayerSprite::WalkingOnBlood);
    EXPECT_FLOAT_EQ(player->getSpeedEffect(), 0.5f);
    // The pace and the take are the player's own; what is heard is the blood's step only.
    std::vector<std::string> steps;
    for (const Played& p : effectsPlayed()) steps.push_back(stepAskedFor(p.file));
    ASSERT_FALSE(steps.empty());
    for (const std::string& step : steps) EXPECT_EQ(step, "SE_Blood2.mp3");
}

TEST_F(PropContacts, GhostsBurstOutOfAPlantOnceThePlayerComesWithin46Units) {
    ASSERT_EQ(world->getGhostPlantObjects().size(), 1u);
    PlantSprite* plant = world->getGhostPlantObjects().front();
    const Rect box = plant->getBoundingBox();
    const Vec2 pot{box.getMidX(), box.getMinY() + 0.25f * box.size.height};
    putPlayer(pot + Vec2{-47, 0});
    nudge();  // 46.5 from the pot after the step
    EXPECT_EQ(scares(), 0);
    putPlayer(pot + Vec2{-45.5f, 0});
    nudge();
    ASSERT_EQ(scares(), 1);
    EXPECT_EQ(delegate->calls.back().subject, plant);
    EXPECT_TRUE(world->getGhostPlantObjects().empty());
    nudge();
    EXPECT_EQ(scares(), 1) << "a plant scares once";
}

TEST_F(PropContacts, AMirrorReflectsWhileThePlayerStandsOnItsTile) {
    ASSERT_EQ(world->getMirrorObjects().size(), 1u);
    MirrorSprite* mirror = world->getMirrorObjects().front();
    EXPECT_EQ(mirror->getSensorCoordinate(), Vec2(3, 2));
    putFeetAt(world->positionForCoordinate({3, 2}));
    nudge();
    EXPECT_TRUE(mirror->getOnSight());
    advance(0.3f);
    EXPECT_EQ(mirror->getReflection()->getOpacity(), 255);

    putFeetAt(world->positionForCoordinate({3, 4}));
    nudge();
    EXPECT_FALSE(mirror->getOnSight());
    advance(0.3f);
    EXPECT_EQ(mirror->getReflection()->getOpacity(), 0);
}

}  // namespace
