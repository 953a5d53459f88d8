#pragma once

// Touches as the platform reports them, queued until the next frame dispatches them.
// Positions are in design points (origin lower left, y up); the platform converts.
// Queued inputs are copied into slots that keep their storage, so a frame's input allocates
// nothing once the queue has held as much before.

#include <cstddef>
#include <span>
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
    void push(const TouchInput& input) {
        if (isSlot(input)) {
            // A new slot may move the one it comes from.
            const TouchInput copy = input;
            push(copy);
            return;
        }
        TouchInput& slot = nextSlot();
        slot.phase = input.phase;
        slot.touches.assign(input.touches.begin(), input.touches.end());
    }
    void push(TouchPhase phase, int id, Vec2 position) {
        TouchInput& slot = nextSlot();
        slot.phase = phase;
        slot.touches.assign(1, RawTouch{id, position});
    }
    bool empty() const { return count_ == 0; }
    // What the next frame will dispatch, oldest first.
    std::span<const TouchInput> pending() const { return {slots_.data(), count_}; }
    // Everything queued so far moves into `into` (whatever it held is dropped), oldest first;
    // the two queues trade slots, so neither allocates.
    void moveAllInto(InputQueue& into) {
        into.slots_.swap(slots_);
        into.count_ = count_;
        count_ = 0;
    }
    // A copy of everything queued so far, oldest first, which leaves the queue.
    std::vector<TouchInput> takeAll() {
        std::vector<TouchInput> out(slots_.begin(),
                                    slots_.begin() + static_cast<std::ptrdiff_t>(count_));
        count_ = 0;
        return out;
    }
    void clear() { count_ = 0; }

  private:
    bool isSlot(const TouchInput& input) const {
        return !slots_.empty() && &input >= slots_.data() && &input < slots_.data() + slots_.size();
    }
    TouchInput& nextSlot() {
        if (count_ == slots_.size())
            slots_.emplace_back();
        return slots_[count_++];
    }

    std::vector<TouchInput> slots_;  // the first count_ are queued
    std::size_t count_ = 0;
};

}  // namespace eng
