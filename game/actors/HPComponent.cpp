/*
 * Checks the hit points on each update and kills an owner that is a player.
 */
#include "game/actors/HPComponent.h"

#include "game/actors/PlayerSprite.h"

HPComponent* HPComponent::create(const std::string& name, int maxHP, int currentHP) {
    return eng::createAndInit<HPComponent>(name, maxHP, currentHP);
}

bool HPComponent::init(const std::string& name, int maxHP, int currentHP) {
    setName(name);
    maxHP_ = maxHP;
    currentHP_ = currentHP;
    return true;
}

void HPComponent::update(float /*dt*/) {
    if (currentHP_ > 0)
        return;
    // Runs again on each update while the points stay at 0 or below.
    if (auto* player = dynamic_cast<PlayerSprite*>(getOwner()))
        player->die();
}
