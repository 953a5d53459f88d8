#pragma once

// A count of carried things (power items, keys) with an upper limit, attached to the player.

#include <string>

#include "engine/scene/Component.h"

class ItemComponent : public eng::Component {
  public:
    static ItemComponent* create(const std::string& name, int maxQuantity);
    bool init(const std::string& name, int maxQuantity);
    using eng::Component::init;

    virtual int getMaxQuantity() const { return maxQuantity_; }
    virtual void setMaxQuantity(int maxQuantity) { maxQuantity_ = maxQuantity; }
    virtual int getCurrentQuantity() const { return currentQuantity_; }
    // The world and the game layer collect and use items through this; the count stays
    // within 0 and the maximum.
    void setCurrentQuantity(int quantity);

  private:
    int maxQuantity_ = 0;
    int currentQuantity_ = 0;
};
