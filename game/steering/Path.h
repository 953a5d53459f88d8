#pragma once

// Waypoints an agent follows one after another.

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace steering {

class Path : public eng::Ref {
  public:
    static Path* create();
    bool init() { return true; }

    // Copies the list; its first waypoint becomes current (none when the list is empty).
    void setPath(const std::vector<eng::Vec2>& waypoints);
    const std::vector<eng::Vec2>& getWaypoints() const { return waypoints_; }
    // Makes the first waypoint current again, keeping the waypoints.
    void restart() { current_ = 0; }

    bool getLooped() const { return looped_; }
    void setLooped(bool looped) { looped_ = looped; }

    // Past the last waypoint: a followed path that does not loop ends here.
    bool isFinished() const { return current_ >= waypoints_.size(); }
    std::size_t getCurrentIndex() const { return current_; }
    // Null when finished.
    const eng::Vec2* getCurrentWaypoint() const {
        return isFinished() ? nullptr : &waypoints_[current_];
    }
    // Moves on; a looped path wraps round to its first waypoint.
    void setNextWaypoint();

  private:
    Path() = default;

    std::vector<eng::Vec2> waypoints_;
    std::size_t current_ = 0;
    bool looped_ = false;
};

}  // namespace steering
