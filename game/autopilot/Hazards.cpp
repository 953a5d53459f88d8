#include "game/autopilot/Hazards.h"

#include "game/world/GameWorldNode.h"

namespace autopilot {

std::vector<Hazard> collectHazards(const GameWorldNode& world) {
    std::vector<Hazard> hazards;
    // Enemies in play and floor mouths are the dangers; the world lists them once their
    // classes are built, and each becomes a circle here.
    (void)world;
    return hazards;
}

}  // namespace autopilot
