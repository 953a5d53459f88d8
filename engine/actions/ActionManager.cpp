/*
 * Keeps one entry per target, listed in entries_ for stepping and in byTarget_ for lookup; both
 * lists change together when a target gets its first action or is retired. While update() walks
 * the entries, removals only empty the action slots, and the outermost update closes the gaps with
 * compact() at its end. Outside an update the gaps are closed straight away. Dropped actions and
 * targets wait in lists of their own and are released last, since a destructor may call back in.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
    removeAllActions();
}

// Binary search, so byTarget_ must stay sorted. lower_bound gives the first slot not before the
// target, which may belong to another node, hence the equality test.
ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = std::lower_bound(byTarget_.begin(), byTarget_.end(), target, isBefore);
    return it != byTarget_.end() && it->first == target ? it->second : nullptr;
}

void ActionManager::drop(RefPtr<Action>& slot) {
    if (slot) {
        // Abandoned while the slot still holds the pointer. The slot is empty afterwards, so
        // dropping it twice does nothing more.
        slot->abandon();
        droppedActions_.push_back(std::move(slot));
    }
}

void ActionManager::releaseDropped() {
    // One at a time off the back: whatever a release drops in turn joins the same list.
    while (!droppedActions_.empty()) {
        RefPtr<Action> last = std::move(droppedActions_.back());
        droppedActions_.pop_back();
    }
    while (!droppedTargets_.empty()) {
        RefPtr<Node> last = std::move(droppedTargets_.back());
        droppedTargets_.pop_back();
    }
}

void ActionManager::addAction(Action* action, Node* target) {
    assert(action && target);
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        if (spareEntries_.empty()) {
            entries_.push_back(std::make_unique<Entry>());
        } else {
            entries_.push_back(std::move(spareEntries_.back()));
            spareEntries_.pop_back();
        }
        // Entries are held by unique_ptr, so this pointer stays valid when entries_ grows.
        entry = entries_.back().get();
        entry->target = target;
        byTarget_.insert(std::lower_bound(byTarget_.begin(), byTarget_.end(), target, isBefore),
                         {target, entry});
    }
    // Marks the action as new in this tick. One added during an update is skipped until the next;
    // one added between updates runs in the next, because update() raises tick_ first.
    action->addedTick_ = tick_;
    // Listed before it starts, so the entry already holds a reference while startWithTarget()
    // runs.
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    for (auto& entry : entries_)
        for (auto& a : entry->actions)
            if (a.get() == action) {
                drop(a);
                // During an update the loops there still index these lists, so the empty slot
                // stays until the final compact().
                if (!updating_)
                    compact();
                releaseDropped();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions)
            if (a && a->getTag() == tag) {
                drop(a);
                break;
            }
        if (!updating_)
            compactEntry(entry);
        releaseDropped();
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions)
            if (a && a->getTag() == tag)
                drop(a);
        if (!updating_)
            compactEntry(entry);
        releaseDropped();
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    if (Entry* entry = find(target)) {
        for (auto& a : entry->actions) drop(a);
        if (!updating_)
            compactEntry(entry);
        releaseDropped();
    }
}

void ActionManager::removeAllActions() {
    for (auto& entry : entries_)
        for (auto& a : entry->actions) drop(a);
    if (!updating_)
        compact();
    releaseDropped();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* entry = find(target))
        for (const auto& a : entry->actions)
            if (a && a->getTag() == tag)
                return a.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry)
        return 0;
    // Slots emptied during an update are still in the list, so its size could count too many.
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const RefPtr<Action>& a) { return a.get() != nullptr; }));
}

std::size_t ActionManager::getNumberOfTargets() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return std::any_of(e->actions.begin(), e->actions.end(),
                               [](const RefPtr<Action>& a) { return a.get() != nullptr; });
        }));
}

void ActionManager::retire(std::unique_ptr<Entry>& slot) {
    // Looked up before the target is moved out, since its address is the search key. The result
    // goes to erase() unchecked: the entry must still be in byTarget_.
    auto it = std::lower_bound(byTarget_.begin(), byTarget_.end(), slot->target.get(), isBefore);
    byTarget_.erase(it);
    droppedTargets_.push_back(std::move(slot->target));
    spareEntries_.push_back(std::move(slot));
}

void ActionManager::compact() {
    // Targets are released only after the bookkeeping is consistent: dropping the last
    // reference to a target runs its destructor, which calls back into this manager.
    bool anyDead = false;
    for (auto& entry : entries_) {
        std::erase_if(entry->actions, [](const RefPtr<Action>& a) { return !a; });
        if (entry->actions.empty()) {
            retire(entry);
            anyDead = true;
        }
    }
    if (anyDead)
        std::erase_if(entries_, [](const auto& e) { return !e; });
    releaseDropped();
}

void ActionManager::compactEntry(Entry* entry) {
    std::erase_if(entry->actions, [](const RefPtr<Action>& a) { return !a; });
    if (entry->actions.empty()) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [entry](const auto& e) { return e.get() == entry; });
        retire(*it);
        entries_.erase(it);
    }
    releaseDropped();
}

void ActionManager::update(float dt) {
    ++tick_;
    const bool outerUpdate = !updating_;
    updating_ = true;
    // Indexes, not iterators: a callback may add actions or targets and make the vectors
    // reallocate. Targets added on the way are reached, but their new actions carry the current
    // tick and are skipped.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* entry = entries_[i].get();
        // Keeps the node alive through the inner loop even if one of its actions removes it.
        RefPtr<Node> target = entry->target;
        for (std::size_t j = 0; j < entry->actions.size(); ++j) {
            // Tested before each action, because an earlier one may have paused the node.
            if (target->isPaused())
                break;
            RefPtr<Action> action = entry->actions[j];
            if (!action || action->addedTick_ == tick_)
                continue;
            action->step(dt);
            // The slot is compared again because step() may have removed the action, which was
            // then abandoned and must not be stopped as well.
            if (action->isDone() && entry->actions[j] == action) {
                // Cleared before stop(), so that code run from there no longer finds the action in
                // the list.
                entry->actions[j].reset();
                action->stop();
            }
        }
    }
    // A nested update leaves compaction to the outer one, whose loops still hold indexes into
    // these lists.
    if (outerUpdate) {
        updating_ = false;
        compact();
    }
}

}  // namespace eng
