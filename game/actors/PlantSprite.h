#pragma once

// A potted plant. It blocks its cell, and it may hide ghost faces that blink among its
// leaves until the player comes near and they burst out.

#include <vector>

#include "game/actors/CollisableSprite.h"

class PlantSprite : public CollisableSprite {
  public:
    // Heights of the three rows ghosts may take, in the plant's own coordinates.
    static constexpr float kGhostRowHeights[3] = {51.0f, 33.0f, 16.0f};

    static PlantSprite* create() { return eng::createAndInit<PlantSprite>(); }

    // False when "main_plant.png" is not loaded.
    bool init() override;

    // The ghosts made by enableGhost and not yet carried off; they are children of the plant
    // and the list does not own them.
    virtual const std::vector<eng::Sprite*>& getGhosts() const { return ghosts_; }

    // Adds `count` blinking ghosts, alternately left and right of the centre line, the first
    // in the top row and the others in one of the two lower rows.
    void enableGhost(int count);
    // Forgets the ghosts; they stay children of the plant.
    void removeAllGhost() { ghosts_.clear(); }

  private:
    std::vector<eng::Sprite*> ghosts_;
};
