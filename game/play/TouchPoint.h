#pragma once

// The invisible marker InputLayer keeps for each finger that is down.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class TouchPoint : public eng::Node {
  public:
    // Content size of the parent, anchored at the lower-left corner.
    static TouchPoint* touchPointWithParent(eng::Node* parent);
    bool init(eng::Node* parent);
    using eng::Node::init;

    virtual const eng::Vec2& getTouchPos() const { return touchPos_; }
    virtual void setTouchPos(const eng::Vec2& position) { touchPos_ = position; }
    virtual const eng::Color3B& getTouchColor() const { return touchColor_; }
    virtual void setTouchColor(const eng::Color3B& color) { touchColor_ = color; }

    // The marker colour for a touch id; ids past the five-colour table get white.
    static eng::Color3B colorForTouchId(int id);

  private:
    eng::Vec2 touchPos_;
    eng::Color3B touchColor_ = eng::Color3B::WHITE;
};
