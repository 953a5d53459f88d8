// The event checks of the enemy sensors: a key picked up, a padlocked door opened with the
// key, a trap door, a room door. Each returns how long the scene it starts lasts.
//
// The sensor reactions release hidden enemies, whose class is not in the tree yet; until it
// is, no sensor matches, and a check with no matching sensor does nothing and answers 0.

#include "game/world/GameWorldNode.h"

float GameWorldNode::checkEnemyWithSensor_AfterGetKey() {
    return 0.0f;
}

float GameWorldNode::checkEnemyWithSensor_AfterHitLockedDoor_HaveKey() {
    return 0.0f;
}

float GameWorldNode::checkEnemyWithSensor_AfterHitFakeDoor(GoalSprite* /*goal*/) {
    return 0.0f;
}

float GameWorldNode::checkEnemyWithSensor_AfterOpenDoorRoom(RoomDoorSprite* /*door*/) {
    return 0.0f;
}
