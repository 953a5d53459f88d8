#pragma once

// A full-screen layer that takes every touch none of its own children takes, so nothing
// beneath it reacts while it is shown.

#include "engine/scene/Layer.h"

class ModalLayer : public eng::Layer {
  public:
    static ModalLayer* create() { return eng::createAndInit<ModalLayer>(); }

    void onEnter() override;
    // Removes only this layer's own listener: the children manage theirs.
    void onExit() override;

    // Removes the layer with clean-up.
    virtual void menuCloseCallBack(eng::Ref* sender);
};
