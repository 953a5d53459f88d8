// The frame step's furniture and mouths: beds and stretchers rolling along their paths,
// stopped by the player's body (and a dynamic stretcher by walls), bouncing off walls, their
// cells handed to the path finder; and the open mouths that swallow the player's feet.

#include "engine/joystick/JoystickSkinnedBase.h"
#include "game/actors/BedSprite.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/MouthSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/actors/StretcherSprite.h"
#include "game/steering/Component.h"
#include "game/steering/Path.h"
#include "game/world/GameWorldNode.h"

using eng::Rect;
using eng::Vec2;

namespace {

constexpr float kBounceDamping = 0.15f;
// On this stage a stretcher stops for good at the end of its path.
constexpr int kStretcherStopsStage = 14;
// The player falls this much less than the mouth takes to close.
constexpr float kFallLead = 0.1f;

bool followsPath(const FurnitureSprite* piece) {
    return piece->getEntity()->getComp()->isOn(steering::Component::BehaviorFollowPath);
}

}  // namespace

void GameWorldNode::moveFurniture(const Rect& body, float dt) {
    bool changed = false;
    dynamicGridFresh_ = false;
    for (StretcherSprite* stretcher : stretcherObjects_) {
        const bool pushed = stretcher->getHitPlayer() && stretcher->getDymamicPhysics();
        if (!pushed && !followsPath(stretcher))
            continue;
        if (!stretcher->getEntity()->updateCalculate(dt))
            continue;
        const bool dynamic = stretcher->getDymamicPhysics();
        if (!stepFurniture(stretcher, body, dt, dynamic))
            continue;
        changed = true;
        steering::Component* comp = stretcher->getEntity()->getComp();
        if (stage_ == kStretcherStopsStage && comp->getPath()->isFinished())
            comp->turnFollowPathOff();
    }
    for (BedSprite* bed : bedObjects_) {
        if (bed->getHitPlayer() || !followsPath(bed))
            continue;
        if (!bed->getEntity()->updateCalculate(dt))
            continue;
        changed = stepFurniture(bed, body, dt, false) || changed;
    }
    if (!changed)
        return;
    pathFinder_->setupMap(dynamicGrid_);
    publishPathGrid(dynamicGrid_);
}

bool GameWorldNode::stepFurniture(FurnitureSprite* piece, const Rect& body, float dt,
                                  bool wallsBlock) {
    MoveEntity* agent = piece->getEntity();
    const Rect r = piece->getCollisionRect();
    const bool right = agent->getHeading().x > 0;
    const float frontX = right ? r.getMaxX() : r.getMinX();
    const Vec2 frontCorner{frontX, r.getMaxY()};
    const Vec2 frontEdge{frontX, r.getMidY()};
    const bool intoWall = hitTilesAtPos(frontEdge);
    const bool blocked = body.containsPoint(frontCorner) || body.containsPoint(frontEdge) ||
                         (wallsBlock && intoWall);
    if (!blocked) {
        agent->updateObjectWithVeloc(agent->getVelocity(), dt);
        // The first piece to move this frame starts the grid afresh; assignment keeps the
        // rows' storage, so no frame allocates.
        if (!dynamicGridFresh_) {
            dynamicGrid_ = walkGrid_;
            dynamicGridFresh_ = true;
        }
        const Rect box = piece->getBoundingBox();
        const float quarter = box.size.width / 4.0f;
        blockDynamicCellAt({box.getMinX() + quarter, box.getMidY()});
        blockDynamicCellAt({box.getMinX() + 3.0f * quarter, box.getMidY()});
    }
    if (intoWall) {
        agent->reverseVelocByHitObject(kBounceDamping);
        if (piece->getPosition().distanceSquared(playerSprite_->getPosition()) <
            MaskSprite::getDefaultRangeSQ())
            playFurnitureBumpSound();
    }
    return !blocked;
}

void GameWorldNode::blockDynamicCellAt(Vec2 position) {
    const Vec2 tile = tileCoordinateForPosition(position);
    if (tile.x < 0 || tile.y < 0)
        return;
    const auto row = static_cast<std::size_t>(tile.y);
    const auto column = static_cast<std::size_t>(tile.x);
    if (row < dynamicGrid_.size() && column < dynamicGrid_[row].size())
        dynamicGrid_[row][column] = 1;
}

void GameWorldNode::swallowPlayerInMouths(Vec2 foot) {
    // A harmless player (the autopilot's safe mode) walks over the mouths.
    if (playerSprite_->getIsHarmless())
        return;
    for (MouthSprite* mouth : mouthObjects_) {
        if (!mouth->swallowsPoint(foot))
            continue;
        const float closing = mouth->closeNow();
        playerSprite_->fallIntoMouth(mouth, closing > kFallLead ? closing - kFallLead : closing);
        stopJoystickTouches();
        return;
    }
}

void GameWorldNode::stopJoystickTouches() {
    // The joystick belongs to the layer that holds the world; the world only knows it as the
    // engine's stick among an ancestor's children.
    for (eng::Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        for (eng::Node* child : ancestor->getChildren()) {
            auto* stick = dynamic_cast<eng::JoystickSkinnedBase*>(child);
            if (stick && stick->getJoystick()) {
                stick->getJoystick()->setTouchEnabled(false);
                return;
            }
        }
    }
}
