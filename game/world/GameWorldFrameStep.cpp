// The world's per-frame step (its enemy part and the enemy freeze: GameWorldEnemyStep.cpp).
//
// The step runs in the order the later parts of the world rely on: the scripted push first,
// then furniture (whose moved cells go to the path finder), then enemies, then the player's
// foot position for the path worker and the floor mouths.

#include "engine/actions/Actions.h"
#include "game/actors/PlayerSprite.h"
#include "game/world/GameWorldNode.h"

void GameWorldNode::startWorld(GameLayer* /*layer*/) {
    startThunder();
}

void GameWorldNode::updateCall(float dt) {
    PlayerSprite* player = playerSprite_;
    if (player->getStatus() == PlayerSprite::StatusDead)
        return;
    updatePlayerMove_Special(dt);
    // Stretchers and beds under way move here, against the player's body and the walk grid,
    // and hand the grid with their cells to the path finder when one moved.
    moveFurniture(player->getCollisionRect(), dt);
    updateEnemies(dt);
    updateStageOneChase();
    const eng::Rect leg = player->getCollisionLegRect();
    const eng::Vec2 foot{leg.getMidX(), leg.getMidY()};
    setPlayerFootPosition(foot);
    if (player->getStatus() != PlayerSprite::StatusFalling)
        swallowPlayerInMouths(foot);
    refreshChasePaths_ = false;
}
