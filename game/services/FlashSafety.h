#pragma once

// Keeps the game's flashes safe for photosensitive players. Whatever the options say, no
// source flashes more than three times in any second (a flash asked for beyond that is left
// dark; its sound still plays). With reduced flashing on, a flash becomes a slow fade that
// changes the screen by under a third of what the full flash does.

#include <array>
#include <memory>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/KeptAction.h"

namespace eng {
class Node;
}

namespace flash_safety {

constexpr int kMaxFlashesPerSecond = 3;
// The share of a full flash's brightness change a reduced one may make.
constexpr float kReducedShare = 0.3f;
// Fade-in and fade-out of a reduced flash, seconds.
constexpr float kSlowFadeIn = 0.5f;
constexpr float kSlowFadeOut = 0.75f;

// Whether the player asked for reduced flashing.
bool reduced();

// Counts the flashes of one source over a sliding second.
class FlashBudget {
  public:
    // True, and the flash counted, when fewer than three flashes started in the last second.
    // `clock` times the second with its own actions, so a pause holds the count too; the
    // budget must not outlive the flashes' node.
    bool tryFlash(eng::Node& clock);
    int getRecentFlashes() const { return *recent_; }

  private:
    // Shared with the pending forget-actions.
    std::shared_ptr<int> recent_ = std::make_shared<int>(0);
    // The forget-actions, kept to run again: no more than the budget are ever pending.
    std::array<eng::KeptAction<eng::Sequence, int>, kMaxFlashesPerSecond> forgets_;
};

}  // namespace flash_safety
