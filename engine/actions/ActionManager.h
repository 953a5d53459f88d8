#pragma once

// Runs the actions of every node. Targets are stepped in the order they first got an action,
// and each target's actions in the order they were run. A node with actions is retained until
// its last action finishes or is removed, so an action (or its callback) may remove its own
// node or the node's parent. Actions of a paused node (which includes one that is not
// running) wait.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    // Starts the action on the target; its first step comes in the next update().
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfTargets() const;

    void update(float dt);

  private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;  // null where removed until the next compaction
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace eng
