#pragma once

// A stage script played on a fixture map served as its stage (from a folder searched before
// the real maps), through the real play scene: its opening has run when play starts. The
// helpers pick the fixture's enemies by kind, main sensor and pose, say how an enemy is shown,
// and run a table of scares, each on a fresh attempt, checking the scare's length, the cut-in,
// the player's freeze and what the enemies do afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/actors/EnemySprite.h"
#include "game/play/GameLayer.h"
#include "game/screens/CutInLayer.h"
#include "game/world/GameWorldNode.h"
#include "tests/game/play/PlayTestSupport.h"

namespace stage_test {

// The enemy kinds and sensors the scripts of stages 1 to 15 react to.
inline constexpr const char* kScriptsMap = "fixture_stage_scripts.tmx";

// Stands for the flying creature among the cut-ins.
inline constexpr const char* kFlyingCreature = "flying creature";

// The main sensor of an enemy to pick.
enum class Trigger { Normal, Lock2, Lock3, Key, None };

// How an enemy is on view.
enum class Shown {
    Hidden,     // invisible, out of play
    Revealed,   // visible and walking on the spot
    Still,      // visible, its walk animation stopped
    Attacking,  // visible, striking for ever where it stands
    Shaking,    // invisible, harmless, rattling left and right
};

class StageScriptTest;

struct ScareCase {
    std::string what;
    // The released group; empty for the mob cut-in sensor's call.
    std::function<std::vector<EnemySprite*>(StageScriptTest&)> release;
    float length;
    // The cut-in picture shown, kFlyingCreature, or null for none.
    const char* cutIn;
    bool freezes;
    // Seconds played after the call before `check`.
    float settle;
    std::function<void(StageScriptTest&, const std::vector<EnemySprite*>&)> check;
};

class StageScriptTest : public play_test::PlayFixture {
  public:
    // The stage played on the map: the script's layer, play started.
    GameLayer* play(int stage, const std::string& map = kScriptsMap);

    // The first hidden enemy of the kind with that sensor and rotation; fails the test when
    // there is none.
    EnemySprite* hidden(int type, Trigger trigger = Trigger::Normal, float rotation = 0.0f);
    // Every hidden enemy of the kind, in list order.
    std::vector<EnemySprite*> hiddenOfType(int type) const;
    EnemySprite* appeared(int type) const;
    // Checks how the enemy is on view now.
    void expectShown(EnemySprite* enemy, Shown shown, const std::string& what);
    // Plays each case on a fresh attempt at the stage.
    void runScares(int stage, const std::vector<ScareCase>& cases,
                   const std::string& map = kScriptsMap);

    using PlayFixture::effectsPlayed;
    static bool closeTo(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.01f) {
        return a.distance(b) <= tolerance;
    }
    static bool atEnd(const EnemySprite* enemy) {
        return closeTo(enemy->getPosition(), enemy->getEndPosition());
    }

    std::string cutInFrame() const;
    // The cut-in picture (not the flying creature) is on view.
    bool cutInVisible() const;
    bool playerFrozen() const;
    void seconds(float s) { harness.advanceSeconds(s); }

    GameLayer* game = nullptr;
    GameWorldNode* world = nullptr;
    CutInLayer* cutIn = nullptr;

  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    std::string overlay_;
};

}  // namespace stage_test
