#pragma once

// The container the avoidance behaviours look into: obstacles, agents and walls, each
// retained. The game builds none, so its agents steer without avoidance.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/steering/Obstacle.h"
#include "game/steering/Wall.h"

namespace steering {

class Object;

class World : public eng::Ref {
  public:
    static World* create();
    bool init() { return true; }

    const std::vector<eng::RefPtr<Obstacle>>& getObstacles() const { return obstacles_; }
    const std::vector<eng::RefPtr<Object>>& getObjects() const { return objects_; }
    const std::vector<eng::RefPtr<Wall>>& getWalls() const { return walls_; }
    void addObstacle(Obstacle* obstacle) { obstacles_.emplace_back(obstacle); }
    // The agent's own world is not set here: agents keep a non-owning pointer to it.
    void addObject(Object* object);
    void addWall(Wall* wall) { walls_.emplace_back(wall); }

    // How far ahead obstacle avoidance looks.
    float getObstacleLookAhead() const { return obstacleLookAhead_; }
    void setObstacleLookAhead(float distance) { obstacleLookAhead_ = distance; }

  private:
    World() = default;

    std::vector<eng::RefPtr<Obstacle>> obstacles_;
    std::vector<eng::RefPtr<Object>> objects_;
    std::vector<eng::RefPtr<Wall>> walls_;
    float obstacleLookAhead_ = 100.0f;
};

}  // namespace steering
