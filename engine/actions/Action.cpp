/*
 * Turns elapsed time into progress for interval actions, passing exactly 1 once isDone() holds.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    const double t = duration_ > 0.0f ? std::min(1.0, elapsed_ / duration_) : 1.0;
    update(isDone() ? 1.0f : static_cast<float>(t));
}

}  // namespace eng
