#pragma once

// Behaviour attached to a node by name. The owner's update(dt) drives its components each
// frame, so a component halts with its owner.

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Create.h"

namespace eng {

class Node;

class Component : public Ref {
  public:
    static Component* create() { return createAndInit<Component>(); }
    Component() = default;
    virtual bool init() { return true; }

    const std::string& getName() const { return name_; }
    // Set the name before attaching; names are unique per owner.
    void setName(std::string name) { name_ = std::move(name); }
    Node* getOwner() const { return owner_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    virtual void update(float /*dt*/) {}
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onAdd() {}
    virtual void onRemove() {}

  private:
    friend class Node;
    void setOwner(Node* owner) { owner_ = owner; }

    std::string name_;
    Node* owner_ = nullptr;  // not owned: the owner holds the component
    bool enabled_ = true;
};

}  // namespace eng
