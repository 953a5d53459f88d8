#pragma once

// Hit points of the player. Driven every frame by its owner: at 0 or below the owner dies.

#include <string>

#include "engine/scene/Component.h"

class HPComponent : public eng::Component {
  public:
    static HPComponent* create(const std::string& name, int maxHP, int currentHP);
    bool init(const std::string& name, int maxHP, int currentHP);
    using eng::Component::init;

    virtual int getMaxHP() const { return maxHP_; }
    virtual int getCurrentHP() const { return currentHP_; }
    void setMaxHP(int maxHP) { maxHP_ = maxHP; }
    void setCurrentHP(int hp) { currentHP_ = hp; }

    // Kills the owner when it is a player without hit points; the player dies only once.
    void update(float dt) override;

  private:
    int maxHP_ = 0;
    int currentHP_ = 0;
};
