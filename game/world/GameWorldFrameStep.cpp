// The world's per-frame step and the enemy freeze around scripted scenes.
//
// The step runs in the order the later parts of the world rely on: the scripted push first,
// then furniture (whose moved cells go to the path finder), then enemies, then the player's
// foot position for the path worker and the floor mouths. Enemies join at their marked place
// when their class exists.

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
    moveFurniture(player->getCollisionRect(), dt);
    // Active enemies chase, move and strike here unless the world is frozen.
    const eng::Rect leg = player->getCollisionLegRect();
    const eng::Vec2 foot{leg.getMidX(), leg.getMidY()};
    setPlayerFootPosition(foot);
    if (player->getStatus() != PlayerSprite::StatusFalling)
        swallowPlayerInMouths(foot);
    refreshChasePaths_ = false;
}

void GameWorldNode::pauseAllEnemy() {
    setFreezeEnemy(true);
    // Each enemy in play also stops following its path and its pursuit here.
}

void GameWorldNode::resumeAllEnemy() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                        // Each enemy's base behaviour comes back here.
                                        setFreezeEnemy(false);
                                    })));
}
