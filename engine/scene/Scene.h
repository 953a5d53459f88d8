#pragma once

// The root of what the director shows. Fills the design area; its position places its
// lower-left corner.

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create() { return createAndInit<Scene>(); }
    bool init() override;
    // Transitions hand the outgoing scene to the incoming one themselves.
    virtual bool isTransition() const { return false; }
};

}  // namespace eng
