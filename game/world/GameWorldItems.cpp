// Using a power item: a wider circle of light for a while.

#include "game/actors/ItemComponent.h"
#include "game/actors/MaskSprite.h"
#include "game/actors/PlayerSprite.h"
#include "game/services/SoundManager.h"
#include "game/world/GameWorldNode.h"

namespace {

constexpr float kItemLightScale = 2.5f;
constexpr float kItemLightSeconds = 8.0f;

}  // namespace

bool GameWorldNode::canUseItem() const {
    // The second condition refuses another item while the light is not at its default range.
    return playerSprite_->getItemPower()->getCurrentQuantity() > 0 &&
           maskSprite_->getIsDefaultRange();
}

bool GameWorldNode::useItem() {
    // Does not ask canUseItem, so the caller must: with none left the light would still widen, and
    // the test below merely keeps the count from going negative.
    maskSprite_->activeItem(MaskSprite::getDefaultRange() * kItemLightScale, kItemLightSeconds);
    ItemComponent* power = playerSprite_->getItemPower();
    if (power->getCurrentQuantity() > 0)
        power->setCurrentQuantity(power->getCurrentQuantity() - 1);
    // Told after the count has dropped.
    if (PlayerDelegate* delegate = playerSprite_->getDelegate())
        delegate->playerDidUseItemPower();
    SoundManager::getInstance()->playSound("SE_UseItem.mp3");
    return true;
}
