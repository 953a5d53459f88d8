#pragma once

// What one autopilot attempt did, printed as one line of JSON.

#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace autopilot {

struct AttemptReport {
    int stage = 0;
    std::string mode;  // "safe" or "real"
    int attempt = 0;   // from 1
    bool cleared = false;
    int frames = 0;  // frames of play
    int deaths = 0;
    std::optional<eng::Vec2> deathAt;    // map space
    std::optional<eng::Vec2> deathTile;  // (column, row)
    std::string gaveUp;                  // empty unless it gave up
    int keys = 0;                        // keys held at the end
    int itemsUsed = 0;

    float seconds() const { return static_cast<float>(frames) / 60.0f; }
    std::string toJson() const;
};

}  // namespace autopilot
