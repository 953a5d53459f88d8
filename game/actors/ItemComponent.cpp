/*
 * Keeps a named count that starts at 0 and is limited when set.
 */
#include "game/actors/ItemComponent.h"

#include <algorithm>

ItemComponent* ItemComponent::create(const std::string& name, int maxQuantity) {
    return eng::createAndInit<ItemComponent>(name, maxQuantity);
}

bool ItemComponent::init(const std::string& name, int maxQuantity) {
    setName(name);
    maxQuantity_ = maxQuantity;
    currentQuantity_ = 0;
    return true;
}

void ItemComponent::setCurrentQuantity(int quantity) {
    // A negative maximum counts as 0; setting 7 with a maximum of 5 stores 5.
    currentQuantity_ = std::clamp(quantity, 0, std::max(0, maxQuantity_));
}
