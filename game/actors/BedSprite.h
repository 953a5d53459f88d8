#pragma once

// A hospital bed that rolls along its path once the player sees it. Each time the player
// loses sight of it, it turns back: the two ends of its path swap.

#include "game/actors/FurnitureSprite.h"

class BedSprite : public FurnitureSprite {
  public:
    static BedSprite* create() { return eng::createAndInit<BedSprite>(); }

    // False when "main_bed.png" is not loaded.
    bool init() override;

    // The path becomes (old last waypoint, old first waypoint); the bed keeps following it.
    void processOutSight() override;
};
