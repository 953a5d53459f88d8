/*
 * Carries out the play-time commands on a GameWorldNode: the item calls work through its player
 * sprite, and the enemy calls set or clear one freeze flag.
 */
#include "game/play/WorldPlaySeam.h"

#include "game/actors/ItemComponent.h"
#include "game/actors/PlayerSprite.h"
#include "game/world/GameWorldNode.h"

namespace world_play {

void startWorld(GameWorldNode&, GameLayer*) {}

void updateCall(GameWorldNode&, float) {}

bool processPlayerMove(GameWorldNode&, const eng::Vec2& velocity) {
    return !velocity.isZero();
}

bool canUseItem(GameWorldNode& world) {
    PlayerSprite* player = world.getPlayerSprite();
    return player && player->getItemPower() && player->getItemPower()->getCurrentQuantity() > 0;
}

// Does not test the quantity; canUseItem is the check for that. The count drops first, say from 3
// to 2, and then the delegate is told, so it can read the new value. Without a player or power
// item the answer is still true.
bool useItem(GameWorldNode& world) {
    PlayerSprite* player = world.getPlayerSprite();
    if (!player || !player->getItemPower())
        return true;
    ItemComponent* power = player->getItemPower();
    power->setCurrentQuantity(power->getCurrentQuantity() - 1);
    if (player->getDelegate())
        player->getDelegate()->playerDidUseItemPower();
    return true;
}

void pauseAllEnemy(GameWorldNode& world) {
    world.setFreezeEnemy(true);
}

void resumeAllEnemy(GameWorldNode& world) {
    world.setFreezeEnemy(false);
}

}  // namespace world_play
