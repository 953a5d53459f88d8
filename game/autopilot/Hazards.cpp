#include "game/autopilot/Hazards.h"

#include <algorithm>

#include "game/actors/EnemySprite.h"
#include "game/actors/MouthSprite.h"
#include "game/world/GameWorldNode.h"

namespace autopilot {

namespace {

// Room to keep round a danger, past its own size: a little more than a walk of a second.
constexpr float kEnemyReach = 56.0f;
constexpr float kMouthReach = 24.0f;

Hazard around(const eng::Rect& box, float reach) {
    return {{box.getMidX(), box.getMidY()},
            0.5f * std::max(box.size.width, box.size.height) + reach};
}

}  // namespace

std::vector<Hazard> collectHazards(const GameWorldNode& world) {
    std::vector<Hazard> hazards;
    for (const EnemySprite* enemy : world.getAppearedEnemyObjects())
        if (enemy->getStatus() != EnemySprite::StatusHidden && enemy->getShouldHarmPlayer())
            hazards.push_back(around(enemy->getBoundingBox(), kEnemyReach));
    // Shown but still listed as hidden: they strike on contact where they stand.
    for (const EnemySprite* enemy : world.getHideEnemyObjects())
        if (enemy->getStatus() != EnemySprite::StatusHidden && enemy->getShouldHarmPlayer())
            hazards.push_back(around(enemy->getBoundingBox(), kEnemyReach * 0.5f));
    for (const MouthSprite* mouth : world.getMouthObjects())
        if (mouth->getStatus() == MouthSprite::StatusOpen)
            hazards.push_back(around(mouth->getBoundingBox(), kMouthReach));
    return hazards;
}

}  // namespace autopilot
