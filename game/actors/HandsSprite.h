#pragma once

// Hands reaching out of the floor: they grope for ever and slow down a player who walks
// through them.

#include "game/actors/CollisableSprite.h"

class HandsSprite : public CollisableSprite {
  public:
    static HandsSprite* create() { return eng::createAndInit<HandsSprite>(); }

    // Starts the groping animation; false when "main_hand_1.png" is not loaded.
    bool init() override;

    // The player's speed multiplier while his feet are in the hands (0.5).
    virtual float getSlowEffect() const { return slowEffect_; }
    virtual void setSlowEffect(float effect) { slowEffect_ = effect; }

    // "hand_animation", registered if absent, repeated for ever.
    void runAnimation();

  private:
    float slowEffect_ = 0.5f;
};
