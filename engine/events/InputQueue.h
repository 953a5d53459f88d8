#pragma once

// Touches as the platform reports them, queued until the next frame dispatches them.
// Positions are in design points (origin lower left, y up); the platform converts.

#include <deque>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct RawTouch {
    int id = 0;
    Vec2 position;
};

struct TouchInput {
    TouchPhase phase = TouchPhase::Began;
    std::vector<RawTouch> touches;
};

class InputQueue {
  public:
    void push(TouchInput input) { pending_.push_back(std::move(input)); }
    void push(TouchPhase phase, int id, Vec2 position) { push({phase, {{id, position}}}); }
    bool empty() const { return pending_.empty(); }
    // What the next frame will dispatch, oldest first.
    const std::deque<TouchInput>& pending() const { return pending_; }
    // Takes everything queued so far, oldest first.
    std::deque<TouchInput> takeAll() {
        std::deque<TouchInput> out;
        out.swap(pending_);
        return out;
    }

  private:
    std::deque<TouchInput> pending_;
};

}  // namespace eng
