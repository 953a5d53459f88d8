#include "game/actors/FootstepPacer.h"

#include <algorithm>

namespace {
// A stride that reaches its end within rounding lands now, not a frame late.
constexpr double kLanding = 1.0 - 1e-6;
}  // namespace

bool FootstepPacer::advance(double dt, double speed) {
    stride_ += std::max(dt, 0.0) / kInterval * std::max(speed, 0.0) / kFullSpeed;
    if (stride_ < kLanding)
        return false;
    // One step per call: a long frame does not make a burst of steps.
    stride_ = std::clamp(stride_ - 1.0, 0.0, kLanding);
    return true;
}
