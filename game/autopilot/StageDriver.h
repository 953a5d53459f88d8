#pragma once

// Plays one attempt at a stage once play is under way, as a player would: it looks at the
// world, picks the next thing to do (the key the exit needs, a power item close by, the exit
// door), walks there along a planned route by pushing the stick, and taps the LIGHT button
// when a long dark walk lies ahead. It replans when the world changes under it (doors,
// furniture, pushes) and gives up, saying why, when nothing works.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/autopilot/BodyFit.h"
#include "game/autopilot/WalkPlanner.h"

class GameLayer;
class GameWorldNode;
class GoalSprite;
class ItemSprite;

namespace autopilot {

struct Hazard {
    eng::Vec2 position;
    float radius = 0.0f;
};

struct DriverInput {
    eng::Vec2 stick;               // the stick to hold this frame
    std::optional<eng::Vec2> tap;  // a tap at this design point
};

class StageDriver {
  public:
    // `avoidDanger`: keep away from what can harm the player (real mode).
    StageDriver(GameLayer& layer, bool avoidDanger);
    ~StageDriver();

    // One frame of play.
    DriverInput step();
    // Set once the driver has given up: why.
    const std::string& getGaveUp() const { return gaveUp_; }
    int getItemsUsed() const { return itemsUsed_; }

  private:
    enum class Aim { None, Key, Power, Exit };

    void rebuildGrid();
    bool chooseTarget();
    bool planTo(Aim aim, const ItemSprite* item, const GoalSprite* goal);
    eng::Vec2 follow(eng::Vec2 position);
    eng::Vec2 pushIntoExit(eng::Vec2 position);
    bool isStuck(eng::Vec2 position, eng::Vec2 stick);
    std::optional<eng::Vec2> maybeUseItem();
    float dangerCost(eng::Vec2 point) const;
    void giveUp(std::string reason) { gaveUp_ = std::move(reason); }

    GameLayer& layer_;
    GameWorldNode& world_;
    bool avoidDanger_;
    BodyFit fit_;
    std::unique_ptr<WalkPlanner> planner_;

    Aim aim_ = Aim::None;
    const ItemSprite* targetItem_ = nullptr;
    const GoalSprite* targetGoal_ = nullptr;
    std::vector<eng::Vec2> route_;
    std::size_t next_ = 0;
    float routeLength_ = 0.0f;
    int pushFrames_ = 0;
    int exitPushes_ = 0;

    int frame_ = 0;
    int lastGridFrame_ = -1000;
    eng::Vec2 stuckFrom_;
    int stuckFrames_ = 0;
    int replansWhileStuck_ = 0;
    int itemCooldown_ = 0;
    int itemsUsed_ = 0;
    std::vector<Hazard> hazards_;
    std::string gaveUp_;
};

}  // namespace autopilot
