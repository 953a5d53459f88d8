#pragma once

// A pool of blood on the floor (two shapes, types 31 and 32) that slows the player down.

#include "game/actors/CollisableSprite.h"

class BloodSprite : public CollisableSprite {
  public:
    static BloodSprite* create(Type type) { return eng::createAndInit<BloodSprite>(type); }

    using CollisableSprite::init;
    // False for a type other than 31 and 32, or when its picture is not loaded.
    bool init(Type type) override;

    // The player's speed multiplier while his feet are in the pool (0.5).
    virtual float getSlowEffect() const { return slowEffect_; }
    virtual void setSlowEffect(float effect) { slowEffect_ = effect; }

  private:
    float slowEffect_ = 0.5f;
};
