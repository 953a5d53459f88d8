// The player's contacts with furniture and scare props: stretchers pushed aside, ghosts
// scared out of plants, mirrors that see the player's tile, and the hands and blood under his
// feet that slow him down and choose his footstep.

#include <cmath>

#include "game/actors/BloodSprite.h"
#include "game/actors/HandsSprite.h"
#include "game/actors/MirrorSprite.h"
#include "game/actors/PlantSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/StretcherSprite.h"
#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;

namespace {

// A sideways step must be longer than this to push a stretcher.
constexpr float kPushThreshold = 1.0f;
constexpr float kPushForce = 5.0f;
// Ghosts burst out of a plant the player comes this near to (46 units).
constexpr float kGhostScareRangeSQ = 2116.0f;

}  // namespace

void GameWorldNode::pushStretchers(const Rect& leg, Vec2 step) {
    if (std::fabs(step.x) <= kPushThreshold)
        return;
    // The feet after the step, trimmed top and bottom so that brushing past a stretcher's
    // end does not push it.
    const Rect feet{{leg.origin.x + step.x, leg.origin.y + step.y + 3.0f},
                    {leg.size.width, leg.size.height - 6.0f}};
    for (StretcherSprite* stretcher : stretcherObjects_) {
        if (!stretcher->getDymamicPhysics() || !stretcher->getCollisionRect().intersectsRect(feet))
            continue;
        stretcher->applyForce({kPushForce * step.x, 0.0f});
        // The frame step rolls a stretcher the player has set going.
        stretcher->setHitPlayer(true);
        playFurnitureBumpSound();
    }
}

void GameWorldNode::scareGhostPlants() {
    const Vec2 position = playerSprite_->getPosition();
    const std::vector<PlantSprite*> plants = ghostPlantObjects_;
    for (PlantSprite* plant : plants) {
        const Rect box = plant->getBoundingBox();
        const Vec2 foot{box.getMidX(), box.getMinY() + 0.25f * box.size.height};
        if (foot.distanceSquared(position) >= kGhostScareRangeSQ)
            continue;
        playerSprite_->scareGhost(plant);
        std::erase(ghostPlantObjects_, plant);
    }
}

void GameWorldNode::updateMirrors() {
    for (MirrorSprite* mirror : mirrorObjects_) {
        if (mirror->getSensorCoordinate() == lastPlayerTile_)
            mirror->processOnSight();
        else
            mirror->processOutSight();
    }
}

void GameWorldNode::updateFloorEffects(const Rect& leg) {
    PlayerSprite::WalkingOnType on = PlayerSprite::WalkingOnFloor;
    float slow = 1.0f;
    for (HandsSprite* hands : handsObjects_) {
        if (hands->getCollisionRect().intersectsRect(leg)) {
            on = PlayerSprite::WalkingOnHands;
            slow = hands->getSlowEffect();
            break;
        }
    }
    // Hands that do not slow count as floor, so blood under them still does.
    if (on == PlayerSprite::WalkingOnFloor || slow == 1.0f) {
        for (BloodSprite* blood : bloodObjects_) {
            if (blood->getCollisionRect().intersectsRect(leg)) {
                on = PlayerSprite::WalkingOnBlood;
                slow = blood->getSlowEffect();
                break;
            }
        }
    }
    if (slow == 1.0f)
        on = PlayerSprite::WalkingOnFloor;
    playerSprite_->setWalkingOn(on);
    playerSprite_->setSpeedEffect(slow);
}
