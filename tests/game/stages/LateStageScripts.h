#pragma once

// Helpers of the tests of stages 16 to 30, played on the fixture world of the kinds and
// sensors their scripts react to (both halves of the ward, a door of each kind, hands and
// blood).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/actors/EnemySprite.h"
#include "game/actors/GoalSprite.h"
#include "game/actors/Sensor.h"
#include "tests/game/stages/StageScriptTest.h"

namespace late_stage_test {

using stage_test::ScareCase;
using stage_test::StageScriptTest;
using Group = std::vector<EnemySprite*>;

inline constexpr const char* kLateMap = "fixture_late_stage_scripts.tmx";
inline constexpr float kCutIn = 1.55f;
inline constexpr float kSilentFlash = 0.22f;
inline constexpr float kMobCutIn = 0.95f;

inline bool inUpperHalf(const StageScriptTest& t, const EnemySprite& e) {
    return e.getPositionY() >= t.world->getContentSize().height * 0.5f;
}

// The first hidden enemy of the kind that passes the test; fails the test when none does.
inline EnemySprite* pick(StageScriptTest& t, int type,
                         const std::function<bool(const EnemySprite&)>& ok) {
    for (EnemySprite* enemy : t.world->getHideEnemyObjects())
        if (enemy->getType() == type && ok(*enemy))
            return enemy;
    ADD_FAILURE() << "no hidden enemy of kind " << type << " fits";
    return nullptr;
}

inline std::function<Group(StageScriptTest&)> one(
    int type, stage_test::Trigger trigger = stage_test::Trigger::Normal, float rotation = 0.0f) {
    return [=](StageScriptTest& t) { return Group{t.hidden(type, trigger, rotation)}; };
}

inline std::function<Group(StageScriptTest&)> all(int type) {
    return [=](StageScriptTest& t) { return t.hiddenOfType(type); };
}

// A release nobody answers: length 0, no cut-in, nobody chases or is moved.
inline ScareCase ignored(const std::string& what, std::function<Group(StageScriptTest&)> release,
                         float length = 0.0f) {
    auto before = std::make_shared<std::vector<eng::Vec2>>();
    return {what,
            [release = std::move(release), before](StageScriptTest& t) {
                Group g = release(t);
                before->clear();
                for (EnemySprite* enemy : g) before->push_back(enemy->getPosition());
                return g;
            },
            length,
            nullptr,
            false,
            0.6f,
            [before](StageScriptTest&, const Group& g) {
                for (std::size_t i = 0; i < g.size(); ++i) {
                    EXPECT_FALSE(g[i]->getShouldFollowPlayer());
                    EXPECT_EQ(g[i]->getPosition(), (*before)[i]) << "no scripted move";
                }
            }};
}

// The base answer to an empty release on stages that define none: the silent mob flash.
inline ScareCase baseEmptyRelease() {
    return {"an empty release",
            [](StageScriptTest&) { return Group{}; },
            kSilentFlash,
            "main_cut_in_mob.png",
            false,
            0.2f,
            nullptr};
}

// An empty release that only sets the heartbeat going.
inline ScareCase silentEmptyRelease() {
    return {"an empty release does nothing",
            [](StageScriptTest&) { return Group{}; },
            0.0f,
            nullptr,
            false,
            0.2f,
            nullptr};
}

inline GoalSprite* door(const StageScriptTest& t, int type, int index = 0) {
    for (GoalSprite* goal : t.world->getGoalObjects())
        if (goal->getType() == type && index-- == 0)
            return goal;
    ADD_FAILURE() << "no door " << index << " of kind " << type;
    return nullptr;
}

}  // namespace late_stage_test
