#pragma once

// Process-wide registry of the pixel masks the game tests against, built on first use.
// Main thread only; the instance is never destroyed.

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "game/collision/CollisionData.h"

class CollisionManager {
  public:
    using CollisionArray = std::map<std::string, eng::RefPtr<CollisionData>>;

    // Creates the instance and loads the masks on the first call.
    static CollisionManager* getInstance();

    // Loads "mouth3", "mouth2" and "mouth1"; always true.
    bool init();
    const CollisionArray& getCollisionArray() const { return collisionArray_; }
    // The stored mask, or null. The manager keeps the reference; callers need not retain it.
    CollisionData* getCollisionData(const std::string& name) const;

  private:
    CollisionManager() = default;

    CollisionArray collisionArray_;
};
