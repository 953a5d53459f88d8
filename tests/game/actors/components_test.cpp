/*
 * Tries two actor components without a full game: an item counter that holds its quantity between
 * zero and a maximum, and a health component attached to a plain node that is no player.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/actors/HPComponent.h"
#include "game/actors/ItemComponent.h"

namespace {

TEST(ItemComponent, CountStaysWithinZeroAndTheMaximum) {
    eng::RefPtr<ItemComponent> power = ItemComponent::create("item_power", 4);
    EXPECT_EQ(power->getName(), "item_power");
    EXPECT_EQ(power->getCurrentQuantity(), 0);
    // The fifth addition asks for 4 + 1 = 5 and is held at the maximum of 4.
    for (int collected = 1; collected <= 5; ++collected)
        power->setCurrentQuantity(power->getCurrentQuantity() + 1);
    EXPECT_EQ(power->getCurrentQuantity(), 4);
    power->setCurrentQuantity(-2);
    EXPECT_EQ(power->getCurrentQuantity(), 0);
    // A lower maximum applies to the next change.
    power->setCurrentQuantity(3);
    power->setMaxQuantity(1);
    EXPECT_EQ(power->getCurrentQuantity(), 3);
    // Asks for 3 + 1 = 4, which the new maximum cuts to 1.
    power->setCurrentQuantity(power->getCurrentQuantity() + 1);
    EXPECT_EQ(power->getCurrentQuantity(), 1);
}

TEST(HPComponent, AnOwnerThatIsNoPlayerIsLeftAlone) {
    eng::RefPtr<eng::Node> node = eng::Node::create();
    eng::RefPtr<HPComponent> hp = HPComponent::create("hp", 1, 0);
    ASSERT_TRUE(node->addComponent(hp.get()));
    node->update(1.0f / 60);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(hp->getMaxHP(), 1);
    EXPECT_EQ(hp->getCurrentHP(), 0);
}

}  // namespace
