#pragma once

// Runs the actions of every node. Targets are stepped in the order they first got an action,
// and each target's actions in the order they were run. A node with actions is retained until
// its last action finishes or is removed, so an action (or its callback) may remove its own
// node or the node's parent. Actions of a paused node (which includes one that is not
// running) wait.
// Once warmed up, adding and removing actions allocates nothing: finished targets' entries and
// the lists they need are kept for the next ones.

#include <cstdint>
#include <memory>
#include <utility>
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
    using TargetSlot = std::pair<const Node*, Entry*>;
    static bool isBefore(const TargetSlot& slot, const Node* target) { return slot.first < target; }
    Entry* find(const Node* target) const;
    // Empties the slot into the graveyard, for releaseDropped().
    void drop(RefPtr<Action>& slot);
    // Releases what was dropped, last: a dying action may release a node whose destructor
    // calls back into this manager (and drops more, which this releases too).
    void releaseDropped();
    // An entry left without actions: its target goes to droppedTargets_ and the entry to the
    // spares, leaving `slot` null for the caller to erase.
    void retire(std::unique_ptr<Entry>& slot);
    void compact();
    // compact() for one target's entry: outside an update every other entry is compact
    // already, and walking them all on each removal made a stage's build quadratic.
    void compactEntry(Entry* entry);

    std::vector<std::unique_ptr<Entry>> entries_;  // in the order targets got their first action
    // Entries by target, sorted by address, for lookups without hashing (or allocating).
    std::vector<TargetSlot> byTarget_;
    std::vector<std::unique_ptr<Entry>> spareEntries_;  // emptied, with their lists' capacity
    std::vector<RefPtr<Action>> droppedActions_;
    std::vector<RefPtr<Node>> droppedTargets_;
    std::uint64_t tick_ = 0;
    bool updating_ = false;
};

}  // namespace eng
