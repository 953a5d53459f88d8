#pragma once

// A stretcher that rolls along its path once the player sees it. Out of sight it is put back
// at rest at the start of its path. With dynamic physics the player can push it sideways.

#include "game/actors/FurnitureSprite.h"

class StretcherSprite : public FurnitureSprite {
  public:
    static StretcherSprite* create() { return eng::createAndInit<StretcherSprite>(); }

    // False when "main_stretcher.png" is not loaded.
    bool init() override;

    // Stops following the path, rewinds it, forgets having struck the player and stands
    // still on the first waypoint.
    void processOutSight() override;
};
