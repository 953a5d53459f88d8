#pragma once

// What InputLayer reports about the fingers on the screen. Positions are screen points.
// Every operation does nothing unless the receiver overrides it.

#include <vector>

#include "engine/base/Geometry.h"
#include "game/play/TouchStatus.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class TouchDelegate {
  public:
    // Every status computed, changed or not.
    virtual void setTouchStatus(TouchStatus) {}
    // Only when the status differs from the previous one.
    virtual void changeTouchStatus(TouchStatus) {}
    // Movement of the tracked finger since the previous move.
    virtual void changeTouchMoved(const eng::Vec2&) {}
    // A finger went down, or another finger took over as the tracked one.
    virtual void touchBegan(const eng::Vec2&) {}
    virtual void touchMoved(const eng::Vec2&) {}
    // The last finger was lifted.
    virtual void touchEnded(const eng::Vec2&) {}
    // The raw lists of the events.
    virtual void touchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {}
    virtual void touchesMoved(const std::vector<eng::Touch*>&, eng::Event*) {}
    virtual void touchesEnded(const std::vector<eng::Touch*>&, eng::Event*) {}
    virtual void touchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) {}

  protected:
    ~TouchDelegate() = default;
};
